#pragma once
// The fakes' base: a file system that supports nothing (platform/no_files.h).

#include "platform/no_files.h"

namespace tessaro::test {

class UnsupportedFiles : public platform::NoFiles {
 public:
  using NoFiles::NoFiles;
};

}  // namespace tessaro::test
