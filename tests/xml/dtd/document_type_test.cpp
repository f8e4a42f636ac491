#include "xml/dtd/document_type.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/temp_folder.h"
#include "xml/dtd/dtd_fixture.h"

namespace tessaro::xml {
namespace {

using test::TDTDDocument;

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
  ASSERT_TRUE(dtd.doctype->AddAttListDecl(first));
  EXPECT_EQ(first, nullptr);

  auto second = ListOf(&dtd.document, "BOOK", {"KIND", "lang"});
  EXPECT_FALSE(dtd.doctype->AddAttListDecl(second));
  ASSERT_NE(second, nullptr);  // stays with the caller

  TIcAttListDecl* merged = dtd.doctype->getAttListDecl("book");
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->definitions().length(), 3);
  EXPECT_EQ(merged->getAttDef("kind")->defaultValue(), "kind-book");  // the first binds
  const TIcAttDef* lang = merged->getAttDef("lang");
  ASSERT_NE(lang, nullptr);
  EXPECT_NE(lang, second->getAttDef("lang"));
  EXPECT_EQ(lang->defaultValue(), "lang-BOOK");
  EXPECT_EQ(lang->defaultKind(), TDefaultKind::Fixed);
  EXPECT_EQ(lang->attributeType(), TAttrType::NMTOKEN);
  EXPECT_EQ(lang->values(), nullptr);  // a clone leaves the allowed values behind
  EXPECT_EQ(lang->parentNode(), merged);
  EXPECT_EQ(second->getAttDef("lang")->parentNode(), nullptr);
}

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
  EXPECT_EQ(DeclarationsOf(&dtd.document), dtd.doctype);
}

// --- the external subset ---

class DocumentTypeExternalTest : public ::testing::Test {
 protected:
  std::string WriteSubset(const std::string& text) { return folder.WriteFile("book.dtd", text); }
  tessaro::test::TempFolder folder;
  TDTDDocument dtd;
};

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

TEST_F(DocumentTypeExternalTest, MissingSubsetChangesNothing) {
  dtd.doctype->SetSystemId(folder / "absent.dtd");
  dtd.doctype->LoadExternal();
  EXPECT_EQ(dtd.doctype->declarations().firstNode(), nullptr);
}

}  // namespace
}  // namespace tessaro::xml
