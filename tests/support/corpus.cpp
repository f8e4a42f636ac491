/*
 * Reads each regular file in a reader's corpus folder under $TESSARO_SOURCE_DIR into memory as a
 * name and its raw bytes.
 */
#include "support/corpus.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tessaro::test {

std::vector<CorpusFile> ReadCorpus(const std::string& reader) {
  std::vector<CorpusFile> files;
  const char* source = std::getenv("TESSARO_SOURCE_DIR");
  if (source == nullptr) return files;
  const std::filesystem::path folder = std::filesystem::path(source) / "tests" / "corpus" / reader;
  std::error_code ec;
  // The error_code overload turns a missing or unreadable folder into an empty range instead of an
  // exception, so the result is simply empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file()) continue;
    // Binary mode keeps every byte as it is on disk.
    std::ifstream file(entry.path(), std::ios::binary);
    files.push_back({entry.path().filename().string(),
                     std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>())});
  }
  return files;
}

}  // namespace tessaro::test
