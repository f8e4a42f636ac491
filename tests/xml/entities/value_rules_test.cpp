// The attribute, text and base rules as values enter the model: constructors, setAttribute /
// setAttributeMarkup, appendText; exact messages and lines of their errors.
#include "xml/entities/value_rules.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "xml/fake_reader.h"
#include "xml/dom/character_data.h"
#include "xml/dom/pi.h"
#include "xml/entities/reference.h"

namespace tessaro::xml {
namespace {

using test::RaisesParserError;
using test::TReaderFixture;

constexpr int kLine = 7;  // the fake parser's line
// Source name that errors carrying kLine are expected to report.
constexpr const char* kSource = "book.xml";
// Message raised when a rule needs the parser, for its line, but the document has none assigned.
constexpr const char* kNotAssigned =
    "XMLParser component not assigned to XMLDocument. Use TIcXMLDocument.AssignParser method";

// A document with a few declared entities of every kind.
class ValueRulesTest : public ::testing::Test {
 protected:
  // "ent" holds a blank, "empty" has no replacement, "nested" refers to "ent", and "blank" expands
  // to a single space through a character reference. "ext" and "pic" are the external and unparsed
  // kinds that the rules refuse.
  void SetUp() override {
    reader.doctype->Declare("ent", "1 2");
    reader.doctype->Declare("empty", "");
    reader.doctype->Declare("nested", "[&ent;]");
    reader.doctype->Declare("blank", "&#32;");
    reader.doctype->DeclareExternal("ext", "chapter.xml");
    reader.doctype->DeclareUnparsed("pic", "gif");
    // A replacement text that is malformed once it is expanded.
    reader.doctype->Declare("bad", "x")->setNodeValue("x&");
  }
  TReaderFixture reader;
};

// input is the value as given, and expected is the value stored after the rule has run.
struct ValueCase {
  const char* name;
  std::string input;
  std::string expected;
  friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }
};

// Makes each row's label its test name.
std::string CaseName(const ::testing::TestParamInfo<ValueCase>& info) { return info.param.name; }

// --- attribute rule, values read from a document (markup) ---

class AttributeMarkupTest : public ValueRulesTest, public ::testing::WithParamInterface<ValueCase> {};

// setAttributeMarkup treats the value as written in a document, so references expand and white
// space is folded, unlike setAttribute.
TEST_P(AttributeMarkupTest, StoresTheNormalisedValue) {
  reader.root->setAttributeMarkup("a", GetParam().input);
  EXPECT_EQ(reader.root->getAttribute("a"), GetParam().expected);
}

// Each CR, LF or tab becomes one space, but a CR LF pair gives a single one. In "\r&#65;\n" the
// reference separates the CR from the LF, so each gives its own space and the result starts " A".
// Predefined names match only in exact case, declared names ignoring case. An empty hex reference
// yields byte 0, but an empty or non-digit decimal one stays as written. An entity with an empty
// replacement is written back as its reference. "& ent;" stays as written because the name " ent"
// is looked up untrimmed and matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeMarkupTest,
    ::testing::Values(ValueCase{"TabCrLfBecomeSpaces", "a\tb\r\nc", "a b c"},
                      ValueCase{"LoneLfAndCrEachOneSpace", "a\nb\rc", "a b c"},
                      ValueCase{"CDataKeepsEveryBlank", "  x  y ", "  x  y "},
                      ValueCase{"PredefinedEntity", "a&amp;b", "a&b"},
                      ValueCase{"AllPredefined", "&lt;&gt;&quot;&apos;", "<>\"'"},
                      ValueCase{"PredefinedNamesAreCaseSensitive", "&AMP;", "&AMP;"},
                      ValueCase{"CharacterReferences", "&#65;&#x42;&#X43;", "ABC"},
                      ValueCase{"LineFeedAfterAReferenceThatFollowsCR", "\r&#65;\n&amp;\nb", " A & b"},
                      ValueCase{"LowEightBitsOfALargeCode", "&#8364;", "\xAC"},
                      ValueCase{"EmptyHexDigitsGiveByteZero", "&#x;", std::string(1, '\0')},
                      ValueCase{"EmptyDecimalStaysAsWritten", "&#;", "&#;"},
                      ValueCase{"NonDigitsStayAsWritten", "&#zz;", "&#zz;"},
                      ValueCase{"DeclaredEntity", "x&ent;y", "x1 2y"},
                      ValueCase{"DeclaredEntityFoundIgnoringCase", "&ENT;", "1 2"},
                      ValueCase{"NestedReferencesExpand", "&nested;", "[1 2]"},
                      ValueCase{"UndeclaredStaysAsWritten", "&nope;", "&nope;"},
                      ValueCase{"EmptyReplacementWritesTheReference", "&empty;", "&empty;"},
                      ValueCase{"NameKeptUntrimmed", "& ent;", "& ent;"}),
    CaseName);

