// Reference objects: their kinds, the resolution of each kind, and the parameter rule.
#include "xml/entities/reference.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "xml/fake_reader.h"

namespace tessaro::xml {
namespace {

using test::RaisesParserError;
using test::TReaderFixture;

// Fixture whose doctype declares one entity of each kind: the internal general "Foo", the
// parameter entity "pe", the external parsed "chapter" and the unparsed "pic". The cases below
// look these up under other letter cases ("foo", "PE"), so they show that declared names are
// matched ignoring case.
class ReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reader.doctype->Declare("Foo", "foo text");
    reader.doctype->Declare<TIcPEntityDecl>("pe", "(a|b)");
    reader.doctype->DeclareExternal("chapter", "chapter.xml");
    reader.doctype->DeclareUnparsed("pic", "gif");
  }
  // Supplies the document, its doctype and the fake parser that the tests below use.
  TReaderFixture reader;
};

// One row of the kind table. PrintTo prints only the label, so a failing row is reported by that
// label and not by its fields.
struct KindCase {
  const char* name;
  std::string reference;
  TReferenceKind kind;
  friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }
};

class ReferenceKindTest : public ReferenceTest, public ::testing::WithParamInterface<KindCase> {};

// A reference's kind comes from its name and the doctype alone. The free function and both
// reference classes must agree on it.
TEST_P(ReferenceKindTest, IsFixedByTheNameAlone) {
  EXPECT_EQ(ReferenceKindOf(GetParam().reference, &reader.document), GetParam().kind);
  // The same whether written with "&" or "%".
  EXPECT_EQ(TIcGEntityReference(GetParam().reference, &reader.document).kind(), GetParam().kind);
  EXPECT_EQ(TIcPEntityReference(GetParam().reference, &reader.document).kind(), GetParam().kind);
}

// "#Foo" stays a character reference although "Foo" is declared, because a leading '#' decides
// before any lookup. "amp" is Undeclared because only doctype declarations count here, not the
// predefined names.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceKindTest,
    ::testing::Values(KindCase{"Character", "#65", TReferenceKind::CharacterReference},
                      KindCase{"CharacterEvenIfDeclared", "#Foo", TReferenceKind::CharacterReference},
                      KindCase{"Parameter", "PE", TReferenceKind::ParameterEntity},
                      KindCase{"InternalGeneral", "foo", TReferenceKind::InternalGeneralEntity},
                      KindCase{"ExternalParsed", "chapter", TReferenceKind::ExternalParsedEntity},
                      KindCase{"Unparsed", "pic", TReferenceKind::UnparsedEntity},
                      KindCase{"Undeclared", "nope", TReferenceKind::Undeclared},
                      KindCase{"PredefinedIsUndeclared", "amp", TReferenceKind::Undeclared}),
    [](const auto& info) { return std::string(info.param.name); });

// With a document that has no doctype, or with no document at all, every name is Undeclared. A '#'
// name is still a character reference, since it needs no lookup.
TEST(ReferenceKindWithoutDoctypeTest, EverythingButCharactersIsUndeclared) {
  TIcXMLDocument document;
  EXPECT_EQ(ReferenceKindOf("foo", &document), TReferenceKind::Undeclared);
  EXPECT_EQ(ReferenceKindOf("foo", nullptr), TReferenceKind::Undeclared);
  EXPECT_EQ(ReferenceKindOf("#x41", nullptr), TReferenceKind::CharacterReference);
}

// resolves is what Resolve() must return, and value is the nodeValue expected after it.
struct ResolveCase {
  const char* name;
  std::string reference;
  bool resolves;
  std::string value;
  friend void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.name; }
};

class CharReferenceTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(CharReferenceTest, Resolves) {
  // A character reference is built with no document, because resolving it needs no declarations.
  TIcCharReference reference(GetParam().reference, nullptr);
  EXPECT_EQ(reference.Resolve(), GetParam().resolves);
  EXPECT_EQ(reference.nodeValue(), GetParam().value);
  EXPECT_EQ(reference.nodeName(), GetParam().reference);  // kept for writing it back
}

