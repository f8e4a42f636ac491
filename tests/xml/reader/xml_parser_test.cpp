// The document parser: what it builds from well-formed input, the exact message and line of
// every malformation, the nesting bound, the external-entity mode and the validation step.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "support/temp_folder.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dtd/document_type.h"
#include "xml/dom/dom_exception.h"
#include "xml/input/file_stream.h"
#include "xml/input/input_buffer.h"
#include "xml/limits.h"
#include "xml/messages.h"
#include "xml/parser_error.h"
#include "xml/dom/pi.h"
#include "xml/reader/xml_parser.h"
#include "xml/reader/xml_parser_driver.h"
#include "xml/reader/xml_parser_test_support.h"

namespace tessaro::xml {
namespace {

using test::Dump;
using test::ParseText;

// --- what well-formed input builds ---

struct BuildCase {
  const char* name;
  std::string input;
  // Passed to SetStandardXML before parsing.
  bool standard;
  std::string tree;  // Dump of the document
};

class ParserBuildTest : public ::testing::TestWithParam<BuildCase> {};

// Each row is parsed with ParseText and its whole tree compared through Dump, so any extra or
// missing text node fails the row.
TEST_P(ParserBuildTest, BuildsTheTree) {
  const BuildCase& c = GetParam();
  TIcXMLParser parser;
  parser.SetStandardXML(c.standard);
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(ParseText(parser, c.input, document));
  EXPECT_EQ(Dump(*document), c.tree);
}

// In these Dump strings, [..] holds attributes, (..) holds children, quoted text is a text node
// and "!a" is a document type. Worked rows: "&#32;" alone leaves no text node. "x=\"1\" y='2'
// x=\"3\"" keeps x=3 in the first position. "X=\"1\" x=\"2\"" keeps the spelling X with the later
// value 2. The tab in "1&amp;2\tb&#65;" becomes a blank, which gives "1&2 bA".
const BuildCase kBuildCases[] = {
    {"white_space_between_elements_makes_no_text", "<a>\n  <b/>\n\t<c></c>\n</a>", false, "a(b,c)"},
    {"text_keeps_its_blanks", "<a> x </a>", false, "a(\" x \")"},
    {"predefined_entity_resolves", "<a>&amp;</a>", false, "a(\"&\")"},
    {"predefined_names_are_case_sensitive", "<a>&AMP;</a>", false, "a(\"&AMP;\")"},
    {"blank_character_reference_leaves_no_text", "<a>&#32;</a>", false, "a"},
    {"character_references", "<a>&#65;&#x42;</a>", false, "a(\"AB\")"},
    {"nameless_end_tag_closes_the_open_element", "<a><b>x</></a>", false, "a(b(\"x\"))"},
    {"second_root_is_not_read", "<a/><b/>", false, "a"},
    {"stray_end_tag_after_the_root_is_not_read", "<a></a></a>", false, "a"},
    {"anything_after_the_root_and_a_line_break_is_not_read", "<a/>\n<b><<<", false, "a"},
    {"last_repeated_attribute_wins", "<a x=\"1\" y='2' x=\"3\"/>", false, "a[x=3,y=2]"},
    {"repeated_attribute_in_another_case_replaces_the_value", "<a X=\"1\" x=\"2\"/>", false, "a[X=2]"},
    {"attribute_references_and_blanks", "<a v=\"1&amp;2\tb&#65;\"/>", false, "a[v=1&2 bA]"},
    {"cdata_kept_as_written", "<a><![CDATA[<x>&amp;]]></a>", false, "a(cdata\"<x>&amp;\")"},
    {"comments_and_pis_in_prolog_content_and_after_the_root",
     "<!-- one --><?app go?>\n<a><!--in--><?t d?></a><!--after-->", false,
     "<!-- one -->,<?app go?>,a(<!--in-->,<?t d?>),<!--after-->"},
    {"white_space_between_comments_and_pis_after_the_root_is_skipped",
     "<a/>\r\n   <!--c-->\r\n   <?t d?>\r\n", false, "a,<!--c-->,<?t d?>"},
    {"text_after_the_root_ends_the_reading_of_what_follows", "<a/>\n x <?t d?>", false, "a"},
    {"end_tag_with_name_under_standard_xml", "<a><b/></a>", true, "a(b)"},
    {"mixed_content_in_order", "<p>one<b>two</b>three</p>", false, "p(\"one\",b(\"two\"),\"three\")"},
    {"content_after_a_closed_child_goes_to_its_parent", "<a><b><c/>t</b>u<d>v</d>w</a>", false,
     "a(b(c,\"t\"),\"u\",d(\"v\"),\"w\")"},
    {"keywords_in_any_case", "<?XML version='1.0'?><!doctype a><a/>", false, "!a,a"},
    // Editors save files with a UTF-8 byte-order mark; only the mark at the very start goes.
    {"utf8_byte_order_mark_before_the_declaration", "\xEF\xBB\xBF<?xml version=\"1.0\"?><a/>", true, "a"},
    {"utf8_byte_order_mark_before_the_root", "\xEF\xBB\xBF<a>\xEF\xBB\xBF</a>", false, "a(\"\xEF\xBB\xBF\")"},
};

// gtest builds each test's name from the row's name, so every row name must be unique and may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ParserBuildTest, ::testing::ValuesIn(kBuildCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the XML declaration ---

TEST(ParserDeclarationTest, PairsGoToTheDocumentAndEncodingThroughSetEncoding) {
  // Without StandardXML, "Encoding" in another letter case still lands under "encoding", and the
  // unknown pair "any" is kept as a document attribute rather than refused.
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(ParseText(
      parser, "<?xml version=\"1.0\" Encoding=\"latin1\" standalone=\"yes\" any=\"v\"?><a/>", document));
  EXPECT_EQ(document->version(), "1.0");
  EXPECT_EQ(document->getAttribute("encoding"), "latin1");
  EXPECT_TRUE(document->standalone());
  EXPECT_EQ(document->getAttribute("any"), "v");
}

// Under StandardXML the pairs must come in the order version, encoding, standalone, and standalone
// 'NO' in capitals is taken as no.
TEST(ParserDeclarationTest, StandardXmlTakesEncodingAndStandaloneInOrder) {
  TIcXMLParser parser;
  parser.SetStandardXML(true);
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(ParseText(parser, "<?xml version='1.0' encoding='UTF-8' standalone='NO'?><a/>", document));
  EXPECT_EQ(document->getAttribute("encoding"), "UTF-8");
  EXPECT_FALSE(document->standalone());
}

// --- malformations: exact message and line ---

struct ErrorCase {
  const char* name;
  std::string input;
  bool standard;
  std::string message;
  // 0 marks an error that carries neither a line nor a file name (see the file chosen below).
  int line;
};

class ParserErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParserErrorTest, RaisesAtTheLine) {
  const ErrorCase& c = GetParam();
  TIcXMLParser parser;
  parser.SetStandardXML(c.standard);
  parser.SetSourceName("book.xml");
  std::unique_ptr<TIcXMLDocument> document;
  const std::string file = c.line == 0 ? "" : "book.xml";
  EXPECT_TRUE(
      test::RaisesParserError([&] { ParseText(parser, c.input, document); }, c.message, c.line, file));
}

const ErrorCase kErrorCases[] = {
    {"end_tag_names_another_element", "<a>\n</b>", false,
     "Start-tag name \"a\" does not match end-tag name \"b\"", 2},
    {"end_tag_differs_in_letter_case", "<a>\n<b>x</B></a>", false,
     "Start-tag name \"b\" does not match end-tag name \"B\"", 2},
    {"nameless_end_tag_under_standard_xml", "<a>x</>", true, "Illegal occurence of \">\"", 1},
    {"version_1_1", "<?xml version=\"1.1\"?><a/>", false,
     "Version declaration: version \"1.1\" is not supported.", 1},
    {"blank_version", "<?xml version=\"  \"?><a/>", false, "Version declaration: version number required", 1},
    {"declaration_without_version", "<?xml encoding=\"x\"?><a/>", false,
     "XML declaration: version declaration required", 1},
    {"declaration_without_anything", "<?xml ?><a/>", false, "XML declaration: version declaration required",
     1},
    {"standalone_neither_yes_nor_no", "<?xml version=\"1.0\"\n standalone=\"maybe\"?><a/>", true,
     "Standalone declaration: incorrect attribute value", 2},
    {"extra_pair_under_standard_xml", "<?xml version=\"1.0\" foo=\"bar\"?><a/>", true,
     "Illegal occurence of \"foo\"", 1},
    {"encoding_after_standalone_under_standard_xml",
     "<?xml version=\"1.0\" standalone=\"yes\" encoding=\"x\"?><a/>", true,
     "Illegal occurence of \"encoding\"", 1},
    {"xml_declaration_after_a_comment", "<!--c-->\n<?xml version=\"1.0\"?><a/>", false,
     "Illegal occurence of \"<?xml\"", 2},
    {"text_after_the_root_ends_the_input", "<a/>\nxyz", false, "Unexpected end of file.", 2},
    {"root_never_closed", "<a>\n<b>\n</b>\n", false, "Unexpected end of file.", 4},
    {"empty_input", "", false, "Unexpected end of file.", 1},
    {"only_a_prolog", "<?xml version='1.0'?>\n<!-- c -->\n", false, "Unexpected end of file.", 3},
    {"start_tag_cut_off", "<a\n", false, "Unexpected end of file.", 2},
    {"name_without_value", "<a b>", false, "Illegal occurence of \">\"", 1},
    {"value_without_quotes", "<a b=c/>", false, "Attribute value required or incorrect", 1},
    {"stray_equals_in_start_tag", "<a b='1' =>", false, "Illegal occurence of \"=\"", 1},
    {"start_tag_not_closed_by_a_tag_end", "<a b='1' <c/>", false, "Illegal occurence of \"<\"", 1},
    {"doctype_without_name", "<!DOCTYPE >\n<a/>", false, "Illegal occurence of \">\"", 1},
    {"doctype_with_unknown_identifier_keyword", "<!DOCTYPE a LOCAL 'x'><a/>", false,
     "Illegal occurence of \"LOCAL\".", 1},
    {"lone_ampersand_in_text", "<a>\nx & y</a>", false, "Illegal character in the text value '&&'.", 2},
    {"less_than_in_attribute_value", "<a b=\"<\"/>", false, "Illegal character in the attribute value '<'.",
     0},
    {"error_in_an_entity_value_reports_the_subset_line", "<!DOCTYPE a [\n\n<!ENTITY e \"x&\">\n]><a/>", false,
     "Illegal character in the entity value '&&' or '%'.", 3},
    {"conditional_section_in_internal_subset", "<!DOCTYPE a [\n<![IGNORE[x]]>]><a/>", false,
     "Illegal occurence of \"<![\"", 2},
};

INSTANTIATE_TEST_SUITE_P(Rows, ParserErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The throw leaves a and its children b and c in the document. The unfinished text "text" after c
// does not appear.
TEST(ParserErrorTest, TheDocumentKeepsWhatWasBuiltBeforeTheError) {
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  EXPECT_THROW(ParseText(parser, "<a><b/><c>text", document), EIcXMLParserError);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(Dump(*document), "a(b,c)");
}

TEST(ParserErrorTest, AParserUsedAgainAfterAnErrorInsideAnElementBuildsFromTheRoot) {
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  EXPECT_THROW(ParseText(parser, "<a><b>text", document), EIcXMLParserError);
  // The same document: the elements open at the error are released by the next parse's Clear.
  ASSERT_TRUE(ParseText(parser, "<c>x<d/></c>", document));
  EXPECT_EQ(Dump(*document), "c(\"x\",d)");
}

// A model error from the document type passes out as EIcDOMException rather than a parser error.
// The document is left empty, with version "1.0".
TEST(ParserErrorTest, AModelErrorClearsTheDocumentAndPassesOn) {
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  try {
    ParseText(parser, "<!DOCTYPE a [<!ELEMENT a (#PCDATA|b|b)*>]><a/>", document);
    FAIL() << "no exception";
  } catch (const EIcDOMException& error) {
    EXPECT_EQ(error.Code(), DOMCode::DUPLICATE_MIXED_NAME);
    EXPECT_EQ(error.Message(), "Duplicate typesdeclaration is not allowed in mixed content.");
  }
  EXPECT_EQ(Dump(*document), "");
  EXPECT_EQ(document->version(), "1.0");
}

// --- nesting bound ---

std::string Nested(int depth) {
  std::string text;
  text.reserve(static_cast<std::size_t>(depth) * 7);
  for (int i = 0; i < depth; ++i) text += "<e>";
  for (int i = 0; i < depth; ++i) text += "</e>";
  return text;
}

// Depth is counted by following first child elements down from the root, so exactly
// kMaxElementNestingDepth nested e elements must come back.
TEST(ParserNestingTest, TheDeepestAllowedNestingIsRead) {
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(ParseText(parser, Nested(kMaxElementNestingDepth), document));
  int depth = 0;
  for (TIcXMLElement* e = document->documentElement(); e; e = e->firstChildElement()) ++depth;
  EXPECT_EQ(depth, kMaxElementNestingDepth);
}

TEST(ParserNestingTest, OneLevelMoreFailsWithItsOwnMessage) {
  EXPECT_EQ(FormatMessage(TXMLMessage::ElementNestingTooDeep, "e"),
            "Element \"e\" is nested more than " + std::to_string(kMaxElementNestingDepth) + " levels deep.");
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  EXPECT_TRUE(
      test::RaisesParserError([&] { ParseText(parser, "<x>\n" + Nested(kMaxElementNestingDepth), document); },
                              "Element \"e\" is nested more than 10000 levels deep.", 2));
}

TEST(ParserNestingTest, AMillionOpenElementsFailCleanly) {
  std::string text;
  for (int i = 0; i < 1000000; ++i) text += "<e>";
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  EXPECT_TRUE(test::RaisesParserError([&] { ParseText(parser, text, document); },
                                      "Element \"e\" is nested more than 10000 levels deep.", 1));
}

// Depth trace: the root e is level 1, and kMaxElementNestingDepth - 2 more e elements reach
// kMaxElementNestingDepth - 1. The second &deep; then puts its outer i at the bound and its inner
// i one past it, so the message names "i".
TEST(ParserNestingTest, MarkupFromAnEntityCountsTheElementsAroundIt) {
  // Used once near the root first, so the deep use meets the bound through the kept copy.
  std::string text = "<!DOCTYPE e [<!ENTITY deep \"<i><i/></i>\">]><e>&deep;";
  for (int i = 0; i < kMaxElementNestingDepth - 2; ++i) text += "<e>";
  text += "&deep;</e>";
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  EXPECT_TRUE(test::RaisesParserError([&] { ParseText(parser, text, document); },
                                      "Element \"i\" is nested more than 10000 levels deep.", 1));
}

// Names, literals and text are taken from the input buffer in place: each byte of a record in
// turn lies on the end of the buffer's first half, and the tree and the line stay the same.
class ParserBoundaryTest : public ::testing::TestWithParam<int> {};

TEST_P(ParserBoundaryTest, ARecordAcrossTheFirstHalfEndReadsTheSame) {
  const std::string record = "<title lang=\"en\">one\ntwo</title>";
  const std::size_t pad = static_cast<std::size_t>(GetParam());
  std::string text = "<a x='" + std::string(pad, 'p') + "'>" + record + "<b/></a>";
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(ParseText(parser, text + "\n<", document));
  EXPECT_EQ(Dump(*document), "a[x=" + std::string(pad, 'p') + "](title[lang=en](\"one\ntwo\"),b)");
  // The line is counted once, whichever half holds the line feed.
  EXPECT_TRUE(test::RaisesParserError([&] { ParseText(parser, text + "\n\nx", document); },
                                      "Unexpected end of file.", 4));
}

// Range excludes its end, so the pads run from kHalfSize - 48 to kHalfSize - 7.
INSTANTIATE_TEST_SUITE_P(Pads, ParserBoundaryTest,
                         ::testing::Range(TInputBuffer::kHalfSize - 48, TInputBuffer::kHalfSize - 6));
// The end of the second half, where the reading wraps to the first.
INSTANTIATE_TEST_SUITE_P(WrapPads, ParserBoundaryTest,
                         ::testing::Range(2 * TInputBuffer::kHalfSize - 48, 2 * TInputBuffer::kHalfSize - 6));

// A literal or text in place in the input is used after the next token is scanned, which may
// read on for more than the whole buffer: its value must come out whole all the same.
class ParserFarReadingTest : public ::testing::TestWithParam<BuildCase> {};

// Each row's literal or text must appear in full in the Dump even though a run of blanks or a name
// longer than two halves is read right after it.
TEST_P(ParserFarReadingTest, ValuesSurviveTheReadingThatFollows) {
  const BuildCase& c = GetParam();
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(ParseText(parser, c.input, document));
  EXPECT_EQ(Dump(*document), c.tree);
}

// Both lengths exceed two halves, so scanning the run alone passes the whole buffer at least once.
const std::string kTwoHalvesOfBlanks(2 * TInputBuffer::kHalfSize + 7, ' ');
const std::string kNameOfTwoHalves(2 * TInputBuffer::kHalfSize + 3, 'n');

// In the replacement-text row the long attribute name must come back whole. The last row needs the
// first literal to survive two long blank runs and still read the comment after the root.
const BuildCase kFarReadingCases[] = {
    {"literal_then_blanks_then_an_attribute", "<r a=\"value\"" + kTwoHalvesOfBlanks + "b='w'/>", false,
     "r[a=value,b=w]"},
    {"literal_then_a_long_name", "<r a=\"value\" " + kNameOfTwoHalves + "='w'/>", false,
     "r[a=value," + kNameOfTwoHalves + "=w]"},
    {"literal_then_blanks_then_the_tag_end", "<r a='value'" + kTwoHalvesOfBlanks + ">t</r>", false,
     "r[a=value](\"t\")"},
    {"end_tag_name_then_blanks", "<r><e>t</e" + kTwoHalvesOfBlanks + "></r" + kTwoHalvesOfBlanks + ">", false,
     "r(e(\"t\"))"},
    // The blanks of an entity's value are folded, a name is not.
    {"literals_in_a_tag_in_replacement_text",
     "<!DOCTYPE r [<!ENTITY e \"<b c='v' " + kNameOfTwoHalves + "='w'>t</b>\">]><r>&e;</r>", false,
     "!r,r(b[c=v," + kNameOfTwoHalves + "=w](\"t\"))"},
    {"literal_after_the_root_ends_in_place_of_a_misc_item",
     "<r a='first'" + kTwoHalvesOfBlanks + "b='second'/>" + kTwoHalvesOfBlanks + "<!--c-->", false,
     "r[a=first,b=second],<!--c-->"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ParserFarReadingTest, ::testing::ValuesIn(kFarReadingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The blanks between the parts of a tag and an attribute's "=" and literal are read in runs
// where they can be: every way of writing them, each put at every place across the end of the
// buffer's first half, builds the same tree, or raises the same message at the same line. A
// tree case then also checks the line count through the tag.
struct TagFormCase {
  const char* name;
  std::string tag;  // an element inside the root, on the root's second line
  // Chooses between expecting a tree in result and expecting an error whose message is result.
  bool builds;
  std::string result;  // Dump of the element, or the message of the error
  int line;            // of the error, or of a stray text written on the line after the root
};

class ParserTagFormTest : public ::testing::TestWithParam<std::tuple<TagFormCase, int>> {};

TEST_P(ParserTagFormTest, ReadsTheSameAcrossTheHalfEnd) {
  const TagFormCase& c = std::get<0>(GetParam());
  const std::string pad(static_cast<std::size_t>(std::get<1>(GetParam())), 'p');
  const std::string text = "<a x='" + pad + "'>\n" + c.tag + "</a>";
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  if (c.builds) {
    ASSERT_TRUE(ParseText(parser, text, document));
    EXPECT_EQ(Dump(*document), "a[x=" + pad + "](" + c.result + ")");
    EXPECT_TRUE(test::RaisesParserError([&] { ParseText(parser, text + "\nx", document); },
                                        "Unexpected end of file.", c.line));
  } else {
    EXPECT_TRUE(test::RaisesParserError([&] { ParseText(parser, text, document); }, c.result, c.line));
  }
}

const TagFormCase kTagFormCases[] = {
    {"attribute_written_closely", "<e k=\"v\"/>", true, "e[k=v]", 3},
    {"attributes_in_either_quote", "<e k='v' l=\"w\"/>", true, "e[k=v,l=w]", 3},
    {"empty_literal", "<e k=''/>", true, "e[k=]", 3},
    {"blanks_around_the_equals", "<e k \t= \r'v'/>", true, "e[k=v]", 3},
    {"line_feeds_around_the_equals", "<e\nk\n=\n'v'\n\n/>", true, "e[k=v]", 8},
    {"line_feeds_in_the_literal", "<e k='1\n2\n'/>", true, "e[k=1 2 ]", 5},
    {"run_of_blanks_between_attributes", "<e k='v'  \t\r\n  l='w'   >t</e>", true, "e[k=v,l=w](\"t\")", 4},
    {"equals_without_a_literal", "<e k=/>", false, "Attribute value required or incorrect", 2},
    {"equals_then_a_line_feed_and_no_literal", "<e k=\n\n>", false, "Attribute value required or incorrect",
     4},
    {"equals_then_an_unquoted_value", "<e k\n=v/>", false, "Attribute value required or incorrect", 3},
    {"no_equals", "<e k\n'v'/>", false, "Illegal occurence of \"v\"", 3},
    {"a_second_equals", "<e k='v'='w'/>", false, "Illegal occurence of \"=\"", 2},
    {"literal_never_closed", "<e k='v\n/>", false, "Unexpected end of file.", 3},
};

// Appends the pad to the row name so that every combination gets its own test name.
std::string TagFormName(const ::testing::TestParamInfo<std::tuple<TagFormCase, int>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param));
}

// A pad of 1 keeps every tag far from the half end, as a baseline for the same rows.
INSTANTIATE_TEST_SUITE_P(Short, ParserTagFormTest,
                         ::testing::Combine(::testing::ValuesIn(kTagFormCases), ::testing::Values(1)),
                         TagFormName);
// Pads from kHalfSize - 40 to kHalfSize - 7 move each tag across the end of the first half.
INSTANTIATE_TEST_SUITE_P(HalfEnd, ParserTagFormTest,
                         ::testing::Combine(::testing::ValuesIn(kTagFormCases),
                                            ::testing::Range(TInputBuffer::kHalfSize - 40,
                                                             TInputBuffer::kHalfSize - 6)),
                         TagFormName);

TEST(ParserSizeTest, ATagWithAHundredThousandAttributesIsReadInLinearTime) {
  // Looking each name up among the tag's earlier ones would take minutes here.
  std::string text = "<a";
  // 100000 distinct names n0 to n99999, followed by a repeat of n7.
  for (int i = 0; i < 100000; ++i) text += " n" + std::to_string(i) + "='v'";
  text += " n7='last'/>";
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(ParseText(parser, text, document));
  TIcXMLElement* root = document->documentElement();
  std::size_t count = 0;
  // The repeated n7 adds no attribute: there are still 100000, and n7 now holds the later value.
  for (TIcXMLNode* a = root->firstAttribute(); a; a = a->NextSameType()) ++count;
  EXPECT_EQ(count, 100000u);
  EXPECT_EQ(root->getAttribute("n7"), "last");
}

// --- entities ---

TEST(ParserEntityTest, EntityValueIsStoredWithCharacterReferencesOnly) {
  // The stored value of v has &#65; already replaced by A but keeps &ent; as written. Only where v
  // is used does &ent; expand, giving "aAbE".
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(ParseText(parser,
                        "<!DOCTYPE a [<!ENTITY ent \"E\"><!ENTITY v \"a&#65;b&ent;\">]>"
                        "<a>&v;</a>",
                        document));
  TIcDocumentType* doctype = document->doctype();
  ASSERT_NE(doctype, nullptr);
  ASSERT_NE(doctype->getEntityDecl("v"), nullptr);
  EXPECT_EQ(doctype->getEntityDecl("v")->nodeValue(), "aAb&ent;");
  EXPECT_EQ(Dump(*document), "!a,a(\"aAbE\")");
}

TEST(ParserEntityTest, EntityMarkupBecomesElementsOfTheParent) {
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(
      ParseText(parser, "<!DOCTYPE a [<!ENTITY e \"lead <b k='v'>bold</b> tail\">]><a>x&e;y</a>", document));
  // The text keeps what surrounds the reference; the entity's nodes follow it.
  EXPECT_EQ(Dump(*document), "!a,a(\"xy\",\"lead \",b[k=v](\"bold\"),\" tail\")");
}

// Three uses of the same entity each build the full b subtree. The last copy, its child and its
// attribute must all belong to the parsed document.
TEST(ParserEntityTest, EntityMarkupUsedAgainGivesTheSameNodesOwnedByTheDocument) {
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(ParseText(parser, "<!DOCTYPE a [<!ENTITY e \"<b k='v'>t<i/></b>\">]><a>&e;<c>&e;</c>&e;</a>",
                        document));
  EXPECT_EQ(Dump(*document), "!a,a(b[k=v](\"t\",i),c(b[k=v](\"t\",i)),b[k=v](\"t\",i))");
  TIcXMLElement* last = document->documentElement()->firstChildElement();
  while (last->nextSiblingElement()) last = last->nextSiblingElement();
  EXPECT_EQ(last->ownerDocument(), document.get());
  EXPECT_EQ(last->firstChildElement()->ownerDocument(), document.get());
  EXPECT_EQ(last->firstAttribute()->ownerDocument(), document.get());
}

TEST(ParserEntityTest, MalformedEntityMarkupRaisesAtTheLineOfTheEntityText) {
  TIcXMLParser parser;
  parser.SetSourceName("book.xml");
  std::unique_ptr<TIcXMLDocument> document;
  EXPECT_TRUE(test::RaisesParserError(
      [&] { ParseText(parser, "<!DOCTYPE a [<!ENTITY e \"<b></c>\">]>\n<a>&e;</a>", document); },
      "Start-tag name \"b\" does not match end-tag name \"c\"", 1, ""));
}

struct EntityTextCase {
  const char* name;
  std::string text;
  std::string tree;     // Dump of the entity's document, when it parses
  std::string message;  // else the error
};

class ParseEntityTextTest : public ::testing::TestWithParam<EntityTextCase> {};

// ParseEntityText puts the content under an element named "_root", and on success the document is
// bound to this parser.
TEST_P(ParseEntityTextTest, ReadsTheContentUnderRoot) {
  const EntityTextCase& c = GetParam();
  TIcXMLParser parser;
  TIcXMLDocument document;
  if (c.message.empty()) {
    parser.ParseEntityText(c.text, document);
    EXPECT_EQ(Dump(document), c.tree);
    EXPECT_EQ(document.AssignedParser(), &parser);
  } else {
    EXPECT_TRUE(test::RaisesParserError([&] { parser.ParseEntityText(c.text, document); }, c.message, 1, ""));
  }
}

// A text declaration at the start must carry an encoding. A version alone is refused with its own
// message.
const EntityTextCase kEntityTextCases[] = {
    {"text_before_and_after_markup", "x <b>y</b> z", "_root(\"x \",b(\"y\"),\" z\")", ""},
    {"text_declaration_first", "<?xml version='1.0' encoding='UTF-8'?>t<b/>", "_root(\"t\",b)", ""},
    {"text_only", "plain", "_root(\"plain\")", ""},
    {"end_tag_without_start", "a</b>c", "", "Illegal occurence of \"</\""},
    {"unclosed_element", "<b>text", "", "Unexpected end of file."},
    {"text_declaration_without_encoding", "<?xml version='1.0'?><b/>", "", "Encoding declaration required"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ParseEntityTextTest, ::testing::ValuesIn(kEntityTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- external subset ---

TEST(ParserExternalSubsetTest, ExternalDeclarationsComeFirstAndWin) {
  // The external subset's "external" is the value used for who, not the internal subset's
  // "internal", and the doctype keeps the path as its system identifier.
  tessaro::test::TempFolder folder;
  const std::string dtd = folder.WriteFile("book.dtd", "<!ENTITY who \"external\">");
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(ParseText(
      parser, "<!DOCTYPE a SYSTEM \"" + dtd + "\" [<!ENTITY who \"internal\">]><a>&who;</a>", document));
  EXPECT_EQ(Dump(*document), "!a,a(\"external\")");
  EXPECT_EQ(document->doctype()->systemId(), dtd);
}

TEST(ParserExternalSubsetTest, RelativeIdentifiersAreReadFromTheBaseFolderInAnyLetterCase) {
  tessaro::test::TempFolder folder;
  folder.WriteFile("Book.dtd", "<!ENTITY who \"beside\">");
  TIcXMLParser parser;
  TExternalAccess access;
  access.BaseFolder = folder.Path();
  parser.SetExternalAccess(access);
  std::unique_ptr<TIcXMLDocument> document;
  // The identifier is used lower-cased; the file keeps its capital.
  ASSERT_TRUE(ParseText(parser, "<!DOCTYPE a SYSTEM \"Book.dtd\"><a>&who;</a>", document));
  EXPECT_EQ(Dump(*document), "!a,a(\"beside\")");
}

TEST(ParserExternalSubsetTest, ASubsetThatIsNoRegularFileEndsTheParse) {
  // A pipe or a device could block the reading or never end.
  test::TOneTextFiles files(std::string("<!ELEMENT a ANY>"));
  files.regular = false;
  TIcXMLParser parser;
  TExternalAccess access;
  access.Files = &files;
  parser.SetExternalAccess(access);
  parser.SetSourceName("book.xml");
  std::unique_ptr<TIcXMLDocument> document;
  EXPECT_TRUE(test::RaisesParserError(
      [&] { ParseText(parser, "<!DOCTYPE a\n SYSTEM \"/run/Pipe\">\n<a/>", document); },
      "External resource \"/run/pipe\" is not a regular file.", 2, "book.xml"));
}

// With no such file, the handler gets the system identifier and the parse still succeeds, keeping
// the public identifier.
TEST(ParserExternalSubsetTest, AMissingSubsetIsOfferedToTheHandler) {
  TIcXMLParser parser;
  std::vector<std::string> missing;
  parser.SetOnFileNotFound([&](TIcExternalNode&, const std::string& name) { missing.push_back(name); });
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(ParseText(parser, "<!DOCTYPE a PUBLIC \"-//x\" \"no-such.dtd\"><a/>", document));
  EXPECT_EQ(missing, std::vector<std::string>{"no-such.dtd"});
  EXPECT_EQ(document->doctype()->publicId(), "-//x");
}

// --- the parser's life ---

TEST(ParserLifeTest, PublishedDefaults) {
  TIcXMLParser parser;
  EXPECT_FALSE(parser.StandardXML());
  EXPECT_FALSE(parser.ValidateDocument());
  EXPECT_FALSE(parser.OnFileNotFound());
  EXPECT_TRUE(parser.FormatedOutput());
  EXPECT_EQ(parser.DefaultEncoding(), TEncoding::n_sup);
  EXPECT_TRUE(parser.RetrieveInternetURI());
  EXPECT_EQ(parser.ParseMode(), TParseMode::Document);
  parser.SetVersion("9.9.9.9");
  EXPECT_EQ(parser.Version(), "0.0.0.0");
}

// The second parse into the same document replaces the first tree and drops the encoding the first
// declaration set.
TEST(ParserLifeTest, AGivenDocumentIsClearedAndBoundToTheParser) {
  TIcXMLParser parser;
  TIcXMLDocument document;
  TXMLStringStream first("<?xml version='1.0' encoding='x'?><a><b/></a>");
  ASSERT_TRUE(parser.ParseStream(first, document));
  TXMLStringStream second("<c/>");
  ASSERT_TRUE(parser.ParseStream(second, document));
  EXPECT_EQ(Dump(document), "c");
  EXPECT_EQ(document.getAttribute("encoding"), "");
  EXPECT_EQ(document.AssignedParser(), &parser);
}

// ParseFile reports errors under the path it was given, with no SetSourceName call.
TEST(ParserLifeTest, ParseFileNamesTheFileInErrors) {
  tessaro::test::TempFolder folder;
  const std::string path = folder.WriteFile("bad.xml", "<a>\n</b>");
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  EXPECT_TRUE(test::RaisesParserError([&] { parser.ParseFile(path, document); },
                                      "Start-tag name \"a\" does not match end-tag name \"b\"", 2, path));
}

// The failure to open the file is thrown as EFCreateError, not as a parser error.
TEST(ParserLifeTest, AMissingFileRaisesTheStreamError) {
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  try {
    parser.ParseFile("/no/such/file.xml", document);
    FAIL() << "no exception";
  } catch (const EFCreateError& error) {
    EXPECT_STREQ(error.what(), "Error creating file stream for /no/such/file.xml");
  }
}

// --- validation ---

TEST(ParserValidateTest, WithoutDocumentTypeTheParseGivesOneFinding) {
  // With validation on and no document type, ParseText returns false and records exactly one
  // finding, attached to the document itself.
  TIcXMLParser parser;
  parser.SetValidateDocument(true);
  std::unique_ptr<TIcXMLDocument> document;
  EXPECT_FALSE(ParseText(parser, "<a/>", document));
  ASSERT_EQ(parser.Errors().Count(), 1u);
  EXPECT_EQ(parser.Errors().Items(0).Message(), "[XML]: Document type declaration not found.");
  EXPECT_EQ(parser.Errors().Items(0).Node(), document.get());
}

// A document type that declares no ID attributes leaves IDAttributes null after validation.
TEST(ParserValidateTest, ADocumentWithADocumentTypeIsValidated) {
  TIcXMLParser parser;
  parser.SetValidateDocument(true);
  std::unique_ptr<TIcXMLDocument> document;
  EXPECT_TRUE(ParseText(parser, "<!DOCTYPE a [<!ELEMENT a EMPTY>]><a/>", document));
  EXPECT_TRUE(parser.Errors().Empty());
  EXPECT_EQ(document->IDAttributes(), nullptr);
}

struct VersionCase {
  const char* name;
  std::string version;
  std::string finding;
};

class ParserValidateVersionTest : public ::testing::TestWithParam<VersionCase> {};

// Validate on a hand-built document with only a version attribute. The version is trimmed before
// the check, and the document is bound to the parser.
TEST_P(ParserValidateVersionTest, ChecksTheTrimmedVersion) {
  const VersionCase& c = GetParam();
  TIcXMLDocument document;
  document.setAttribute("version", c.version);
  TIcXMLParser parser;
  EXPECT_FALSE(parser.Validate(&document));
  ASSERT_EQ(parser.Errors().Count(), 1u);
  EXPECT_EQ(parser.Errors().Items(0).Message(), c.finding);
  EXPECT_EQ(document.AssignedParser(), &parser);
}

// " 1.0 " passes the version check once trimmed, so the next finding reported is the missing
// document type.
const VersionCase kVersionCases[] = {
    {"empty", "", "[XML]: The document does not have a proper version declaration."},
    {"blank", "  ", "[XML]: The document does not have a proper version declaration."},
    {"other", "1.1", "[XML]: Unsupported version number \"1.1\"."},
    {"blanks_around_1_0_then_no_document_type", " 1.0 ", "[XML]: Document type declaration not found."},
};

INSTANTIATE_TEST_SUITE_P(Rows, ParserValidateVersionTest, ::testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After an empty document and then a null pointer, exactly one finding remains: the empty-document
// message, with no node attached.
TEST(ParserValidateTest, NoDocumentGivesOnlyItsOwnFinding) {
  TIcXMLParser parser;
  TIcXMLDocument document;
  EXPECT_FALSE(parser.Validate(&document));
  EXPECT_FALSE(parser.Validate(nullptr));
  ASSERT_EQ(parser.Errors().Count(), 1u);
  EXPECT_EQ(parser.Errors().Items(0).Message(), "[XML]: The document is empty.");
  EXPECT_EQ(parser.Errors().Items(0).Node(), nullptr);
}

}  // namespace
}  // namespace tessaro::xml
