#include "xml/parser_error.h"

#include <gtest/gtest.h>

namespace tessaro::xml {
namespace {

TEST(ParserErrorTest, CarriesMessageLineAndFileName) {
  const EIcXMLParserError error("Unexpected end of file.", 7, "UrlDefinition.xml");
  EXPECT_STREQ(error.what(), "Unexpected end of file.");
  EXPECT_EQ(error.Message(), "Unexpected end of file.");
  EXPECT_EQ(error.Line(), 7);
  EXPECT_EQ(error.FileName(), "UrlDefinition.xml");
  const EIcXMLParserError bare("16-bit documents are not supported in this version of XMLParser.");
  EXPECT_EQ(bare.Line(), 0);
  EXPECT_EQ(bare.FileName(), "");
}

}  // namespace
}  // namespace tessaro::xml
