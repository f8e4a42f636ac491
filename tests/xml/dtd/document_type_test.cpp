/*
 * Tests the document type node that holds a DTD's declarations. It covers merging attribute-list
 * declarations, name lookups and their letter-case rules, and loading the external subset named by
 * the system identifier. It also checks that entity lookups follow each change to the declaration
 * list. Declarations go in by reading DTD text through the shared fixture or by direct calls on
 * the declaration list. Results are read back through the getters and through the entity expansion
 * rules.
 */
#include "xml/dtd/document_type.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "support/temp_folder.h"
#include "xml/entities/value_rules.h"
#include "xml/messages.h"
#include "xml/dtd/dtd_fixture.h"

namespace tessaro::xml {
namespace {

using test::TDTDDocument;

// Builds an attribute list for element with one definition per name. Each is fixed and NMTOKEN,
// allows only v, and defaults to name-element, so id on book defaults to id-book. The default text
// later shows which list a definition came from.
std::unique_ptr<TIcAttListDecl> ListOf(TIcXMLDocument* document, const std::string& element,
                                       std::initializer_list<const char*> names) {
  auto list = std::make_unique<TIcAttListDecl>(element, document);
  for (const char* name : names) {
    auto definition = std::make_unique<TIcAttDef>(name, document, TDefaultKind::Fixed,
                                                  std::string(name) + "-" + element, TAttrType::NMTOKEN);
    definition->SetValues(std::make_unique<TIcEnumeration>(document))->AddValue("v");
    list->AddAttDef(definition);
  }
  return list;
}

TEST(DocumentTypeTest, SecondAttListMergesItsNewDefinitionsAsClones) {
  TDTDDocument dtd;
  auto first = ListOf(&dtd.document, "book", {"id", "kind"});
  // A first list for an element is taken whole: AddAttListDecl returns true and empties the
  // caller's pointer.
  ASSERT_TRUE(dtd.doctype->AddAttListDecl(first));
  EXPECT_EQ(first, nullptr);

  auto second = ListOf(&dtd.document, "BOOK", {"KIND", "lang"});
  // A second list for the same element, spelled in another case, is not taken. The call returns
  // false and the caller keeps it; only its new definitions are copied in.
  EXPECT_FALSE(dtd.doctype->AddAttListDecl(second));
  ASSERT_NE(second, nullptr);  // stays with the caller

  TIcAttListDecl* merged = dtd.doctype->getAttListDecl("book");
  ASSERT_NE(merged, nullptr);
  // book had id and kind. second brings KIND, a case variant of kind that is dropped, and lang,
  // which is added, so three in all.
  EXPECT_EQ(merged->definitions().length(), 3);
  EXPECT_EQ(merged->getAttDef("kind")->defaultValue(), "kind-book");  // the first binds
  const TIcAttDef* lang = merged->getAttDef("lang");
  ASSERT_NE(lang, nullptr);
  // lang is a copy, a different object from the one in second. The copy is parented to the merged
  // list while the original keeps a null parent.
  EXPECT_NE(lang, second->getAttDef("lang"));
  EXPECT_EQ(lang->defaultValue(), "lang-BOOK");
  EXPECT_EQ(lang->defaultKind(), TDefaultKind::Fixed);
  EXPECT_EQ(lang->attributeType(), TAttrType::NMTOKEN);
  EXPECT_EQ(lang->values(), nullptr);  // a clone leaves the allowed values behind
  EXPECT_EQ(lang->parentNode(), merged);
  EXPECT_EQ(second->getAttDef("lang")->parentNode(), nullptr);
}

// Element and attribute lookups ignore letter case, and of Chapter and chapter the first binds, so
// CHAPTER finds the ANY model. Notation names keep their case. An unknown attribute or element
// gives nullopt.
TEST(DocumentTypeTest, LookupsAndTheirLetterCase) {
  TDTDDocument dtd;
  dtd.Read(
      "<!ELEMENT Chapter ANY><!ELEMENT chapter EMPTY><!NOTATION GIF SYSTEM 'gif'>"
      "<!ATTLIST chapter n NMTOKEN #IMPLIED>");
  EXPECT_EQ(dtd.doctype->getElementDecl("CHAPTER")->contentModel()->kind(), TContentKind::Any);
  EXPECT_TRUE(dtd.doctype->HasNotation("GIF"));
  EXPECT_FALSE(dtd.doctype->HasNotation("gif"));
  EXPECT_EQ(dtd.doctype->DeclaredAttributeType("Chapter", "N"), TAttrType::NMTOKEN);
  EXPECT_EQ(dtd.doctype->DeclaredAttributeType("chapter", "m"), std::nullopt);
  EXPECT_EQ(dtd.doctype->DeclaredAttributeType("verse", "n"), std::nullopt);
  // DeclarationsOf on the document returns the same document type the fixture installed.
  EXPECT_EQ(DeclarationsOf(&dtd.document), dtd.doctype);
}

// --- entity lookups while the declarations change ---

// What the document's lookups and rules answer: the value of the entity declaration found for
// each of a few spellings (in brackets, "-" for none), the base rule of "&lt;&series;" and the CDATA
// attribute rule of "&lt;" ("!" and the message for an error).
std::string Answers(TDTDDocument& dtd) {
  std::string out;
  // Two spellings of series and two of the predefined lt, giving for example "[Atlas] [Atlas] - -
  // " when only series is declared.
  for (const char* name : {"series", "SERIES", "lt", "Lt"}) {
    const TIcCustomEntityDecl* found = dtd.doctype->getEntityDecl(name);
    out += found ? "[" + found->nodeValue() + "]" : "-";
    out += ' ';
  }
  // Runs one rule with a fresh expansion budget on the document. A parser error becomes "!" and
  // its message, so a failing rule still yields a comparable answer.
  const auto rule = [&](auto apply) {
    try {
      TExpansionBudget budget(&dtd.document);
      return apply(budget);
    } catch (const EIcXMLParserError& error) {
      return "!" + error.Message();
    }
  };
  // With series undeclared, the base rule leaves &series; as written but still replaces &lt;,
  // giving <&series;.
  out += rule([&](TExpansionBudget& budget) { return ApplyBaseRule(&dtd.document, "&lt;&series;", budget); });
  out += ' ';
  out += rule([&](TExpansionBudget& budget) {
    return ApplyAttributeRule(&dtd.document, "&lt;", TAttrType::CDATA, budget);
  });
  return out;
}

// Applies a fixed series of changes to one document. After each change the whole answer row is
// compared, so every lookup must reflect the change made just before it.
TEST(DocumentTypeTest, EntityLookupsFollowEveryChangeAtOnce) {
  TDTDDocument dtd;
  const std::string unparsed = "!" + std::string(MessageText(TXMLMessage::TextUnparsedReference));
  const std::string external = "!" + std::string(MessageText(TXMLMessage::AttributeExternalReference));
  // Raw pointers to declarations made in earlier steps, kept so later steps can rename, retype or
  // remove them.
  TIcGEntityDecl* front = nullptr;
  TIcGEntityDecl* picture = nullptr;
  struct TStep {
    const char* change;
    std::function<void()> apply;
    std::string answers;
  };
  const TStep steps[] = {
      {"nothing declared", [] {}, "- - - - <&series; <"},
      {"declared", [&] { dtd.Read("<!ENTITY series 'Atlas'>"); }, "[Atlas] [Atlas] - - <Atlas <"},
      {"redeclared in another case: the first binds", [&] { dtd.Read("<!ENTITY SERIES 'second'>"); },
       "[Atlas] [Atlas] - - <Atlas <"},
      {"inserted in front",
       [&] {
         // Series put before every other declaration wins the lookup for series in any case: list
         // order decides, not reading order.
         auto declaration = std::make_unique<TIcGEntityDecl>("Series", &dtd.document);
         declaration->setNodeValue("front");
         // insertBefore the first node moves ownership into the declaration list and returns a raw
         // pointer to the new front node.
         front = dtd.doctype->declarations().insertBefore(std::move(declaration),
                                                          dtd.doctype->declarations().firstNode());
       },
       "[front] [front] - - <front <"},
      {"the front one renamed", [&] { front->SetNodeName("other"); }, "[Atlas] [Atlas] - - <Atlas <"},
      {"the front one renamed back in a third case", [&] { front->SetNodeName("sERIES"); },
       "[front] [front] - - <front <"},
      {"the front one removed", [&] { dtd.doctype->declarations().RemoveChildNode(front); },
       "[Atlas] [Atlas] - - <Atlas <"},
      {"a predefined name declared unparsed",
       [&] {
         // Declaring LT unparsed replaces the predefined lt for both spellings, with an empty
         // value. Both rules then raise the unparsed-reference errors instead of expanding it.
         dtd.Read("<!NOTATION gif SYSTEM 'gif'><!ENTITY LT SYSTEM 'lt.gif' NDATA gif>");
         // The lowercase lookup finds LT because entity lookups ignore case; the cast assumes a
         // general entity declaration.
         picture = static_cast<TIcGEntityDecl*>(dtd.doctype->getEntityDecl("lt"));
       },
       "[Atlas] [Atlas] [] [] " + unparsed + " !" +
           std::string(MessageText(TXMLMessage::AttributeUnparsedReference))},
      {"that one made a parsed external entity", [&] { picture->SetUnparsed(false); },
       "[Atlas] [Atlas] [] [] <Atlas " + external},
      {"that one retyped", [&] { picture->setNodeType(NodeType::Comment); }, "[Atlas] [Atlas] - - <Atlas <"},
      {"that one typed back", [&] { picture->setNodeType(NodeType::EntityDecl); },
       "[Atlas] [Atlas] [] [] <Atlas " + external},
      {"all removed", [&] { dtd.doctype->declarations().Clear(); }, "- - - - <&series; <"},
      {"a predefined name declared internal", [&] { dtd.Read("<!ENTITY lt 'less'>"); },
       "- - [less] [less] <&series; <"},
  };
  // Steps run in order on shared state, so each expected row depends on every earlier change.
  for (const TStep& step : steps) {
    step.apply();
    EXPECT_EQ(Answers(dtd), step.answers) << step.change;
  }
}

// --- the external subset ---

class DocumentTypeExternalTest : public ::testing::Test {
 protected:
  std::string WriteSubset(const std::string& text) { return folder.WriteFile("book.dtd", text); }
  tessaro::test::TempFolder folder;
  TDTDDocument dtd;
};

// The file is written as book.dtd but named Book.DTD, and the subset is still found. Its opening
// xml declaration does not stop the reading.
TEST_F(DocumentTypeExternalTest, ReadsTheSubsetNamedInAnyLetterCase) {
  WriteSubset(
      "<?xml version='1.0' encoding='UTF-8'?>\n<!ENTITY who 'the reader'>\n"
      "<!ELEMENT book (#PCDATA)>");
  dtd.doctype->SetSystemId(folder / "Book.DTD");
  dtd.doctype->LoadExternal();
  EXPECT_EQ(dtd.doctype->getEntityDecl("who")->nodeValue(), "the reader");
  EXPECT_EQ(dtd.doctype->getElementDecl("book")->contentModel()->kind(), TContentKind::Mixed);
}

TEST_F(DocumentTypeExternalTest, ErrorNamesTheSubsetAndItsLine) {
  WriteSubset("<!ELEMENT book EMPTY>\n\n<!ATTLIST book id ID>");
  const std::string systemId = folder / "book.dtd";
  dtd.doctype->SetSystemId(systemId);
  try {
    dtd.doctype->LoadExternal();
    FAIL() << "no error";
  } catch (const EIcXMLParserError& error) {
    EXPECT_EQ(error.Message(), "Attribute defaults required or incorrect.");
    EXPECT_EQ(error.Line(), 3);
    EXPECT_EQ(error.FileName(), systemId);
  }
  EXPECT_NE(dtd.doctype->getElementDecl("book"), nullptr);
}

// A system identifier naming no file makes LoadExternal return without error, and the declaration
// list stays empty.
TEST_F(DocumentTypeExternalTest, MissingSubsetChangesNothing) {
  dtd.doctype->SetSystemId(folder / "absent.dtd");
  dtd.doctype->LoadExternal();
  EXPECT_EQ(dtd.doctype->declarations().firstNode(), nullptr);
}

}  // namespace
}  // namespace tessaro::xml