// Only the low eight bits of the code are kept. 8364 is 0x20AC, which gives 0xAC, and -191 + 256
// gives 65, which is "A". "#XfF" shows that an upper-case mark and mixed-case digits are accepted:
// 0xFF is 255. 4294967361 is 2^32 + 65, so it would wrap to "A", but a value past 32 bits fails
// instead. A '#' alone, a lone sign, non-digits and trailing letters all fail and leave the value
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharReferenceTest,
    ::testing::Values(ResolveCase{"Decimal", "#65", true, "A"}, ResolveCase{"HexLower", "#x41", true, "A"},
                      ResolveCase{"HexUpperMarkAndDigits", "#XfF", true, "\xFF"},
                      ResolveCase{"LowEightBits", "#8364", true, "\xAC"},
                      ResolveCase{"HexWithoutDigitsIsZero", "#x", true, std::string(1, '\0')},
                      ResolveCase{"HexIsNotChecked", "#xG", true, std::string(1, '\x17')},
                      ResolveCase{"Signed", "#-191", true, "A"}, ResolveCase{"NoDigits", "#", false, ""},
                      ResolveCase{"NotDecimal", "#zz", false, ""},
                      ResolveCase{"TrailingGarbage", "#65a", false, ""},
                      ResolveCase{"BeyondThirtyTwoBits", "#4294967361", false, ""},
                      ResolveCase{"SignAlone", "#-", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A general reference resolves the predefined names without a document, but only in their exact
// case. A declared name is found ignoring case, and parameter entities are reachable from '&' as
// well.
TEST_F(ReferenceTest, GeneralReferenceResolvesPredefinedAndDeclaredNames) {
  TIcGEntityReference amp("amp", nullptr);
  EXPECT_TRUE(amp.Resolve());
  EXPECT_EQ(amp.nodeValue(), "&");  // not normalised again
  TIcGEntityReference upper("AMP", nullptr);
  EXPECT_FALSE(upper.Resolve());
  EXPECT_EQ(upper.nodeValue(), "");
  TIcGEntityReference foo("foo", &reader.document);
  EXPECT_TRUE(foo.Resolve());
  EXPECT_EQ(foo.nodeValue(), "foo text");
  TIcGEntityReference pe("pe", &reader.document);  // one namespace: parameter entities too
  EXPECT_TRUE(pe.Resolve());
  EXPECT_EQ(pe.nodeValue(), "(a|b)");
}

// setNodeValue stores the replacement text raw. Resolving then applies the base rule: "\r\n"
// becomes one space and "\t" one space, and "&Foo;" expands, which gives "a b c foo text".
TEST_F(ReferenceTest, ReplacementTextIsNormalisedByTheBaseRule) {
  TIcGEntityDecl* list = reader.doctype->Declare("list", "x");
  list->setNodeValue("a\r\nb\tc &Foo;");
  TIcGEntityReference reference("list", &reader.document);
  EXPECT_TRUE(reference.Resolve());
  EXPECT_EQ(reference.nodeValue(), "a b c foo text");
}

// A parameter reference sees only declarations, so the predefined "amp" fails.
// ResolveParameterEntity returns nullopt both for an undeclared name and for a null document.
TEST_F(ReferenceTest, ParameterReferenceResolvesDeclaredNamesOnly) {
  TIcPEntityReference pe("PE", &reader.document);
  EXPECT_TRUE(pe.Resolve());
  EXPECT_EQ(pe.nodeValue(), "(a|b)");
  TIcPEntityReference amp("amp", &reader.document);
  EXPECT_FALSE(amp.Resolve());
  EXPECT_EQ(ResolveParameterEntity(&reader.document, "pe"), "(a|b)");
  EXPECT_EQ(ResolveParameterEntity(&reader.document, "missing"), std::nullopt);
  EXPECT_EQ(ResolveParameterEntity(nullptr, "pe"), std::nullopt);
}

// value is stored as the parameter entity's raw text, and expected is what the parameter rule
// expands it to.
struct RuleCase {
  const char* name;
  std::string value;
  std::string expected;
  friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
};

class ParameterRuleTest : public ReferenceTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ParameterRuleTest, ExpandsTheReplacementText) {
  // Declare gives "p" a placeholder value, and setNodeValue then stores the case's text as
  // written, so the only expansion seen is the one ResolveParameterEntity does.
  reader.doctype->Declare<TIcPEntityDecl>("p", "x")->setNodeValue(GetParam().value);
  EXPECT_EQ(ResolveParameterEntity(&reader.document, "p"), GetParam().expected);
}

// Each white-space character becomes one space and a CR LF pair becomes one, but runs are not
// collapsed: "a\t\r\nb  c\nd" gives "a  b  c d". Parameter entities, character references and
// predefined entities expand. General entities are left as references, and one written with '%'
// comes out with '&'. Undeclared names keep the sign they were written with.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterRuleTest,
    ::testing::Values(RuleCase{"WhiteSpace", "a\t\r\nb  c\nd", "a  b  c d"},
                      RuleCase{"NestedParameterEntity", "(%pe;)", "((a|b))"},
                      RuleCase{"CharacterReference", "&#65;", "A"}, RuleCase{"PredefinedEntity", "&lt;", "<"},
                      RuleCase{"GeneralEntityStays", "&foo;", "&foo;"},
                      RuleCase{"GeneralEntityWithPercentStaysWithAmpersand", "%foo;", "&foo;"},
                      RuleCase{"ExternalGeneralEntityStays", "&chapter;", "&chapter;"},
                      RuleCase{"UndeclaredStaysAsWritten", "%nope; &nope;", "%nope; &nope;"}),
    [](const auto& info) { return std::string(info.param.name); });

