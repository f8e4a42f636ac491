// The front classes as the viewer uses them on its link definitions file: a TXMLParser reads
// the file into a TXMLDocument, and the entries are walked with the element routines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "xml/parser_error.h"
#include "xml/reader/xml_front.h"

namespace tessaro::xml {
namespace {

// Definitions file with CRLF line ends, a comment between entries, an entry named "Definition" in
// another letter case whose id keeps its blanks and whose url holds backslashes, and an "other"
// element that wraps a further definition.
const std::string kDefinitions =
    "<definitions>\r\n"
    "  <definition id=\"intro\" url=\"media/intro.avi\" hint=\"Introduction video\"/>\r\n"
    "  <!-- chapter links -->\r\n"
    "  <Definition id=\" ch1 \" url=\"..\\text\\ch1.pdf\"></Definition>\r\n"
    "  <other id=\"x\" url=\"y\"><definition id=\"deep\" url=\"z\"/></other>\r\n"
    "</definitions>\r\n";

// name becomes the suffix of the instantiated test's name; prolog is put in front of kDefinitions
// before the file is written.
struct PrologCase {
  const char* name;
  std::string prolog;
};

class UrlDefinitionFileTest : public ::testing::TestWithParam<PrologCase> {};

TEST_P(UrlDefinitionFileTest, EntriesAreReadWithTheDefaultProperties) {
  tessaro::test::TempFolder folder;
  const std::string path = folder.WriteFile("UrlDefinition.xml", GetParam().prolog + kDefinitions);
  TXMLParser parser;
  TXMLDocument document;
  ASSERT_TRUE(parser.ParseFile(path, document));

  TIcXMLElement* root = documentElement(&document);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->nodeName(), "definitions");
  std::vector<std::string> entries;
  // Only the root's direct child elements are walked, so the comment is passed over and "deep"
  // inside "other" never appears. Asking for "ID" still yields the id written in lower case, and
  // the missing hint reads as "".
  for (TIcXMLElement* e = firstChildElement(root); e; e = nextSiblingElement(e)) {
    entries.push_back(e->nodeName() + "|" + e->getAttribute("ID") + "|" + e->getAttribute("url") + "|" +
                      e->getAttribute("hint"));
  }
  // Both prologs must give exactly these three rows. " ch1 " keeps its blanks and the backslashes
  // stay as written.
  EXPECT_EQ(entries, (std::vector<std::string>{
                         "definition|intro|media/intro.avi|Introduction video",
                         "Definition| ch1 |..\\text\\ch1.pdf|",
                         "other|x|y|",
                     }));
}

INSTANTIATE_TEST_SUITE_P(
    Prologs, UrlDefinitionFileTest,
    ::testing::Values(PrologCase{"with_xml_declaration",
                                 "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"},
                      PrologCase{"without_xml_declaration", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A root left open is reported by throwing, not by ParseFile returning false.
TEST(UrlDefinitionFileTest, AFileWithoutItsEndTagRaises) {
  tessaro::test::TempFolder folder;
  const std::string path =
      folder.WriteFile("UrlDefinition.xml", "<definitions>\n<definition id='a' url='b'/>\n");
  TXMLParser parser;
  TXMLDocument document;
  EXPECT_THROW(parser.ParseFile(path, document), EIcXMLParserError);
}

// Each routine passes a null argument through as null, and a freshly made document has no root
// element.
TEST(FrontRoutinesTest, NoneGivesNone) {
  EXPECT_EQ(documentElement(nullptr), nullptr);
  EXPECT_EQ(firstChildElement(nullptr), nullptr);
  EXPECT_EQ(nextSiblingElement(nullptr), nullptr);
  TXMLDocument empty;
  EXPECT_EQ(documentElement(&empty), nullptr);
}

}  // namespace
}  // namespace tessaro::xml
