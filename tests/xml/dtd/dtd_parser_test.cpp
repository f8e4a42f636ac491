/*
 * Drives the DTD parser over external and internal subsets and checks what it reports and builds.
 * Errors must carry an exact message, line and file name. The tests cover the entity,
 * attribute-list, element, notation, comment and instruction nodes it adds, and parameter-entity
 * expansion between and inside declarations. They also cover external entities read from temporary
 * files and where reading stops. External subsets go through the fixture's Read. Internal subsets
 * are read on an analyzer state saved from a test analyzer, handed to the parser and restored
 * afterwards to see where reading stopped.
 */
#include "xml/dtd/dtd_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"
#include "xml/dtd/content_model.h"
#include "xml/dom/dom_exception.h"
#include "xml/dtd/dtd_fixture.h"
#include "xml/lexer/lex_test_driver.h"

namespace tessaro::xml {
namespace {

using test::TDTDDocument;

// --- errors: exact message and line ---

struct ErrorCase {
  const char* name;
  std::string text;
  const char* message;
  // Line counted from 1 at the start of text.
  int line;
};

class DTDParserErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Every case is read under the source name rules.dtd, and the error must carry that name back with
// the message and line.
TEST_P(DTDParserErrorTest, RaisesAtTheLine) {
  const ErrorCase& c = GetParam();
  TDTDDocument dtd;
  try {
    dtd.Read(c.text, "rules.dtd");
    FAIL() << "no error";
  } catch (const EIcXMLParserError& error) {
    EXPECT_EQ(error.Message(), c.message);
    EXPECT_EQ(error.Line(), c.line);
    EXPECT_EQ(error.FileName(), "rules.dtd");
  }
}

// Messages are matched character for character, including the spelling and whether a closing full
// stop is present, which differs between kinds of error. Lines count the newlines before the
// offending token, so leading blank lines move them.
INSTANTIATE_TEST_SUITE_P(
    Cases, DTDParserErrorTest,
    ::testing::Values(
        ErrorCase{"SecondSeparatorDiffers", "<!ELEMENT a EMPTY>\n<!ELEMENT b (b|c,d)>",
                  "Illegal occurence of \",\"", 2},
        ErrorCase{"SeparatorOnALaterLine", "<!ELEMENT a (b,\n\nc|d)>", "Illegal occurence of \"|\"", 3},
        ErrorCase{"UnknownAttributeType", "<!ATTLIST a\n x STRING #IMPLIED>",
                  "Unknown attribute type: \"STRING\".", 2},
        ErrorCase{"DefaultMissing", "<!ATTLIST a x CDATA\n>", "Attribute defaults required or incorrect.", 2},
        ErrorCase{"FixedWithoutLiteral", "<!ATTLIST a x CDATA #FIXED>", "Illegal occurence of \">\"", 1},
        ErrorCase{"EntityWithoutValue", "<!ENTITY e >", "Illegal occurence of \">\".", 1},
        ErrorCase{"EntityWithUnknownKeyword", "<!ENTITY e LOCAL 'x'>", "Illegal occurence of \"LOCAL\".", 1},
        ErrorCase{"UndeclaredParameterEntity", "\n%missing;",
                  "Can't retrieve parameter entity value. Entity \"missing\" is not declared.", 2},
        // The value rules expand "%inner;" in a value; a "%" that only appears once the
        // replacement text is read is a reference the single secondary buffer can't take.
        ErrorCase{"ReferenceAppearingInAReplacementText",
                  "<!ENTITY % inner 'EMPTY'>\n<!ENTITY % outer '&#38;#37;inner;'>"
                  "\n<!ELEMENT a %outer;>",
                  "Parameter entity reference \"inner\" inside a parameter entity value is not "
                  "supported.",
                  3},
        ErrorCase{"ModelNameNotAKeyword", "<!ELEMENT a EMPTIED>", "Illegal occurence of \"EMPTIED\"", 1},
        ErrorCase{"ModelUnfinished", "<!ELEMENT a (b,c", "Unexpected end of file.", 1},
        ErrorCase{"NotationWithoutIdentifier", "<!NOTATION gif 'x'>", "Illegal occurence of \"x\".", 1},
        ErrorCase{"EnumerationUnclosed", "<!ATTLIST a x (one|two #IMPLIED>",
                  "Illegal occurence of \"#IMPLIED\"", 1},
        ErrorCase{"EntityValueEndingInAmpersand", "<!ENTITY ok 'x'>\n<!ENTITY e 'a&'>\n",
                  "Illegal character in the entity value '&&' or '%'.", 2},
        ErrorCase{"EntityValueWithEmptyReference", "\n\n<!ENTITY e 'a& ;'>",
                  "Illegal (empty) reference name.", 3},
        ErrorCase{"GroupsTooDeep", "<!ELEMENT a " + std::string(250, '(') + ">",
                  "Content model groups are nested too deeply.", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the other errors, a repeated name in a mixed model arrives as the DOM exception type
// rather than EIcXMLParserError.
TEST(DTDParserTest, RepeatedNameInAMixedModelIsADOMError) {
  TDTDDocument dtd;
  try {
    dtd.Read("<!ELEMENT a (#PCDATA|b|b)*>");
    FAIL() << "no error";
  } catch (const EIcDOMException& error) {
    EXPECT_EQ(error.Code(), DOMCode::DUPLICATE_MIXED_NAME);
    EXPECT_EQ(error.Message(), "Duplicate typesdeclaration is not allowed in mixed content.");
  }
}

// Each declaration is added as it is finished, so an error in the third leaves the first two in
// place. The attribute list for a is present even though its definition failed.
TEST(DTDParserTest, DeclarationsBeforeAnErrorStay) {
  TDTDDocument dtd;
  EXPECT_THROW(dtd.Read("<!ELEMENT a EMPTY><!ENTITY e 'x'><!ATTLIST a x BAD #IMPLIED>"), EIcXMLParserError);
  EXPECT_NE(dtd.doctype->getElementDecl("a"), nullptr);
  EXPECT_NE(dtd.doctype->getEntityDecl("e"), nullptr);
  ASSERT_NE(dtd.doctype->getAttListDecl("a"), nullptr);
}

// --- declarations read ---

TEST(DTDParserTest, GeneralAndParameterEntityShareOneName) {
  TDTDDocument dtd;
  dtd.Read("<!ENTITY same 'general'>\n<!ENTITY % same 'parameter'>");
  auto* entity = dtd.doctype->getEntityDecl("same");
  ASSERT_NE(dynamic_cast<TIcGEntityDecl*>(entity), nullptr);
  EXPECT_EQ(entity->nodeValue(), "general");
  EXPECT_EQ(dtd.doctype->declarations().length(), 1);
}

// e is declared, then E as unparsed external, then e again. Lookups ignore case, so the first
// binds and the other two are read to their end and dropped, as the later declaration of after
// shows.
TEST(DTDParserTest, FirstEntityValueBindsAndTheSecondIsReadWhole) {
  TDTDDocument dtd;
  dtd.Read(
      "<!ENTITY e 'x'><!ENTITY E SYSTEM 'gone.ent' NDATA gif><!ENTITY e 'y'>"
      "<!ELEMENT after EMPTY>");
  auto* entity = dynamic_cast<TIcGEntityDecl*>(dtd.doctype->getEntityDecl("e"));
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->nodeValue(), "x");
  EXPECT_TRUE(entity->IsInternal());
  EXPECT_FALSE(entity->IsUnparsed());
  EXPECT_TRUE(entity->systemId().empty());
  EXPECT_NE(dtd.doctype->getElementDecl("after"), nullptr);
  // A dropped external declaration marks nothing: the document is still undeclared standalone.
  EXPECT_EQ(dtd.document.getAttribute("standalone"), "");
}

// Both lists merge under book. kind keeps the first definition, with its enumeration of two values
// and its default, and id comes from the second list. DeclaredAttributeType then answers for Book
// and ID in any case.
TEST(DTDParserTest, TwoAttListsMergeAndTheFirstDefinitionBinds) {
  TDTDDocument dtd;
  dtd.Read(
      "<!ATTLIST book kind (novel|poem) 'novel'>\n"
      "<!ATTLIST BOOK kind (a|b|c) #REQUIRED id ID #IMPLIED>");
  TIcAttListDecl* list = dtd.doctype->getAttListDecl("book");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->definitions().length(), 2);
  TIcAttDef* kind = list->getAttDef("kind");
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->attributeType(), TAttrType::Enumeration);
  EXPECT_EQ(kind->defaultKind(), TDefaultKind::Default);
  EXPECT_EQ(kind->defaultValue(), "novel");
  ASSERT_NE(kind->values(), nullptr);
  EXPECT_EQ(kind->values()->values().length(), 2);
  EXPECT_FALSE(kind->values()->Contains("c"));
  EXPECT_EQ(kind->parentNode(), list);
  EXPECT_EQ(dtd.doctype->DeclaredAttributeType("Book", "ID"), TAttrType::ID);
}

struct AttributeCase {
  const char* name;
  const char* definition;
  TAttrType type;
  TDefaultKind kind;
  const char* defaultValue;
  const char* values;  // joined with "|"
};

class DTDAttributeTest : public ::testing::TestWithParam<AttributeCase> {};

// A parameter entity holding NMTOKENS is declared first for the case that uses %type;. Allowed
// values, if any, are joined with | in list order for the comparison.
TEST_P(DTDAttributeTest, DefinitionIsBuilt) {
  const AttributeCase& c = GetParam();
  TDTDDocument dtd;
  dtd.Read(std::string("<!ENTITY % type 'NMTOKENS'>\n<!ATTLIST a x ") + c.definition + ">");
  const TIcAttListDecl* list = dtd.doctype->getAttListDecl("a");
  ASSERT_NE(list, nullptr);
  const TIcAttDef* definition = list->getAttDef("x");
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->attributeType(), c.type);
  EXPECT_EQ(definition->defaultKind(), c.kind);
  EXPECT_EQ(definition->defaultValue(), c.defaultValue);
  std::string values;
  if (definition->values()) {
    for (const TIcXMLNode* v = definition->values()->values().firstNode(); v; v = v->nextSibling())
      values += (values.empty() ? "" : "|") + v->nodeName();
  }
  EXPECT_EQ(values, c.values);
}

// Keywords match in any case, #FIXED keeps its literal with inner and outer spaces as written, and
// enumeration tokens lose the spaces around them, so " 3rd " is read as 3rd.
INSTANTIATE_TEST_SUITE_P(
    Cases, DTDAttributeTest,
    ::testing::Values(
        AttributeCase{"LowerCaseCdata", "cdata #IMPLIED", TAttrType::CDATA, TDefaultKind::Implied, "", ""},
        AttributeCase{"IdRequired", "Id #REQUIRED", TAttrType::ID, TDefaultKind::Required, "", ""},
        AttributeCase{"FixedKeepsItsLiteral", "CDATA #FIXED ' a  b '", TAttrType::CDATA, TDefaultKind::Fixed,
                      " a  b ", ""},
        AttributeCase{"TypeFromAParameterEntity", "%type; 'x y'", TAttrType::NMTOKENS, TDefaultKind::Default,
                      "x y", ""},
        AttributeCase{"EnumerationOfNameTokens", "(1st|second| 3rd ) '1st'", TAttrType::Enumeration,
                      TDefaultKind::Default, "1st", "1st|second|3rd"},
        AttributeCase{"NotationNames", "NOTATION (gif|png) #IMPLIED", TAttrType::NOTATION,
                      TDefaultKind::Implied, "", "gif|png"},
        AttributeCase{"Entities", "ENTITIES #IMPLIED", TAttrType::ENTITIES, TDefaultKind::Implied, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A parameter entity between declarations is read as declarations, and one inside a declaration as
// part of it. d, declared after both, shows reading went on.
TEST(DTDParserTest, ParameterEntitiesBetweenAndInsideDeclarations) {
  TDTDDocument dtd;
  dtd.Read(
      "<!ENTITY % decls '<!ELEMENT a EMPTY><!ELEMENT b ANY>'>\n"
      "<!ENTITY % model '(a, b)'>\n"
      "%decls;\n"
      "<!ELEMENT c %model;>\n"
      "<!ELEMENT d ANY>");
  ASSERT_NE(dtd.doctype->getElementDecl("a"), nullptr);
  EXPECT_EQ(dtd.doctype->getElementDecl("b")->contentModel()->kind(), TContentKind::Any);
  const TIcContentModel* model = dtd.doctype->getElementDecl("c")->contentModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->kind(), TContentKind::Children);
  EXPECT_EQ(model->particles().length(), 2);
  EXPECT_NE(dtd.doctype->getElementDecl("d"), nullptr);
}

// outer's value holds %inner;, which the value rules expand. The model reads as (a, b?), and its
// last particle is an optional b.
TEST(DTDParserTest, ReferenceInsideAValueIsExpandedByTheValueRules) {
  TDTDDocument dtd;
  dtd.Read("<!ENTITY % inner 'b?'>\n<!ENTITY % outer '(a, %inner;)'>\n<!ELEMENT c %outer;>");
  const TIcContentModel* model = dtd.doctype->getElementDecl("c")->contentModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->particles().lastNode()->nodeName(), "b");
  EXPECT_EQ(static_cast<const TIcContentModel*>(model->particles().lastNode())->occurrence(),
            Occurrence::Optional);
}

// The notation has only a public identifier, so its systemId is empty. The unparsed entity keeps
// its notation name though ndata was written in lower case. After these external declarations the
// standalone attribute reads no.
TEST(DTDParserTest, UnparsedEntityNotationAndStandaloneSideEffect) {
  TDTDDocument dtd;
  dtd.Read(
      "<!NOTATION gif PUBLIC '-//Pictures//GIF'>\n"
      "<!ENTITY cover SYSTEM 'cover.gif' ndata gif>\n"
      "<!ENTITY % pub PUBLIC '-//Tessaro//Names' 'names.ent'>");
  const TIcNotation* notation = dtd.doctype->getNotation("gif");
  ASSERT_NE(notation, nullptr);
  EXPECT_EQ(notation->publicId(), "-//Pictures//GIF");
  EXPECT_TRUE(notation->systemId().empty());
  auto* cover = dynamic_cast<TIcGEntityDecl*>(dtd.doctype->getEntityDecl("cover"));
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(cover->IsUnparsed());
  EXPECT_FALSE(cover->IsInternal());
  EXPECT_EQ(cover->notationName(), "gif");
  EXPECT_EQ(cover->systemId(), "cover.gif");
  auto* pub = dtd.doctype->getEntityDecl("pub");
  ASSERT_NE(dynamic_cast<TIcPEntityDecl*>(pub), nullptr);
  EXPECT_EQ(pub->publicId(), "-//Tessaro//Names");
  EXPECT_EQ(dtd.document.getAttribute("standalone"), "no");
}

// A standalone flag set before reading survives an external entity declaration.
TEST(DTDParserTest, DeclaredStandaloneIsKeptForValidationToJudge) {
  TDTDDocument dtd;
  dtd.document.setStandalone(true);
  dtd.Read("<!ENTITY cover SYSTEM 'cover.gif' NDATA gif>");
  EXPECT_TRUE(dtd.document.standalone());
}

// The file on disk is chapter.ent while the declaration names CHAPTER.ENT. The entity's value is
// the file's text as it stands, markup included.
TEST(DTDParserTest, ExternalEntityReadWithItsSystemIdentifierLowerCased) {
  tessaro::test::TempFolder folder;
  folder.WriteFile("chapter.ent", "Chapter <b>one</b>");
  TDTDDocument dtd;
  dtd.Read("<!ENTITY ch SYSTEM '" + (folder / "CHAPTER.ENT") + "'>");
  const TIcCustomEntityDecl* entity = dtd.doctype->getEntityDecl("ch");
  ASSERT_NE(entity, nullptr);
  EXPECT_FALSE(entity->IsInternal());
  EXPECT_EQ(entity->nodeValue(), "Chapter <b>one</b>");
}

// The module opens with an xml declaration, which adds no declaration of its own, and reading
// continues in the subset after the reference.
TEST(DTDParserTest, ExternalParameterEntityOpeningWithATextDeclaration) {
  tessaro::test::TempFolder folder;
  folder.WriteFile("names.mod", "<?xml version='1.0' encoding='UTF-8'?>\n<!ELEMENT name ANY>");
  TDTDDocument dtd;
  dtd.Read("<!ENTITY % names SYSTEM '" + (folder / "names.mod") + "'>\n%names;\n<!ELEMENT b ANY>");
  EXPECT_NE(dtd.doctype->getElementDecl("name"), nullptr);
  EXPECT_NE(dtd.doctype->getElementDecl("b"), nullptr);

  // The declaration is read as a text declaration: a standalone one is refused, and an internal
  // entity has none.
  folder.WriteFile("alone.mod", "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>");
  TDTDDocument alone;
  // A standalone part in the module's opening declaration makes the reading throw.
  EXPECT_THROW(alone.Read("<!ENTITY % m SYSTEM '" + (folder / "alone.mod") + "'>\n%m;"), EIcXMLParserError);
  TDTDDocument internal;
  // In an internal entity the same text counts as no text declaration. Read returns normally, yet
  // c is not declared.
  internal.Read("<!ENTITY % m \"<?xml version='1.0' encoding='UTF-8'?>\">\n%m;<!ELEMENT c ANY>");
  EXPECT_EQ(internal.doctype->getElementDecl("c"), nullptr);
}

// The subset's own xml declaration adds no node, while the comment and the instruction become
// nodes in order with their text kept. The assert checks there are exactly three nodes before
// walking them.
TEST(DTDParserTest, CommentsAndInstructionsJoinTheDeclarations) {
  TDTDDocument dtd;
  dtd.Read(
      "<?xml version='1.0' encoding='UTF-8'?>\n<!-- books -->\n<?note keep this?>\n"
      "<!ELEMENT book EMPTY>");
  const TIcNodeList& list = dtd.doctype->declarations();
  ASSERT_EQ(list.lastNode()->previousSibling()->previousSibling(), list.firstNode());
  EXPECT_EQ(list.firstNode()->nodeType(), NodeType::Comment);
  EXPECT_EQ(list.firstNode()->nodeValue(), " books ");
  EXPECT_EQ(list.firstNode()->nextSibling()->nodeType(), NodeType::ProcessingInstruction);
  EXPECT_EQ(list.firstNode()->nextSibling()->nodeValue(), "keep this");
  EXPECT_EQ(list.lastNode()->nodeType(), NodeType::ElementDecl);
}

// Reading stops without error at the first conditional section, so neither b inside it nor c after
// it is declared.
TEST(DTDParserTest, ExternalSubsetStopsQuietlyAtAConditionalSection) {
  TDTDDocument dtd;
  dtd.Read("<!ELEMENT a EMPTY>\n<![INCLUDE[<!ELEMENT b EMPTY>]]>\n<!ELEMENT c EMPTY>");
  EXPECT_NE(dtd.doctype->getElementDecl("a"), nullptr);
  EXPECT_EQ(dtd.doctype->getElementDecl("b"), nullptr);
  EXPECT_EQ(dtd.doctype->getElementDecl("c"), nullptr);
}

// --- the internal subset, read on a position lent by another analyzer ---

struct InternalCase {
  const char* name;
  const char* subset;  // read after "["
  const char* stopsAt;
  int line;
};

class DTDInternalSubsetTest : public ::testing::TestWithParam<InternalCase> {};

// The lender reads its first token, saves its state and lends it. After ParseInternalSubset the
// state is restored into the lender, so its current token and line show where the parser stopped.
TEST_P(DTDInternalSubsetTest, StopsAtTheFirstTokenThatStartsNoDeclaration) {
  const InternalCase& c = GetParam();
  TDTDDocument dtd;
  test::TTestAnalyzer lender(c.subset, test::TScanner::DTD);
  lender.NextToken();
  TAnalyzerState state;
  lender.SaveState(state);
  TDTDParser parser;
  parser.ParseInternalSubset(state, dtd.document);
  lender.RestoreState(state);
  EXPECT_EQ(lender.Token().Text, c.stopsAt);
  EXPECT_EQ(lender.Line(), c.line);
  EXPECT_NE(dtd.doctype->getElementDecl("a"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, DTDInternalSubsetTest,
                         ::testing::Values(InternalCase{"ClosingBracket", "<!ELEMENT a EMPTY>\n]>", "]", 2},
                                           InternalCase{"AfterAReferenceAtTheEnd",
                                                        "<!ENTITY % a '<!ELEMENT a (#PCDATA)>'>\n%a;\n\n]>",
                                                        "]", 4},
                                           InternalCase{"ConditionalSectionLeftToTheCaller",
                                                        "<!ELEMENT a ANY>\n<![IGNORE[ ]]>", "<![", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DTDInternalSubsetTest, ErrorLeavesTheLentPositionWithTheCaller) {
  TDTDDocument dtd;
  test::TTestAnalyzer lender("<!ELEMENT a EMPTY>\n<!ELEMENT b (c|d,e)>]>", test::TScanner::DTD);
  lender.NextToken();
  TAnalyzerState state;
  lender.SaveState(state);
  TDTDParser parser;
  try {
    parser.ParseInternalSubset(state, dtd.document);
    FAIL() << "no error";
  } catch (const EIcXMLParserError& error) {
    EXPECT_EQ(error.Message(), "Illegal occurence of \",\"");
    EXPECT_EQ(error.Line(), 2);
  }
  EXPECT_EQ(state.LineNumber, 2);
  EXPECT_EQ(state.CurrentToken.Text, ",");
}

}  // namespace
}  // namespace tessaro::xml