// line is the line the error must carry. A line of 0 means the error must carry neither a line nor
// a source.
struct RuleErrorCase {
  const char* name;
  std::string value;
  std::string message;
  int line;
  friend void PrintTo(const RuleErrorCase& c, std::ostream* os) { *os << c.name; }
};

class ParameterRuleErrorTest : public ReferenceTest, public ::testing::WithParamInterface<RuleErrorCase> {};

TEST_P(ParameterRuleErrorTest, Raises) {
  reader.doctype->Declare<TIcPEntityDecl>("p", "x")->setNodeValue(GetParam().value);
  // A nonzero line is checked together with the fake reader's source name "book.xml". A zero line
  // is checked with an empty source.
  EXPECT_TRUE(RaisesParserError([&] { ResolveParameterEntity(&reader.document, "p"); }, GetParam().message,
                                GetParam().line, GetParam().line ? "book.xml" : ""));
}

// Only the empty-name error carries the reader's line. A missing ';', a final '%' and a reference
// to an unparsed entity are reported with no line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterRuleErrorTest,
    ::testing::Values(
        RuleErrorCase{"PercentAtTheEnd", "a %", "Illegal character in the the entity value '&&' or '%'.", 0},
        RuleErrorCase{"NoSemicolon", "a &b", "Illegal character in the the entity value '&&' or '%'.", 0},
        RuleErrorCase{"EmptyName", "%;", "Illegal (empty) reference name.", 7},
        RuleErrorCase{"Unparsed", "%pic;",
                      "Reference to an unparsed entity is not allowed in the entity value.", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The parseEntity hook counts its calls and builds a document whose root is "_root". Resolve must
// succeed before ParseAsDocument, which then replaces the caller's document holding "earlier" with
// the one parsed from the replacement text. parsedTexts shows the fake parser was handed exactly
// "<p/>" once.
TEST_F(ReferenceTest, ParseAsDocumentReplacesTheEarlierDocument) {
  reader.doctype->Declare("para", "<p/>");
  int parses = 0;
  reader.parser.parseEntity = [&parses](const std::string&, TIcXMLDocument& document) {
    ++parses;
    document.setDocumentElement(std::make_unique<TIcXMLElement>("_root", &document));
  };
  TIcGEntityReference reference("para", &reader.document);
  ASSERT_TRUE(reference.Resolve());
  std::unique_ptr<TIcXMLDocument> document = std::make_unique<TIcXMLDocument>();
  document->setDocumentElement(std::make_unique<TIcXMLElement>("earlier", document.get()));
  reference.ParseAsDocument(document);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->documentElement()->nodeName(), "_root");
  EXPECT_EQ(reader.parser.parsedTexts, std::vector<std::string>{"<p/>"});
  EXPECT_EQ(parses, 1);
}

// With no parser assigned to the document, ParseAsDocument raises the not-assigned error and does
// not parse.
TEST(ParseAsDocumentWithoutParserTest, RaisesTheNotAssignedError) {
  TIcXMLDocument document;
  TIcGEntityReference reference("x", &document);
  std::unique_ptr<TIcXMLDocument> parsed;
  EXPECT_TRUE(RaisesParserError(
      [&] { reference.ParseAsDocument(parsed); },
      "XMLParser component not assigned to XMLDocument. Use TIcXMLDocument.AssignParser method"));
}

}  // namespace
}  // namespace tessaro::xml