// line is the line the error must carry, where 0 means it carries neither a line nor a source.
struct ErrorCase {
  const char* name;
  std::string input;
  std::string message;
  int line;
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

// Makes each error row's label its test name.
std::string ErrorName(const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; }

class AttributeErrorTest : public ValueRulesTest, public ::testing::WithParamInterface<ErrorCase> {};

// The attribute first gets "old". A failing setAttributeMarkup must raise and leave that value in
// place rather than store a partial one.
TEST_P(AttributeErrorTest, RaisesAndKeepsTheOldValue) {
  reader.root->setAttributeMarkup("a", "old");
  const ErrorCase& c = GetParam();
  EXPECT_TRUE(RaisesParserError([&] { reader.root->setAttributeMarkup("a", c.input); }, c.message, c.line,
                                c.line ? kSource : ""));
  EXPECT_EQ(reader.root->getAttribute("a"), "old");
}

// Reference syntax errors carry the reader's line, and a name blank after trimming counts as
// empty. '<' and the refused entity kinds are reported with no line. "&bad;" fails with the
// text-value message, so the replacement text is expanded under the text rule's checks.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeErrorTest,
    ::testing::Values(
        ErrorCase{"AmpersandAtTheEnd", "a&", "Illegal character in the attribute value '&'.", kLine},
        ErrorCase{"NoSemicolon", "a&b c", "Illegal character in the attribute value '&'.", kLine},
        ErrorCase{"EmptyName", "&;", "Illegal (empty) reference name.", kLine},
        ErrorCase{"BlankName", "& \t;", "Illegal (empty) reference name.", kLine},
        ErrorCase{"LessThan", "a<b", "Illegal character in the attribute value '<'.", 0},
        ErrorCase{"UnparsedEntity", "&pic;",
                  "Reference to an unparsed entity is not allowed in the attribute value.", 0},
        ErrorCase{"ExternalEntity", "&ext;",
                  "Reference to an external entity is not allowed in the attribute value.", 0},
        ErrorCase{"MalformedReplacementText", "&bad;", "Illegal character in the text value '&&'.", kLine}),
    ErrorName);

// setAttribute and the attribute constructor keep '&', '<' and quotes literally. setAttribute
// still turns the tab into a space, as the "b" value shows.
TEST_F(ValueRulesTest, PlainValuesKeepTheirSpecialCharacters) {
  reader.root->setAttribute("a", "a&amp;b");
  EXPECT_EQ(reader.root->getAttribute("a"), "a&amp;b");
  reader.root->setAttribute("b", "x < y & \"z\"\t'w'");
  EXPECT_EQ(reader.root->getAttribute("b"), "x < y & \"z\" 'w'");
  TIcXMLAttr detached("c", nullptr, "1 & 2 <3>");
  EXPECT_EQ(detached.nodeValue(), "1 & 2 <3>");
}

// The declaration names the attribute "Token", yet it applies to "token", so attribute names are
// matched ignoring case. The first call normalises the value before the attribute has a parent, so
// the CDATA rule keeps its blanks, even though DeclaredType reports NMTOKEN afterwards. The second
// call replaces an attribute that already has a parent, so the NMTOKEN rule trims "  x  y" and
// folds it to "x y".
TEST_F(ValueRulesTest, ReplacedValueFollowsTheDeclaredTypeNewOneIsCData) {
  reader.doctype->attributeTypes.push_back({"ROOT", "Token", TAttrType::NMTOKEN});
  reader.root->setAttributeMarkup("token", "  x  y");  // new: normalised before it has a parent
  EXPECT_EQ(reader.root->getAttribute("token"), "  x  y");
  EXPECT_EQ(reader.root->getAttributeNode("token")->DeclaredType(), TAttrType::NMTOKEN);
  reader.root->setAttributeMarkup("token", "  x  y");  // replaced: trimmed, blanks folded
  EXPECT_EQ(reader.root->getAttribute("token"), "x y");
  reader.root->setAttributeMarkup("other", "  x  y");
  reader.root->setAttributeMarkup("other", "  x  y");  // undeclared: CDATA
  EXPECT_EQ(reader.root->getAttribute("other"), "  x  y");
}

