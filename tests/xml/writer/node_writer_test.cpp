// The text the nodes write for themselves: elements with their attributes and content, character
// data, and the document type with its declarations.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dtd/document_type.h"
#include "xml/writer/document_writer.h"
#include "xml/dom/element.h"
#include "xml/input/file_stream.h"
#include "xml/parser_error.h"
#include "xml/reader/xml_parser.h"
#include "xml/reader/xml_parser_test_support.h"

namespace tessaro::xml {
namespace {

// The exact message of the EIcXMLParserError thrown when markup is written from a document with no
// parser assigned.
constexpr const char* kNotAssigned =
    "XMLParser component not assigned to XMLDocument. Use TIcXMLDocument.AssignParser method";

// Writes one node and everything below it, at the given starting indent, into an in-memory stream
// and returns the text. Used for elements and for the document type alike.
std::string Written(TIcXMLNode& node, int indent) {
  TXMLStringStream stream;
  node.WriteToStream(stream, indent);
  return stream.DataString();
}

// One element write: the parsed document, the parser's formatted-output setting, the starting
// indent, and the text the document element writes.
struct WriteCase {
  const char* name;
  const char* document;
  bool formatted;
  int indent;
  const char* written;  // what the document element writes
};

class ElementWriterTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ElementWriterTest, WritesTheElement) {
  const WriteCase& c = GetParam();
  TIcXMLParser parser;
  // Formatting is set on the parser, which the parsed document keeps and uses when it writes.
  parser.SetFormatedOutput(c.formatted);
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(test::ParseText(parser, c.document, document));
  EXPECT_EQ(Written(*document->documentElement(), c.indent), c.written);
}

// Each element starts with CR LF and its indent, and attributes come as name = "value". Formatted
// children go three deeper per level (b at 3, c at 6), while unformatted ones stay at the parent's
// indent. Text-only and mixed content get no whitespace, but a closing tag after a child element
// or markup starts a new line. In attributes " becomes &quot;; in text < and & are escaped, and >
// only after "]]". Control characters 1 and 27 come back as references. Comments, CDATA and
// instructions sit six deeper, and an instruction with no data loses its space.
const WriteCase kElementCases[] = {
    {"attributes_and_no_content", "<a a='1' b=\"2\"/>", true, 0, "\r\n<a a = \"1\" b = \"2\"/>"},
    {"attributes_only_count_as_empty", "<a a='1'></a>", true, 4, "\r\n    <a a = \"1\"/>"},
    {"text_only_without_whitespace", "<p>hello</p>", true, 0, "\r\n<p>hello</p>"},
    {"children_indented_by_three", "<a><b><c/></b><d>t</d></a>", true, 0,
     "\r\n<a>\r\n   <b>\r\n      <c/>\r\n   </b>\r\n   <d>t</d>\r\n</a>"},
    {"unformatted_children_at_the_parent_indent", "<a><b><c/></b><d>t</d></a>", false, 2,
     "\r\n  <a>\r\n  <b>\r\n  <c/>\r\n  </b>\r\n  <d>t</d>\r\n  </a>"},
    {"mixed_content_gets_no_whitespace", "<p>x <b>y</b> z<i/>!</p>", true, 0, "\r\n<p>x <b>y</b> z<i/>!</p>"},
    {"markup_after_an_element_starts_a_line", "<p>x<b/></p>", true, 0, "\r\n<p>x<b/>\r\n</p>"},
    {"attribute_quote_and_ampersand", "<a v='say \"x&amp;y\" &lt;z&gt;'/>", true, 0,
     "\r\n<a v = \"say &quot;x&amp;y&quot; &lt;z>\"/>"},
    {"text_escapes_less_than_and_ampersand_not_greater_than", "<a>1 &lt; 2 &amp; 3 &gt; 0</a>", true, 0,
     "\r\n<a>1 &lt; 2 &amp; 3 > 0</a>"},
    {"text_never_ends_a_cdata_section", "<a>]]&gt;</a>", true, 0, "\r\n<a>]]&gt;</a>"},
    {"bytes_a_document_cannot_hold_become_references", "<a v='&#1;'>x&#27;&#256;</a>", true, 0,
     "\r\n<a v = \"&#1;\">x&#27;&#0;</a>"},
    {"comment_six_deeper_than_its_element", "<a><!--c--></a>", true, 1,
     "\r\n <a>\r\n       <!--c-->\r\n </a>"},
    {"unformatted_comment_at_the_parent_indent", "<a><!--c--></a>", false, 1,
     "\r\n <a>\r\n <!--c-->\r\n </a>"},
    {"cdata_and_pi_placed_as_comments", "<a><![CDATA[<&>]]><?t d?><?u ?></a>", true, 0,
     "\r\n<a>\r\n      <![CDATA[<&>]]>\r\n      <?t d?>\r\n      <?u?>\r\n</a>"},
    {"a_dash_that_would_end_a_comment_early_gets_a_space", "<a><!--x-\r--></a>", true, 0,
     "\r\n<a>\r\n      <!--x- -->\r\n</a>"},
    {"markup_after_text_follows_directly", "<a>t<!--c-->u<?p?></a>", true, 0,
     "\r\n<a>t<!--c-->u<?p?>\r\n</a>"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ElementWriterTest, ::testing::ValuesIn(kElementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One document type write: the subset is parsed inside <!DOCTYPE d [...]> with root <d/>, and the
// expected text covers only the declarations between the brackets.
struct DeclarationCase {
  const char* name;
  const char* subset;   // the internal subset of <!DOCTYPE d [...]>
  const char* written;  // the declarations as the document type writes them
};

class DeclarationWriterTest : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(DeclarationWriterTest, WritesTheDeclaration) {
  const DeclarationCase& c = GetParam();
  TIcXMLParser parser;
  // Network retrieval is off, so external identifiers in the subsets are never fetched.
  parser.SetRetrieveInternetURI(false);
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(test::ParseText(parser, std::string("<!DOCTYPE d [") + c.subset + "]><d/>", document));
  // The doctype wraps its declarations as "<!DOCTYPE d [", CR LF, the declarations, then "]>" and
  // CR LF.
  EXPECT_EQ(Written(*document->doctypeNode(), 0), std::string("<!DOCTYPE d [\r\n") + c.written + "]>\r\n");
}

// Each declaration is written three deep and ends with CR LF. EMPTY and ANY follow two spaces.
// Attribute definitions and notation identifiers go on lines indented 13. Every enumeration value
// is followed by a space, as in (p |q ). Literals use double quotes, or apostrophes when they hold
// a double quote. Empty SYSTEM literals stay as "". A comment or processing instruction in the
// subset goes six deep after CR LF and has no line end of its own.
const DeclarationCase kDeclarationCases[] = {
    {"nested_group_as_it_was", "<!ELEMENT x (a,(b|c)*)>", "   <!ELEMENT x (a,(b|c)*)>\r\n"},
    {"occurrence_signs", "<!ELEMENT x (a?,b+,(c,d)+,e*)?>", "   <!ELEMENT x (a?,b+,(c,d)+,e*)?>\r\n"},
    {"empty_and_any", "<!ELEMENT x EMPTY><!ELEMENT y ANY>",
     "   <!ELEMENT x  EMPTY>\r\n   <!ELEMENT y  ANY>\r\n"},
    {"mixed", "<!ELEMENT x (#PCDATA|a|b)*><!ELEMENT y (#PCDATA)>",
     "   <!ELEMENT x (#PCDATA|a|b)*>\r\n   <!ELEMENT y (#PCDATA)>\r\n"},
    {"attribute_definitions",
     "<!NOTATION n SYSTEM 'n.exe'><!ATTLIST x a CDATA #REQUIRED b (p|q) 'p' "
     "c NOTATION (n) #IMPLIED d ID #IMPLIED e NMTOKENS #FIXED \"1 2\">",
     "   <!NOTATION n\r\n             SYSTEM \"n.exe\">\r\n"
     "   <!ATTLIST x\r\n             a CDATA #REQUIRED\r\n             b (p |q ) \"p\"\r\n"
     "             c NOTATION (n ) #IMPLIED\r\n             d ID #IMPLIED\r\n"
     "             e NMTOKENS #FIXED \"1 2\">\r\n"},
    {"literals_holding_a_double_quote_between_apostrophes",
     "<!ATTLIST x a CDATA 'say \"hi\"'><!ENTITY e SYSTEM 'a\"b'><!NOTATION n PUBLIC '\"p'>",
     "   <!ATTLIST x\r\n             a CDATA 'say \"hi\"'>\r\n   <!ENTITY e  SYSTEM 'a\"b'>\r\n"
     "   <!NOTATION n\r\n             PUBLIC '\"p'>\r\n"},
    {"public_notation", "<!NOTATION n PUBLIC '-//p' 'n.dtd'><!NOTATION m PUBLIC '-//m'>",
     "   <!NOTATION n\r\n             PUBLIC \"-//p\" \"n.dtd\">\r\n"
     "   <!NOTATION m\r\n             PUBLIC \"-//m\">\r\n"},
    {"empty_system_literals_are_kept", "<!NOTATION n SYSTEM ''><!ENTITY u SYSTEM '' NDATA n>",
     "   <!NOTATION n\r\n             SYSTEM \"\">\r\n"
     "   <!ENTITY u  SYSTEM \"\"\r\n             NDATA n>\r\n"},
    {"entities",
     "<!NOTATION g SYSTEM 'g'><!ENTITY % p 'x'><!ENTITY u SYSTEM 'u.gif' NDATA g>"
     "<!ENTITY w PUBLIC '-//w' 'w.xml'>",
     "   <!NOTATION g\r\n             SYSTEM \"g\">\r\n   <!ENTITY % p \"x\">\r\n"
     "   <!ENTITY u  SYSTEM \"u.gif\"\r\n             NDATA g>\r\n"
     "   <!ENTITY w  PUBLIC \"-//w\" \"w.xml\">\r\n"},
    // References to general entities stay as written; whatever the reader would change is
    // written as a character reference.
    {"entity_value_read_back_unchanged",
     "<!ENTITY a 'x'><!ENTITY e '&a; &#38;#38; \"q\" &#37; &#9;&#32;&#32;|'>",
     "   <!ENTITY a \"x\">\r\n"
     "   <!ENTITY e \"&a; &#38;#38; &#34;q&#34; &#37; &#9; &#32;|\">\r\n"},
    {"comment_and_pi", "<!--c--><?p d?>", "\r\n      <!--c-->\r\n      <?p d?>"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DeclarationWriterTest, ::testing::ValuesIn(kDeclarationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With a PUBLIC or SYSTEM identifier, the internal subset is written as "[]" even though it held a
// declaration. An empty subset without an identifier also shows as "[]". The same parser and
// document pointer serve three parses in turn, and the parses succeed although missing.dtd is
// never read.
TEST(DocumentTypeWriterTest, WithIdentifiersTheInternalSubsetIsLeftEmpty) {
  TIcXMLParser parser;
  parser.SetRetrieveInternetURI(false);
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(
      test::ParseText(parser, "<!DOCTYPE d PUBLIC '-//d' 'missing.dtd' [<!ELEMENT d EMPTY>]><d/>", document));
  EXPECT_EQ(Written(*document->doctypeNode(), 0), "<!DOCTYPE d PUBLIC \"-//d\" \"missing.dtd\" []>\r\n");
  ASSERT_TRUE(test::ParseText(parser, "<!DOCTYPE d SYSTEM 'missing.dtd'><d/>", document));
  EXPECT_EQ(Written(*document->doctypeNode(), 0), "<!DOCTYPE d SYSTEM \"missing.dtd\" []>\r\n");
  ASSERT_TRUE(test::ParseText(parser, "<!DOCTYPE d []><d/>", document));
  EXPECT_EQ(Written(*document->doctypeNode(), 0), "<!DOCTYPE d []>\r\n");
}

// No parser is ever assigned to this document. Text still writes itself and marks the document
// with TextJustWritten, but the element and the whole document must throw EIcXMLParserError with
// kNotAssigned.
TEST(NodeWriterTest, MarkupNeedsTheDocumentsParserButTextDoesNot) {
  TIcXMLDocument document;
  // The document owns the new element, and the returned raw pointer is used only while the
  // document lives.
  auto* root = document.setDocumentElement(std::make_unique<TIcXMLElement>("a", &document));
  auto* text = root->appendText(std::make_unique<TIcXMLText>("t", &document));
  EXPECT_EQ(Written(*text, 0), "t");
  EXPECT_TRUE(document.TextJustWritten());
  for (TIcXMLNode* node : {static_cast<TIcXMLNode*>(root), static_cast<TIcXMLNode*>(&document)}) {
    try {
      if (node == &document) {
        // The whole document goes through DocumentText rather than WriteToStream.
        DocumentText(document);
      } else {
        Written(*node, 0);
      }
      // Reached only when writing did not throw, which fails the test.
      ADD_FAILURE() << "wrote without a parser";
    } catch (const EIcXMLParserError& error) {
      EXPECT_EQ(error.Message(), kNotAssigned);
    }
  }
}

TEST(NodeWriterTest, DeepTreesAreWrittenWithoutRecursion) {
  TIcXMLParser parser;
  // Without formatting no indent spaces grow with depth, so the text length is fixed by the
  // element count alone.
  parser.SetFormatedOutput(false);
  TIcXMLDocument document;
  document.AssignParser(&parser);
  TIcXMLElement* element = document.setDocumentElement(std::make_unique<TIcXMLElement>("e", &document));
  const int depth = 200000;
  for (int level = 1; level < depth; ++level) {
    // appendChild returns the new child, so each next element goes one level deeper and the tree
    // is a chain of depth elements.
    element = element->appendChild(std::make_unique<TIcXMLElement>("e", &document));
  }
  // 199999 nested levels × 11 bytes + 6 for the bottom <e/> = 2,199,995 bytes.
  const std::string text = Written(*document.documentElement(), 0);
  // CR LF and <e> per level, CR LF and </e> to close it, <e/> at the bottom.
  EXPECT_EQ(text.size(), std::size_t(depth - 1) * (5 + 6) + 6);
}

// The parser is left at its default setting for formatted output.
TEST(DocumentWriterTest, WritesTheDeclarationTheDocumentTypeAndTheRest) {
  TIcXMLParser parser;
  std::unique_ptr<TIcXMLDocument> document;
  ASSERT_TRUE(test::ParseText(parser,
                              "<?xml version='1.0' encoding='ISO-8859-1' standalone='yes'?>"
                              "<!--head--><!DOCTYPE a [<!ELEMENT a ANY>]><a>x</a><?tail?>",
                              document));
  // The declaration is rewritten with double quotes and a CR LF. The leading comment sits after CR
  // LF three deep, and the doctype follows it directly. The trailing instruction stands three deep
  // on its own line, and the text ends with CR LF.
  EXPECT_EQ(DocumentText(*document),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n"
            "\r\n   <!--head--><!DOCTYPE a [\r\n   <!ELEMENT a  ANY>\r\n]>\r\n"
            "\r\n<a>x</a>\r\n   <?tail?>\r\n");
}

}  // namespace
}  // namespace tessaro::xml
