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

TEST(ParserErrorTest, FormatMessageReplacesOnlyTheFirstPlaceholder) {
  EXPECT_EQ(FormatMessage("Illegal occurence of \"%s\"", "<!["), "Illegal occurence of \"<![\"");
  // An argument holding format characters is taken literally.
  EXPECT_EQ(FormatMessage("Wrong declaration: \"%s\".", "%s%d"), "Wrong declaration: \"%s%d\".");
  EXPECT_EQ(FormatMessage("Unexpected end of file.", "x"), "Unexpected end of file.");
  EXPECT_EQ(FormatMessage("%s and %s", "a"), "a and %s");
}

}  // namespace
}  // namespace tessaro::xml