// DeclaredType is CDATA for an attribute without a parent element, and for one in a document
// without a doctype. It is ID only when the attribute sits on the element and the doctype declares
// it.
TEST_F(ValueRulesTest, DeclaredTypeNeedsParentAndDeclaration) {
  reader.doctype->attributeTypes.push_back({"root", "id", TAttrType::ID});
  EXPECT_EQ(TIcXMLAttr("id", &reader.document, "x").DeclaredType(), TAttrType::CDATA);
  reader.root->setAttribute("id", "x");
  EXPECT_EQ(reader.root->getAttributeNode("id")->DeclaredType(), TAttrType::ID);
  TIcXMLDocument bare;
  TIcXMLElement* root = bare.setDocumentElement(std::make_unique<TIcXMLElement>("root", &bare));
  root->setAttribute("id", "x");
  EXPECT_EQ(root->getAttributeNode("id")->DeclaredType(), TAttrType::CDATA);
}

// Without a parser, errors that would carry a line become the not-assigned error. The '<' error
// carries no line, so it keeps its own message. The same holds for a detached attribute built in
// Markup form and for appendText.
TEST(ValueRulesWithoutParserTest, LineErrorsBecomeTheNotAssignedError) {
  TIcXMLDocument document;
  TIcXMLElement* root = document.setDocumentElement(std::make_unique<TIcXMLElement>("root", &document));
  EXPECT_TRUE(RaisesParserError([&] { root->setAttributeMarkup("a", "x&"); }, kNotAssigned));
  EXPECT_TRUE(RaisesParserError([&] { root->setAttributeMarkup("a", "x<"); },
                                "Illegal character in the attribute value '<'."));
  EXPECT_TRUE(RaisesParserError([] { TIcXMLAttr("a", nullptr, "&;", TValueForm::Markup); }, kNotAssigned));
  EXPECT_TRUE(RaisesParserError([&] { root->appendText(std::make_unique<TIcXMLText>("&", &document)); },
                                kNotAssigned));
}

// Declaring "lt" as unparsed makes "&lt;" an error in both attributes and text. Declaring "gt" as
// external makes "&gt;" an error in an attribute, but text still gives ">".
TEST_F(ValueRulesTest, PredefinedNamesDeclaredUnparsedOrExternalAreCheckedAsDeclared) {
  reader.doctype->DeclareUnparsed("lt", "gif");
  reader.doctype->DeclareExternal("gt", "chapter.xml");
  EXPECT_TRUE(RaisesParserError([&] { reader.root->setAttributeMarkup("a", "&lt;"); },
                                "Reference to an unparsed entity is not allowed in the attribute value."));
  EXPECT_TRUE(RaisesParserError([&] { reader.root->setAttributeMarkup("a", "&gt;"); },
                                "Reference to an external entity is not allowed in the attribute value."));
  EXPECT_TRUE(RaisesParserError(
      [&] { reader.root->appendText(std::make_unique<TIcXMLText>("&lt;", &reader.document)); },
      "Reference to an unparsed entity is not allowed in the character data."));
  TIcXMLText* text = reader.root->appendText(std::make_unique<TIcXMLText>("&gt;", &reader.document));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->nodeValue(), ">");
}

// --- text rule, through appendText ---

class TextRuleTest : public ValueRulesTest, public ::testing::WithParamInterface<ValueCase> {};

// appendText runs the text rule and returns the stored node, or nullptr when nothing is stored.
TEST_P(TextRuleTest, StoresTheExpandedText) {
  TIcXMLText* text =
      reader.root->appendText(std::make_unique<TIcXMLText>(GetParam().input, &reader.document));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->nodeValue(), GetParam().expected);
}

