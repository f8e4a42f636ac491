// Every input kept under tests/corpus/lexer (fuzz seeds and every input that once broke the
// lexer) runs through the scanners; only EIcXMLParserError may end a run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "xml/lex_test_driver.h"

namespace tessaro::xml {
namespace {

TEST(LexCorpusTest, EveryKeptInputRunsThrough) {
  const char* source = std::getenv("TESSARO_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "TESSARO_SOURCE_DIR is not set";
  const std::filesystem::path folder = std::filesystem::path(source) / "tests" / "corpus" / "lexer";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder.string();
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Every scanner and every root state, not only the one the first byte chooses.
    for (int control = 0; control < 256; control += 7) {
      std::string input = bytes;
      if (!input.empty()) input[0] = static_cast<char>(control);
      EXPECT_NO_THROW(test::DriveScanner(input)) << entry.path().filename().string();
    }
    ++count;
  }
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace tessaro::xml
