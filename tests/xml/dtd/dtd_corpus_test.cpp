// Every input kept under tests/corpus/dtd_parser (fuzz seeds and every input that once broke
// the DTD parser) is read as an internal subset; only the parser's own errors may end a run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/corpus.h"

#include "xml/dtd/dtd_test_driver.h"

namespace tessaro::xml {
namespace {

TEST(DTDCorpusTest, EveryKeptInputRunsThrough) {
  const std::vector<tessaro::test::CorpusFile> corpus = tessaro::test::ReadCorpus("dtd_parser");
  ASSERT_FALSE(corpus.empty()) << "no tests/corpus/dtd_parser below TESSARO_SOURCE_DIR";
  for (const tessaro::test::CorpusFile& file : corpus) {
    test::TDTDRun run;
    EXPECT_NO_THROW(run = test::DriveDTDParser(file.bytes)) << file.name;
    EXPECT_TRUE(!run.Completed || run.StackBalanced) << file.name;
  }
}

}  // namespace
}  // namespace tessaro::xml