// Unlike the attribute rule, the text rule keeps white space as given, an empty entity writes
// nothing, and unresolved character references stay as written.
INSTANTIATE_TEST_SUITE_P(Cases, TextRuleTest,
                         ::testing::Values(ValueCase{"WhiteSpaceKept", " a\t\r\nb  c ", " a\t\r\nb  c "},
                                           ValueCase{"Predefined", "a&lt;b&gt;", "a<b>"},
                                           ValueCase{"CharacterReference", "&#65;", "A"},
                                           ValueCase{"DeclaredEntity", "<&ent;>", "<1 2>"},
                                           ValueCase{"UndeclaredStays", "&nope;", "&nope;"},
                                           ValueCase{"EmptyEntityWritesNothing", "x&empty;", "x"},
                                           ValueCase{"UnresolvedCharacterReferenceStays", "&#; &#zz;",
                                                     "&#; &#zz;"}),
                         CaseName);

class TextErrorTest : public ValueRulesTest, public ::testing::WithParamInterface<ErrorCase> {};

// On error appendText must raise and add no text node to the root.
TEST_P(TextErrorTest, RaisesAndLeavesNoText) {
  const ErrorCase& c = GetParam();
  EXPECT_TRUE(RaisesParserError(
      [&] { reader.root->appendText(std::make_unique<TIcXMLText>(c.input, &reader.document)); }, c.message,
      c.line, c.line ? kSource : ""));
  EXPECT_FALSE(reader.root->hasText());
}

// The text rule reports reference syntax errors with the '&&' message and the reader's line. An
// unparsed entity is reported without a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextErrorTest,
    ::testing::Values(ErrorCase{"AmpersandAtTheEnd", "a &", "Illegal character in the text value '&&'.",
                                kLine},
                      ErrorCase{"NoSemicolon", "a &b", "Illegal character in the text value '&&'.", kLine},
                      ErrorCase{"EmptyName", "&;", "Illegal (empty) reference name.", kLine},
                      ErrorCase{"UnparsedEntity", "&pic;",
                                "Reference to an unparsed entity is not allowed in the character data.", 0}),
    ErrorName);

// Text that expands to white space only is not stored and appendText returns nullptr, whether the
// blank comes from "&#32;" or from "&blank;" between spaces. "&#33;" is not blank, so it is
// stored.
TEST_F(ValueRulesTest, TextThatBecomesBlankIsDropped) {
  EXPECT_EQ(reader.root->appendText(std::make_unique<TIcXMLText>("&#32;", &reader.document)), nullptr);
  EXPECT_EQ(reader.root->appendText(std::make_unique<TIcXMLText>(" &blank; ", &reader.document)), nullptr);
  EXPECT_FALSE(reader.root->hasText());
  EXPECT_NE(reader.root->appendText(std::make_unique<TIcXMLText>("&#33;", &reader.document)), nullptr);
  EXPECT_TRUE(reader.root->hasText());
}

// A replacement text holding markup is handed to parseEntity, and the children of the parsed
// "_root" are moved into the element after the text, now owned by the main document. The
// attributes of "_root" are not carried over. The text keeps only the characters around the
// reference, "ab".
TEST_F(ValueRulesTest, EntityWithMarkupIsImportedIntoTheParent) {
  reader.doctype->Declare("para", "<p>hi</p>");
  reader.parser.parseEntity = [](const std::string& text, TIcXMLDocument& document) {
    EXPECT_EQ(text, "<p>hi</p>");
    TIcXMLElement* root = document.setDocumentElement(std::make_unique<TIcXMLElement>("_root", &document));
    root->setAttribute("lost", "attributes are not imported");
    root->appendChild(std::make_unique<TIcXMLElement>("p", &document))
        ->appendText(std::make_unique<TIcXMLText>("hi", &document));
  };
  TIcXMLText* text = reader.root->appendText(std::make_unique<TIcXMLText>("a&para;b", &reader.document));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->nodeValue(), "ab");
  TIcXMLElement* p = reader.root->firstChildElement();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->nodeName(), "p");
  EXPECT_EQ(p->ownerDocument(), &reader.document);
  EXPECT_EQ(p->previousSibling(), text);  // appended behind the text
  EXPECT_EQ(p->firstChild()->nodeValue(), "hi");
  EXPECT_EQ(reader.root->getAttribute("lost"), "");
}

