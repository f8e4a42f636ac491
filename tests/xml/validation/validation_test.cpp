// The declaration checks, read as documents: each row is a document with its DTD and the
// findings, each as "NODE: MESSAGE", in the order the validation reports them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/dtd/document_type.h"
#include "xml/dom/element.h"
#include "xml/validation/validation_context.h"
#include "xml/validation/validation_test_support.h"

namespace tessaro::xml {
namespace {

using test::ValidateText;

// One parameter row: the name gtest appends to the test name, the whole document text with its
// internal DTD, and the expected findings, each in DescribeNode's form followed by the message.
struct ValidationCase {
  // Becomes part of the test name, so within a table it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  std::string text;
  // An empty list means the document must validate without any finding.
  std::vector<std::string> findings;
};

// One fixture serves all four row tables below, and each INSTANTIATE_TEST_SUITE_P gives its rows
// their own prefix.
class ValidationTest : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(ValidationTest, ReportsTheFindingsInOrder) {
  // ValidateText parses with validation on and network retrieval off, and it adds a line when the
  // parse result disagrees with the findings. An empty expectation therefore also checks that the
  // parser accepted the document.
  EXPECT_EQ(ValidateText(GetParam().text), GetParam().findings);
}

// The root name is compared with letter case: "Doc" against "doc" is reported. Each of the three
// "a" declarations is reported once per other "a" declaration, 3 × 2 = 6 lines, and "A" adds none.
// Notation names also keep letter case, since NDATA gif fails while GIF is declared. Undeclared
// elements come in document order, depth first: b, c, then d.
const ValidationCase kDocumentCases[] = {
    {"root_name_differs_in_letter_case_only",
     "<!DOCTYPE Doc [<!ELEMENT doc EMPTY>]><doc/>",
     {"!DOCTYPE Doc: [DTD]: Root name \"Doc\" in declaration does not match root name \"doc\" in "
      "document."}},
    {"element_declared_three_times_gives_two_findings_on_each",
     "<!DOCTYPE a [<!ELEMENT a EMPTY><!ELEMENT b EMPTY><!ELEMENT a ANY><!ELEMENT A ANY>"
     "<!ELEMENT a EMPTY>]><a/>",
     {"!ELEMENT a: [DTD]: Element \"a\" is declared more than once.",
      "!ELEMENT a: [DTD]: Element \"a\" is declared more than once.",
      "!ELEMENT a: [DTD]: Element \"a\" is declared more than once.",
      "!ELEMENT a: [DTD]: Element \"a\" is declared more than once.",
      "!ELEMENT a: [DTD]: Element \"a\" is declared more than once.",
      "!ELEMENT a: [DTD]: Element \"a\" is declared more than once."}},
    {"external_entity_in_a_standalone_document",
     "<?xml version='1.0' standalone='yes'?><!DOCTYPE a [<!ELEMENT a EMPTY>"
     "<!ENTITY inner 'x'><!ENTITY outer SYSTEM 'http://example.invalid/e.txt'>]><a/>",
     {"@standalone: [XML]: Wrong document standalone declaration."}},
    {"unparsed_entity_with_undeclared_notation",
     "<!DOCTYPE a [<!ELEMENT a EMPTY><!NOTATION GIF SYSTEM 'gif'>"
     "<!ENTITY ok SYSTEM 'http://example.invalid/p' NDATA GIF>"
     "<!ENTITY bad SYSTEM 'http://example.invalid/p' NDATA gif>]><a/>",
     {"!ENTITY bad: [Unparsed entity declaration: \"bad\"]: Notation name \"gif\" is not "
      "declared."}},
    {"undeclared_elements_are_reported_depth_first",
     "<!DOCTYPE a [<!ELEMENT a ANY>]><a><b><c/></b><d/></a>",
     {"<b>: [Element \"b\"]: Element is not declared.", "<c>: [Element \"c\"]: Element is not declared.",
      "<d>: [Element \"d\"]: Element is not declared."}},
};
// The row's name becomes the suffix of each generated test's name.
INSTANTIATE_TEST_SUITE_P(Document, ValidationTest, ::testing::ValuesIn(kDocumentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// EMPTY accepts a comment but not a processing instruction. Text plus a child still gives one
// finding for the element. In mixed content a processing instruction makes the content improper,
// and b passes against the listed B while each c is reported on its own node. A (b,b) model with
// text and one b gives two findings, one for the text and one for the sequence. A CDATA section
// counts as content even when the children match.
const ValidationCase kContentCases[] = {
    {"empty_with_a_comment_is_valid", "<!DOCTYPE a [<!ELEMENT a EMPTY>]><a><!-- note --></a>", {}},
    {"empty_with_a_processing_instruction",
     "<!DOCTYPE a [<!ELEMENT a EMPTY>]><a><?pi data?></a>",
     {"<a>: [Element \"a\"]: Element declared as EMPTY can not have a content."}},
    {"empty_with_text_and_a_child_is_reported_once",
     "<!DOCTYPE a [<!ELEMENT a EMPTY>]><a>x<a/></a>",
     {"<a>: [Element \"a\"]: Element declared as EMPTY can not have a content."}},
    {"mixed_with_a_processing_instruction",
     "<!DOCTYPE a [<!ELEMENT a (#PCDATA|b)*><!ELEMENT b EMPTY>]><a>x<?pi?><b/></a>",
     {"<a>: [Element \"a\"]: Element declared as MIXED has improper content."}},
    {"mixed_reports_each_undeclared_child",
     "<!DOCTYPE a [<!ELEMENT a (#PCDATA|B)*><!ELEMENT b EMPTY><!ELEMENT c EMPTY>]>"
     "<a>x<b/><c/>y<c/></a>",
     {"<c>: [Element \"c\"]: Element is not declared as a child of \"a\".",
      "<c>: [Element \"c\"]: Element is not declared as a child of \"a\"."}},
    {"pcdata_only_allows_no_child",
     "<!DOCTYPE a [<!ELEMENT a (#PCDATA)><!ELEMENT b EMPTY>]><a><b/></a>",
     {"<b>: [Element \"b\"]: Element is not declared as a child of \"a\"."}},
    {"children_with_text_and_a_wrong_sequence",
     "<!DOCTYPE a [<!ELEMENT a (b,b)><!ELEMENT b EMPTY>]><a>x<b/></a>",
     {"<a>: [Element \"a\"]: Element declared as CHILDREN has improper content.",
      "<a>: [Element \"a\"]: Content of the element does not match its declaration."}},
    {"children_with_a_cdata_section_that_matches",
     "<!DOCTYPE a [<!ELEMENT a (b)><!ELEMENT b EMPTY>]><a><![CDATA[x]]><b/></a>",
     {"<a>: [Element \"a\"]: Element declared as CHILDREN has improper content."}},
    {"any_allows_everything",
     "<!DOCTYPE a [<!ELEMENT a ANY><!ELEMENT b EMPTY>]><a>x<?pi?><![CDATA[y]]><b/></a>",
     {}},
};
// Content rows share the fixture under their own prefix.
INSTANTIATE_TEST_SUITE_P(Content, ValidationTest, ::testing::ValuesIn(kContentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The attribute rows share one DTD: element e with attributes of every type.
std::string WithAttributes(const std::string& body) {
  // r has no attribute list, so its attributes are never checked. e carries one attribute of each
  // type. pic is the only unparsed entity, while txt is a parsed one. f holds a second ID
  // attribute, key, and two #REQUIRED attributes whose names differ only in letter case. Each
  // row's body goes inside the root r, whose content is ANY.
  return "<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT e ANY><!ELEMENT f ANY>"
         "<!NOTATION gif SYSTEM 'gif'><!NOTATION png SYSTEM 'png'>"
         "<!ENTITY pic SYSTEM 'http://example.invalid/pic' NDATA gif><!ENTITY txt 'text'>"
         "<!ATTLIST e id ID #IMPLIED ref IDREF #IMPLIED refs IDREFS #IMPLIED"
         " ent ENTITY #IMPLIED ents ENTITIES #IMPLIED tok NMTOKEN #IMPLIED"
         " toks NMTOKENS #IMPLIED kind (big|small) #IMPLIED fmt NOTATION (gif|png) #IMPLIED"
         " ver CDATA #FIXED '2' note CDATA #IMPLIED>"
         "<!ATTLIST f key ID #IMPLIED must CDATA #REQUIRED Also CDATA #REQUIRED>]><r>" +
         body + "</r>";
}

// Builds the bracketed context of findings about one attribute value. Findings about a missing or
// undeclared attribute carry no Value part, so those rows spell their text out in full.
std::string Prefix(const std::string& element, const std::string& attribute, const std::string& value) {
  // For example, Prefix("e", "id", "x") gives [Element: "e" Attribute: "id" Value: "x"] followed
  // by ": ".
  return "[Element: \"" + element + "\" Attribute: \"" + attribute + "\" Value: \"" + value + "\"]: ";
}

// In the good row, extra spaces in IDREFS and NMTOKENS values are accepted, and an empty must=''
// satisfies #REQUIRED. Each holder of a shared ID value is reported once per other holder: two
// holders give 2 lines, three give 3 × 2 = 6, and the count crosses element types through f's key.
// With id='1x' no element has ID x1, so all three tokens of refs='x1 9 gone' miss, next to one
// NAMES finding. In ents='pic 1' only "1" is reported, once as a bad name and once as a missing
// unparsed entity.
const ValidationCase kAttributeCases[] = {
    {"good_values_of_every_type",
     WithAttributes("<e id='x1' note='any'/><e id='x2' ref='x1' refs=' x1  x2 ' ent='pic' "
                    "ents='pic pic' tok='-1.a' toks=' a:b  1 ' kind='big' fmt='png' ver='2'/>"
                    "<f key='k' must='' Also='1'/>"),
     {}},
    {"two_ids_with_one_value",
     WithAttributes("<e id='x'/><e id='x'/><f key='y' must='' Also=''/>"),
     {"@id: " + Prefix("e", "id", "x") + "Attribute's value of type ID appears more than once.",
      "@id: " + Prefix("e", "id", "x") + "Attribute's value of type ID appears more than once."}},
    {"an_id_value_shared_three_times_gives_two_findings_each",
     WithAttributes("<e id='x'/><e id='x'/><f key='x' must='' Also=''/>"),
     {"@id: " + Prefix("e", "id", "x") + "Attribute's value of type ID appears more than once.",
      "@id: " + Prefix("e", "id", "x") + "Attribute's value of type ID appears more than once.",
      "@id: " + Prefix("e", "id", "x") + "Attribute's value of type ID appears more than once.",
      "@id: " + Prefix("e", "id", "x") + "Attribute's value of type ID appears more than once.",
      "@key: " + Prefix("f", "key", "x") + "Attribute's value of type ID appears more than once.",
      "@key: " + Prefix("f", "key", "x") + "Attribute's value of type ID appears more than once."}},
    {"bad_names_and_missing_references",
     WithAttributes("<e id='1x' ref='nowhere' refs='x1 9 gone' ent='txt' ents='pic 1'/>"),
     {"@id: " + Prefix("e", "id", "1x") + "Attribute's value doesn't match NAME production .",
      "@ref: " + Prefix("e", "ref", "nowhere") +
          "The value of an IDREF Attribute matches the value of a nonexisting ID attribute.",
      "@refs: " + Prefix("e", "refs", "x1 9 gone") + "Attribute value doesn't match NAMES production .",
      "@refs: " + Prefix("e", "refs", "x1 9 gone") +
          "The value of an IDREF Attribute matches the value of a nonexisting ID attribute.",
      "@refs: " + Prefix("e", "refs", "x1 9 gone") +
          "The value of an IDREF Attribute matches the value of a nonexisting ID attribute.",
      "@refs: " + Prefix("e", "refs", "x1 9 gone") +
          "The value of an IDREF Attribute matches the value of a nonexisting ID attribute.",
      "@ent: " + Prefix("e", "ent", "txt") +
          "The value of an ENTITY Attribute matches a nonexisting unparsed entity.",
      "@ents: " + Prefix("e", "ents", "pic 1") + "Attribute's value doesn't match NAMES production .",
      "@ents: " + Prefix("e", "ents", "pic 1") +
          "The value of an ENTITY Attribute matches a nonexisting unparsed entity."}},
    {"name_tokens_enumerations_and_fixed_values",
     WithAttributes("<e tok='a b' toks='a,b' kind='Big' fmt='jpg' ver='3'/>"),
     {"@tok: " + Prefix("e", "tok", "a b") + "Attribute's value doesn't match NMTOKEN production .",
      "@toks: " + Prefix("e", "toks", "a,b") + "Attribute's value doesn't match TOKENS production .",
      "@kind: " + Prefix("e", "kind", "Big") + "Improper value of an enumerated attribute.",
      "@fmt: " + Prefix("e", "fmt", "jpg") + "Improper value of an enumerated attribute.",
      "@ver: " + Prefix("e", "ver", "3") + "Attribute's value doesn't match the default value \"2\"."}},
    // The definition is found ignoring letter case, the #REQUIRED attribute only by its exact name.
    {"required_attributes_need_their_exact_name",
     WithAttributes("<f must='1' also='2'/>"),
     {"<f>: [Element: \"f\" Attribute: \"Also\"]: Element does not contain #REQUIRED attribute."}},
    {"undeclared_attributes_only_where_a_list_exists",
     WithAttributes("<e other='1'/><r stray='2'/>"),
     {"@other: [Element: \"e\" Attribute: \"other\"]: Attribute is not declared."}},
};
// Enumerated values keep letter case, so kind='Big' fails against big, and a #FIXED value must
// equal its default exactly. Only e's attribute list is checked, so stray on r, which has no list,
// gives nothing.
INSTANTIATE_TEST_SUITE_P(Attributes, ValidationTest, ::testing::ValuesIn(kAttributeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both ID attributes of r give a finding each, and then the #FIXED default of b is reported on @b.
// An undeclared notation in a NOTATION type is reported on its enumeration value node, once for
// each r carrying f: two here.
const ValidationCase kIdDeclarationCases[] = {
    {"two_id_attributes_on_one_element_and_a_fixed_id",
     "<!DOCTYPE r [<!ELEMENT r EMPTY><!ATTLIST r a ID #IMPLIED b ID #FIXED 'v'>]>"
     "<r a='u' b='v'/>",
     {"<r>: [Element: \"r\"]: Element has more than one attribute of type ID.",
      "<r>: [Element: \"r\"]: Element has more than one attribute of type ID.",
      "@b: [Element: \"r\" Attribute: \"b\"]: An ID attribute must have a declared default of "
      "#IMPLIED or #REQUIRED."}},
    {"undeclared_notation_of_a_notation_type_is_reported_per_attribute",
     "<!DOCTYPE r [<!ELEMENT r ANY><!NOTATION gif SYSTEM 'g'>"
     "<!ATTLIST r f NOTATION (gif|svg) #IMPLIED>]><r f='gif'><r f='gif'/></r>",
     {"value svg: [DTD]: Notation name \"svg\" is not declared.",
      "value svg: [DTD]: Notation name \"svg\" is not declared."}},
};
INSTANTIATE_TEST_SUITE_P(IdDeclarations, ValidationTest, ::testing::ValuesIn(kIdDeclarationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The document is built by hand with no document element. Its doctype holds two declarations of a,
// yet the only finding is the missing root element, so no declaration is checked in that case.
TEST(ValidationTest, ADocumentTypeWithoutDocumentElementReportsOnlyThat) {
  TIcXMLParser parser;
  TIcXMLDocument document;
  // Links the document to this parser, which runs Validate and collects the findings in Errors().
  document.AssignParser(&parser);
  TIcDocumentType* doctype = document.setDoctype(std::make_unique<TIcDocumentType>("a", &document));
  doctype->AddElementDecl(std::make_unique<TIcElementDecl>("a", &document));
  doctype->AddElementDecl(std::make_unique<TIcElementDecl>("a", &document));
  // The missing root alone is enough to make validation fail.
  EXPECT_FALSE(parser.Validate(&document));
  EXPECT_EQ(test::DescribeFindings(parser.Errors()),
            std::vector<std::string>{"#document: [XML]: Root element not found."});
}

// Only the document element is validated after parsing. IDREF values are still looked up among the
// IDs of the whole parsed document: 'a' matches the root's i, while 'b' matches nothing and gives
// the single finding.
TEST(ValidationTest, AnElementValidatedOnItsOwnFindsTheDocumentsIds) {
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(test::ParseText(parser,
                              "<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r i ID #IMPLIED "
                              "to IDREF #IMPLIED>]><r i='a'><r to='a'/><r to='b'/></r>",
                              document));
  document->documentElement()->Validate();
  EXPECT_EQ(
      test::DescribeFindings(parser.Errors()),
      std::vector<std::string>{"@to: [Element: \"r\" Attribute: \"to\" Value: \"b\"]: The value of an IDREF "
                               "Attribute matches the value of a nonexisting ID attribute."});
  // After the call, the document holds no ID table.
  EXPECT_EQ(document->IDAttributes(), nullptr);
}

// Findings that repeat once per other holder of a value grow with the square of the input; a
// validation ends with a last finding once it has reported its limit.
TEST(ValidationTest, FindingsStopAtTheLimitWithALastFinding) {
  // The document only gives the context a place to report to; its own validity plays no part here.
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(test::ParseText(parser, "<!DOCTYPE a [<!ELEMENT a EMPTY>]><a/>", document));
  // The limit of 3 counts the closing finding. Two reports are kept, the third slot takes the stop
  // message, and reports 2 to 4 are dropped.
  TValidationContext context(document.get(), 3);
  // A null node is shown as "none" by DescribeNode.
  for (int i = 0; i < 5; ++i) context.Report("finding " + std::to_string(i), nullptr);
  // Stopped() stays true after the limit, which is what lets a caller end its loops early.
  EXPECT_TRUE(context.Stopped());
  EXPECT_EQ(test::DescribeFindings(parser.Errors()),
            (std::vector<std::string>{"none: finding 0", "none: finding 1",
                                      "#document: [XML]: Too many validation findings; validation "
                                      "stopped."}));
}

}  // namespace
}  // namespace tessaro::xml
