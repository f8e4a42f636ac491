#pragma once
// The files of a book folder on disk, as the entries they become.

#include <cstdint>
#include <string>
#include <vector>

namespace tessaro::bookpack {

struct SourceFile {
  std::string name;    // entry name: path below the book folder with "\" separators
  std::string path;    // where the bytes are read from
  std::uint64_t size;  // bytes at the time of the scan
};

// Every file below folder, hidden ones included, sorted by entry name (byte order) so that the
// same folder always gives the same package. A symbolic link to a file stands for that file.
// Throws BookpackError, naming the path, for a folder that can't be read, a link to a folder or
// a dangling link, anything that is neither file nor folder, a name that can't be an entry name
// (see EntryNameProblem), and two names that differ only in letter case (one file on Windows).
// Sizes are not checked here.
std::vector<SourceFile> CollectBookFiles(const std::string& folder);

}  // namespace tessaro::bookpack