TEST_F(ValueRulesTest, MarkupEntityIsReadWithItsEscapesInPlace) {
  // Expanding "&lt;" before the markup is read would open a tag that was written as text.
  reader.doctype->Declare("para", "<p>1 &lt; 2 &amp; &nested;</p>");
  // "&lt;b&gt;" expands to "<b>", which holds markup, so it too is read as markup, but from its
  // text with the escapes still in place.
  reader.doctype->Declare("escaped", "&lt;b&gt;");
  std::vector<std::string> read;
  reader.parser.parseEntity = [&read](const std::string& text, TIcXMLDocument&) { read.push_back(text); };
  reader.root->appendText(std::make_unique<TIcXMLText>("&para;", &reader.document));
  reader.root->appendText(std::make_unique<TIcXMLText>("&escaped;", &reader.document));
  // In "para" only the declared "&nested;" was expanded before reading. "&lt;" and "&amp;" reached
  // the parser untouched.
  EXPECT_EQ(read, (std::vector<std::string>{"<p>1 &lt; 2 &amp; [1 2]</p>", "&lt;b&gt;"}));
}

// The hook always throws, and its error must reach the caller with the same message, line and
// source.
TEST_F(ValueRulesTest, MalformedMarkupInAnEntityRaisesTheEntityParsersError) {
  reader.doctype->Declare("para", "<p>hi");
  reader.doctype->Declare("gt", "a > b");  // only one of the two: plain text
  reader.parser.parseEntity = [](const std::string&, TIcXMLDocument&) {
    throw EIcXMLParserError("Unexpected end of file.", 1, "");
  };
  EXPECT_EQ(reader.root->appendText(std::make_unique<TIcXMLText>("&gt;", &reader.document))->nodeValue(),
            ">");  // the predefined name wins over the declaration
  EXPECT_TRUE(RaisesParserError(
      [&] { reader.root->appendText(std::make_unique<TIcXMLText>("&para;", &reader.document)); },
      "Unexpected end of file.", 1, ""));
}

// A text that is not in the tree has no element to receive parsed markup. NormalizeValue therefore
// leaves "&para;" as written and calls no parser.
TEST_F(ValueRulesTest, MarkupEntityInADetachedTextStaysAReference) {
  reader.doctype->Declare("para", "<p>hi</p>");
  TIcXMLText text("x&para;", &reader.document);
  text.NormalizeValue();
  EXPECT_EQ(text.nodeValue(), "x&para;");
  EXPECT_TRUE(reader.parser.parsedTexts.empty());
}

// --- the rules expand declared entities without reference objects ---

std::string Repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// What one way of expanding "&e;" gave: the text, or the error; and what it charged the document.
struct TExpansion {
  // The expanded text, empty when an error was raised.
  std::string value;
  // The error's message, empty when the expansion succeeded.
  std::string error;
  int errorLine = 0;
  // Growth of the document's expanded-byte total over one run.
  std::size_t charged = 0;
  bool operator==(const TExpansion&) const = default;
  friend void PrintTo(const TExpansion& e, std::ostream* os) {
    *os << "\"" << e.value << "\" error \"" << e.error << "\" line " << e.errorLine << " charged "
        << e.charged;
  }
};

struct ExpansionCase {
  const char* name;
  // The raw text set on "e" through setNodeValue.
  std::string value;  // the declared value of "e", as stored (no entity rule applied)
  friend void PrintTo(const ExpansionCase& c, std::ostream* os) { *os << c.name; }
};

class EntityExpansionTest : public ValueRulesTest, public ::testing::WithParamInterface<ExpansionCase> {
 protected:
  // "loop" refers to itself, "pe" is a parameter entity that a general reference may reach, and
  // "mega" holds 2^20 = 1048576 bytes. "e" gets the case's raw value last, after the base
  // fixture's entities exist.
  void SetUp() override {
    ValueRulesTest::SetUp();
    reader.doctype->Declare("loop", "&loop;");
    reader.doctype->Declare<TIcPEntityDecl>("pe", "p e");
    reader.doctype->Declare("mega", "x")->setNodeValue(std::string(std::size_t{1} << 20, 'm'));
    reader.doctype->Declare("e", "x")->setNodeValue(GetParam().value);
  }
  // Runs one expansion, keeping either its value or its parser error. AddExpandedBytes(0) reads
  // the document's running total without adding to it, so the difference between the two reads is
  // what this run charged.
  template <class Expand>
  TExpansion Run(Expand&& expand) {
    TExpansion result;
    const std::size_t before = reader.document.AddExpandedBytes(0);
    try {
      result.value = expand();
    } catch (const EIcXMLParserError& error) {
      result.error = error.Message();
      result.errorLine = error.Line();
    }
    result.charged = reader.document.AddExpandedBytes(0) - before;
    return result;
  }
  // The reference object's expansion, which the rules used to make for every reference.
  TExpansion ByReferenceObject(const std::string& before, const std::string& after,
                               bool emptyWritesReference) {
    // emptyWritesReference copies the attribute rule, which writes "&e;" back when the replacement
    // is empty.
    return Run([&] {
      TIcGEntityReference reference("e", &reader.document);
      reference.Resolve();
      if (emptyWritesReference && reference.nodeValue().empty()) return before + "&e;" + after;
      return before + reference.nodeValue() + after;
    });
  }
};

