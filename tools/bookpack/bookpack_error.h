#pragma once
// The one error the package builder reports: bad input or a file it can't read or write.

#include <stdexcept>
#include <string>

namespace tessaro::bookpack {

// what() is one line that names the file and the problem ("book/a.png: empty file; ...").
class BookpackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tessaro::bookpack
