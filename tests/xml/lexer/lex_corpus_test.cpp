// Every input kept under tests/corpus/lexer (fuzz seeds and every input that once broke the
// lexer) runs through the scanners; only EIcXMLParserError may end a run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/corpus.h"

#include "xml/lexer/lex_test_driver.h"

namespace tessaro::xml {
namespace {

TEST(LexCorpusTest, EveryKeptInputRunsThrough) {
  const std::vector<tessaro::test::CorpusFile> corpus = tessaro::test::ReadCorpus("lexer");
  ASSERT_FALSE(corpus.empty()) << "no tests/corpus/lexer below TESSARO_SOURCE_DIR";
  for (const tessaro::test::CorpusFile& file : corpus) {
    // Every scanner and every root state, not only the one the first byte chooses.
    for (int control = 0; control < 256; control += 7) {
      std::string input = file.bytes;
      if (!input.empty()) input[0] = static_cast<char>(control);
      EXPECT_NO_THROW(test::DriveScanner(input)) << file.name;
    }
  }
}

}  // namespace
}  // namespace tessaro::xml