// Counts as markup only when both '<' and '>' occur. "a < b" alone stays plain text.
bool HoldsMarkup(const TExpansion& expansion) {
  return expansion.value.find('<') != std::string::npos && expansion.value.find('>') != std::string::npos;
}

TEST_P(EntityExpansionTest, TextAndAttributeRulesExpandAsTheReferenceObjectDoes) {
  // The text rule writes nothing for an empty entity, so it is compared against the expansion made
  // without emptyWritesReference.
  const TExpansion byObject = ByReferenceObject("a", "b", false);
  // Markup has nowhere to go from a detached text: the reference stays, its expansion charged.
  const TExpansion expectedText =
      HoldsMarkup(byObject) ? TExpansion{"a&e;b", "", 0, byObject.charged} : byObject;
  EXPECT_EQ(Run([&] {
              TIcXMLText text("a&e;b", &reader.document);
              text.NormalizeValue();
              return text.nodeValue();
            }),
            expectedText);
  // The attribute rule must match the reference object in value, error, error line and charge.
  EXPECT_EQ(Run([&] {
              reader.root->setAttributeMarkup("at", "a&e;b");
              return reader.root->getAttribute("at");
            }),
            ByReferenceObject("a", "b", true));
}

TEST_P(EntityExpansionTest, MarkupIsReadFromTheReferenceObjectsTextWithEscapesKept) {
  // Only cases whose plain expansion holds markup are read as markup. The rest are skipped.
  const TExpansion plain = ByReferenceObject("", "", false);
  if (!HoldsMarkup(plain)) GTEST_SKIP();
  // With the budget set to keep references for markup, the expansion keeps escapes such as "&lt;".
  // This is the text the text rule must hand to the parser.
  const TExpansion kept = Run([&] {
    TExpansionBudget budget(&reader.document);
    budget.SetKeepsReferencesForMarkup(true);
    TIcGEntityReference reference("e", &reader.document, &budget);
    reference.Resolve();
    return reference.nodeValue();
  });
  // The no-op hook imports nothing, so the text keeps only "a" and "b".
  reader.parser.parseEntity = [](const std::string&, TIcXMLDocument&) {};
  const TExpansion byRule = Run([&] {
    TIcXMLText* text = reader.root->appendText(std::make_unique<TIcXMLText>("a&e;b", &reader.document));
    return text ? text->nodeValue() : std::string("(dropped)");
  });
  EXPECT_EQ(reader.parser.parsedTexts, std::vector<std::string>{kept.value});
  // Both expansions are charged: the plain one that found the markup and the one that is read.
  EXPECT_EQ(byRule, (TExpansion{"ab", "", 0, plain.charged + kept.charged}));
}

// The cases cover empty and folded values, nested, undeclared and refused kinds, syntax errors and
// self-reference. In TooLarge, seventeen references to "mega" ask for 17 × 1048576 = 17825792
// bytes, so every path must agree on the error and the charge as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntityExpansionTest,
    ::testing::Values(ExpansionCase{"Plain", "Harbour Sons Press"}, ExpansionCase{"Empty", ""},
                      ExpansionCase{"WhiteSpaceFolded", " a\tb\r\nc\nd\re "},
                      ExpansionCase{"Predefined", "Harbour &amp; Sons Press"},
                      ExpansionCase{"PredefinedMarkup", "Harbour &amp; Sons &lt;1&gt;"},
                      ExpansionCase{"CharacterReferences", "&#65;&#x42;&#zz;&#;"},
                      ExpansionCase{"Nested", "<&nested;|&ent;|&ENT;>"},
                      ExpansionCase{"NestedEmpty", "[&empty;]"}, ExpansionCase{"LessThanAlone", "a < b"},
                      ExpansionCase{"Markup", "<p>1 &lt; 2 &amp; &nested;</p>"},
                      ExpansionCase{"Undeclared", "x&nope;y"}, ExpansionCase{"ExternalInside", "x&ext;y"},
                      ExpansionCase{"ParameterEntityInside", "x&pe;y"},
                      ExpansionCase{"UnparsedInside", "x&pic;y"}, ExpansionCase{"MalformedInside", "x&bad;y"},
                      ExpansionCase{"FinalAmpersand", "x&"}, ExpansionCase{"EmptyName", "x&;"},
                      ExpansionCase{"RefersToItself", "&loop;"},
                      ExpansionCase{"TooLarge", Repeat("&mega;", 17)}),
    [](const ::testing::TestParamInfo<ExpansionCase>& info) { return std::string(info.param.name); });

