// Every input kept under tests/corpus/xml_parser (fuzz seeds and every input that once broke
// the document parser) runs through the parser under each choice of options; only the reader's
// and the model's errors may end a run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "xml/xml_parser_driver.h"

namespace tessaro::xml {
namespace {

TEST(XmlParserCorpusTest, EveryKeptInputRunsThrough) {
  const char* source = std::getenv("TESSARO_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "TESSARO_SOURCE_DIR is not set";
  const std::filesystem::path folder =
      std::filesystem::path(source) / "tests" / "corpus" / "xml_parser";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder.string();
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The file's own first byte, then every combination of the options.
    EXPECT_NO_THROW(test::DriveParser(bytes)) << entry.path().filename().string();
    for (int control = 0; control < 16; ++control) {
      std::string input = bytes;
      if (!input.empty()) input[0] = static_cast<char>(control);
      EXPECT_NO_THROW(test::DriveParser(input))
          << entry.path().filename().string() << " with options " << control;
    }
    ++count;
  }
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace tessaro::xml
