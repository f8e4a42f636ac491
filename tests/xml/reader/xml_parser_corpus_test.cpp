// Every input kept under tests/corpus/xml_parser (fuzz seeds and every input that once broke
// the document parser) runs through the parser under each choice of options; only the reader's
// and the model's errors may end a run, and a document that was read is written and read back
// as the same tree.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/corpus.h"

#include "xml/reader/xml_parser_driver.h"

namespace tessaro::xml {
namespace {

TEST(XmlParserCorpusTest, EveryKeptInputRunsThrough) {
  const std::vector<tessaro::test::CorpusFile> corpus = tessaro::test::ReadCorpus("xml_parser");
  ASSERT_FALSE(corpus.empty()) << "no tests/corpus/xml_parser below TESSARO_SOURCE_DIR";
  for (const tessaro::test::CorpusFile& file : corpus) {
    // The file's own first byte, then every combination of the options.
    std::string difference;
    EXPECT_NO_THROW(test::DriveParser(file.bytes, &difference)) << file.name;
    EXPECT_EQ(difference, "") << file.name;
    for (int control = 0; control < 32; ++control) {
      std::string input = file.bytes;
      if (!input.empty()) input[0] = static_cast<char>(control);
      difference.clear();
      EXPECT_NO_THROW(test::DriveParser(input, &difference)) << file.name << " with options " << control;
      EXPECT_EQ(difference, "") << file.name << " with options " << control;
    }
  }
}

}  // namespace
}  // namespace tessaro::xml