// --- comments, CDATA sections, processing instructions (base rule) ---

TEST_F(ValueRulesTest, CommentsAndCDataStoreTheirTextAsGiven) {
  // Comments and CDATA sections apply no rule: '<', '&', tabs and references stay exactly as
  // given.
  TIcXMLComment comment("a < b & c\t&amp;", &reader.document);
  EXPECT_EQ(comment.nodeValue(), "a < b & c\t&amp;");
  TIcXMLCData section("&ent; <x>", &reader.document);
  EXPECT_EQ(section.nodeValue(), "&ent; <x>");
}

// Processing-instruction data folds each CR, LF or tab to one space, with CR LF counted as one. It
// keeps '<' and references as written, and needs no document.
TEST_F(ValueRulesTest, ProcessingInstructionDataFoldsWhiteSpaceOnly) {
  EXPECT_EQ(TIcXMLPi("t", &reader.document, "a\r\nb\tc\nd\re").nodeValue(), "a b c d e");
  EXPECT_EQ(TIcXMLPi("t", &reader.document, "x &amp; <y> &ent;").nodeValue(), "x &amp; <y> &ent;");
  EXPECT_EQ(TIcXMLPi("t", nullptr, "href=\"a.css\"").nodeValue(), "href=\"a.css\"");
}

// Arbitrary values through every rule: each ends in a value or in EIcXMLParserError.
TEST_F(ValueRulesTest, ArbitraryValuesNeverBreakARule) {
  // "p" refers to itself and to a general entity, so repeated expansion and mixed signs get
  // exercised.
  reader.doctype->Declare<TIcPEntityDecl>("p", "%p;&ent;");
  reader.doctype->Declare("loop", "&loop;");
  // The alphabet mixes reference signs, names of declared entities, white space, an embedded NUL
  // and a high byte. sizeof minus one drops only the literal's closing NUL.
  static constexpr char kBytes[] = "&#;<>%x \t\r\nentpicextloop\0\xFF";
  constexpr std::string_view kAlphabet(kBytes, sizeof kBytes - 1);
  // A fixed seed makes all 3000 rounds repeat the same values on every run.
  unsigned state = 12345;
  auto next = [&state] { return state = state * 1103515245u + 12345u; };
  for (int round = 0; round < 3000; ++round) {
    std::string value;
    const unsigned length = next() % 24;
    // The shift discards the generator's low bits, which cycle with short periods, before a
    // character is picked. Lengths run from 0 to 23.
    for (unsigned i = 0; i < length; ++i) value += kAlphabet[(next() >> 8) % kAlphabet.size()];
    // Swallows only EIcXMLParserError, so any other exception escapes and fails the test.
    const auto survives = [&](auto&& operation) {
      try {
        operation();
      } catch (const EIcXMLParserError&) {
      }
    };
    survives([&] { reader.root->setAttributeMarkup("a", value); });
    survives([&] { reader.root->appendText(std::make_unique<TIcXMLText>(value, &reader.document)); });
    survives([&] { TIcXMLPi("t", &reader.document, value); });
    // Sets the value on a declaration that is not added to the doctype.
    survives([&] { TIcGEntityDecl("e", &reader.document).SetValue(value); });
    survives([&] {
      // Stores the value raw in "p" and then runs the parameter rule on it.
      reader.doctype->getEntityDecl("p")->setNodeValue(value);
      ResolveParameterEntity(&reader.document, "p");
    });
  }
}

}  // namespace
}  // namespace tessaro::xml
