#pragma once
// The kept inputs of a reader's fuzz corpus (tests/corpus/<reader>/), for the regular tests that
// feed every one of them through the reader again.

#include <string>
#include <vector>

namespace tessaro::test {

struct CorpusFile {
  std::string name;   // file name only, for failure messages
  std::string bytes;  // the whole content
};

// Every regular file of tests/corpus/<reader> below $TESSARO_SOURCE_DIR, in no particular order;
// empty when the variable is not set or the folder is missing.
std::vector<CorpusFile> ReadCorpus(const std::string& reader);

}  // namespace tessaro::test
