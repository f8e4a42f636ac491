// Every input kept under tests/corpus/dtd_parser (fuzz seeds and every input that once broke
// the DTD parser) is read as an internal subset; only the parser's own errors may end a run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "xml/dtd_test_driver.h"

namespace tessaro::xml {
namespace {

TEST(DTDCorpusTest, EveryKeptInputRunsThrough) {
  const char* source = std::getenv("TESSARO_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "TESSARO_SOURCE_DIR is not set";
  const std::filesystem::path folder =
      std::filesystem::path(source) / "tests" / "corpus" / "dtd_parser";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder.string();
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    test::TDTDRun run;
    EXPECT_NO_THROW(run = test::DriveDTDParser(bytes)) << entry.path().filename().string();
    EXPECT_TRUE(!run.Completed || run.StackBalanced) << entry.path().filename().string();
    ++count;
  }
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace tessaro::xml
