// Entity declarations: the entity rule of literal values, the refusal of external values, one
// namespace for both kinds, loading external text, and the notation check of unparsed entities.
#include "xml/entities/entity_decl.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "xml/fake_reader.h"
#include "support/temp_folder.h"
#include "xml/entities/reference.h"

namespace tessaro::xml {
namespace {

using test::RaisesParserError;
using test::TReaderFixture;

// Declares one internal general entity, one parameter entity, one external entity and one unparsed
// entity with notation gif. Each value rule can then be checked against every kind of reference.
class EntityDeclTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reader.doctype->Declare("foo", "foo text");
    reader.doctype->Declare<TIcPEntityDecl>("pe", "(a|b)");
    reader.doctype->DeclareExternal("chapter", "chapter.xml");
    reader.doctype->DeclareUnparsed("pic", "gif");
  }
  // Builds a fresh general entity named e on each call, replacing any earlier one. The test reads
  // it back through the entity member.
  TIcGEntityDecl& NewEntity() {
    entity = std::make_unique<TIcGEntityDecl>("e", &reader.document);
    return *entity;
  }
  TReaderFixture reader;
  std::unique_ptr<TIcGEntityDecl> entity;
};

// One literal given to SetValue and the text it must be stored as. PrintTo makes gtest print the
// case name rather than the bytes.
struct RuleCase {
  const char* name;
  std::string literal;
  std::string stored;
  friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
};

class EntityRuleTest : public EntityDeclTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(EntityRuleTest, StoresTheLiteral) {
  NewEntity().SetValue(GetParam().literal);
  EXPECT_EQ(entity->nodeValue(), GetParam().stored);
}

// In the first case, "&#65;" becomes "A" at once, while a general reference stays as written even
// though ent is undeclared, which gives "aAb&ent;". A parameter entity named with "&" is replaced
// by its text, and "%" is kept as text. A space followed by a space and a tab gives one space. Two
// tabs give two spaces. CR LF and LF each give one space.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntityRuleTest,
    ::testing::Values(RuleCase{"CharacterReferencesNowGeneralEntitiesLater", "a&#65;b&ent;", "aAb&ent;"},
                      RuleCase{"DeclaredGeneralEntityStays", "&foo;", "&foo;"},
                      RuleCase{"ExternalEntityStays", "&chapter;", "&chapter;"},
                      RuleCase{"PredefinedEntityStays", "&amp;&lt;", "&amp;&lt;"},
                      RuleCase{"ParameterEntityNamedWithAmpersandExpands", "&pe;", "(a|b)"},
                      RuleCase{"PercentIsAnOrdinaryCharacter", "%pe;", "%pe;"},
                      RuleCase{"UnresolvedCharacterReferenceStays", "&#;&#zz;", "&#;&#zz;"},
                      RuleCase{"SpacesAfterASpaceDropped", "a  \tb", "a b"},
                      RuleCase{"TabsAfterATabKept", "a\t\tb", "a  b"},
                      RuleCase{"CrLfIsOneSpace", "a\r\nb\nc", "a b c"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
  const char* name;
  std::string literal;
  std::string message;
  int line;
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class EntityRuleErrorTest : public EntityDeclTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(EntityRuleErrorTest, RaisesAndKeepsTheValue) {
  NewEntity().SetValue("before");
  const ErrorCase& c = GetParam();
  EXPECT_TRUE(
      RaisesParserError([&] { entity->SetValue(c.literal); }, c.message, c.line, c.line ? "book.xml" : ""));
  EXPECT_EQ(entity->nodeValue(), "before");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntityRuleErrorTest,
    ::testing::Values(
        ErrorCase{"AmpersandAtTheEnd", "a&", "Illegal character in the entity value '&&' or '%'.", 7},
        ErrorCase{"NoSemicolon", "a&b c", "Illegal character in the the entity value '&&' or '%'.", 0},
        ErrorCase{"EmptyName", "a& ;", "Illegal (empty) reference name.", 7},
        ErrorCase{"Unparsed", "&pic;", "Reference to an unparsed entity is not allowed in the entity value.",
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

// Once the entity is marked external, SetValue throws and the value set earlier remains.
TEST_F(EntityDeclTest, ExternalEntityRefusesAValue) {
  NewEntity().SetValue("v");
  entity->SetInternal(false);
  EXPECT_TRUE(
      RaisesParserError([&] { entity->SetValue("w"); }, "Can not set a value of an external entity."));
  EXPECT_EQ(entity->nodeValue(), "v");
}

// Names are compared without case across both kinds. FOO clashes with foo and Pe with pe, and both
// are refused with nullptr. The first declarations keep their kinds and their value.
TEST_F(EntityDeclTest, GeneralAndParameterEntitiesShareOneNamespace) {
  EXPECT_EQ(reader.doctype->Declare<TIcPEntityDecl>("FOO", "other"), nullptr);
  EXPECT_EQ(reader.doctype->Declare("Pe", "other"), nullptr);
  EXPECT_EQ(ReferenceKindOf("foo", &reader.document), TReferenceKind::InternalGeneralEntity);
  EXPECT_EQ(ReferenceKindOf("pe", &reader.document), TReferenceKind::ParameterEntity);
  EXPECT_EQ(reader.doctype->getEntityDecl("FOO")->nodeValue(), "foo text");
}

// Declaring an entity does not expand its own value, so a self reference causes no error until the
// entity is expanded.
TEST_F(EntityDeclTest, SelfReferenceIsKeptAsWrittenAtDeclaration) {
  EXPECT_EQ(reader.doctype->Declare("me", "a&me;")->nodeValue(), "a&me;");
}

// The file is taken byte for byte: the CR LF is kept, and neither the entity reference nor the
// markup is expanded.
TEST_F(EntityDeclTest, LoadExternalReadsTheFileUnnormalised) {
  tessaro::test::TempFolder folder;
  const std::string path = folder.WriteFile("chapter.xml", "a\r\n&amp;<b/>");
  TIcGEntityDecl* chapter = reader.doctype->DeclareExternal("ch", path);
  chapter->LoadExternal();
  EXPECT_EQ(chapter->nodeValue(), "a\r\n&amp;<b/>");
}

// The identifier names Chapter.XML, but only chapter.xml exists. Loading still finds it, which
// shows that the local path is lower-cased before it is opened.
TEST_F(EntityDeclTest, LocalSystemIdentifierIsUsedLowerCased) {
  tessaro::test::TempFolder folder;
  folder.WriteFile("chapter.xml", "lower");
  TIcGEntityDecl* chapter = reader.doctype->DeclareExternal("ch", folder / "Chapter.XML");
  chapter->LoadExternal();
  EXPECT_EQ(chapter->nodeValue(), "lower");
}

// The padded, mixed-case identifier leads to no file. The value set before loading stays, and the
// handler receives this entity and the name trimmed and lower-cased.
TEST_F(EntityDeclTest, MissingFileKeepsTheValueAndOffersTheName) {
  std::string offered;
  TIcExternalNode* sender = nullptr;
  reader.parser.onFileNotFound = [&](TIcExternalNode& node, const std::string& name) {
    sender = &node;
    offered = name;
  };
  TIcGEntityDecl* chapter = reader.doctype->DeclareExternal("ch", " Missing/Chapter.xml ");
  chapter->setNodeValue("kept");
  chapter->LoadExternal();
  EXPECT_EQ(chapter->nodeValue(), "kept");
  EXPECT_EQ(sender, chapter);
  EXPECT_EQ(offered, "missing/chapter.xml");
}

// The file exists, yet an unparsed entity reads nothing and does not call the not-found handler.
TEST_F(EntityDeclTest, UnparsedEntityLoadsNothing) {
  tessaro::test::TempFolder folder;
  TIcGEntityDecl* picture = reader.doctype->DeclareUnparsed("photo", "gif");
  picture->SetSystemId(folder.WriteFile("photo.gif", "GIF89a"));
  bool offered = false;
  reader.parser.onFileNotFound = [&](TIcExternalNode&, const std::string&) { offered = true; };
  picture->LoadExternal();
  EXPECT_EQ(picture->nodeValue(), "");
  EXPECT_FALSE(offered);
}

// With no parser assigned there are no external-access options, so LoadExternal throws rather than
// reading.
TEST(EntityDeclWithoutParserTest, LoadExternalNeedsTheParsersOptions) {
  TIcXMLDocument document;
  TIcGEntityDecl entity("e", &document);
  entity.SetInternal(false);
  entity.SetSystemId("x.xml");
  EXPECT_TRUE(RaisesParserError(
      [&] { entity.LoadExternal(); },
      "XMLParser component not assigned to XMLDocument. Use TIcXMLDocument.AssignParser method"));
}

// The notation must match exactly. With only GIF declared, gif gives one finding that names the
// entity and the notation and points at the entity. After gif is declared, neither this entity nor
// the internal foo adds a finding.
TEST_F(EntityDeclTest, UnparsedEntityNeedsItsNotationDeclaredExactly) {
  reader.doctype->notations = {"GIF"};
  TIcGEntityDecl* picture = reader.doctype->getEntityDecl("pic")
                                ? static_cast<TIcGEntityDecl*>(reader.doctype->getEntityDecl("pic"))
                                : nullptr;
  ASSERT_NE(picture, nullptr);
  picture->Validate();
  ASSERT_EQ(reader.parser.findings.size(), 1u);
  EXPECT_EQ(reader.parser.findings[0].first,
            "[Unparsed entity declaration: \"pic\"]: Notation name \"gif\" is not declared.");
  EXPECT_EQ(reader.parser.findings[0].second, picture);
  reader.doctype->notations = {"gif"};
  picture->Validate();
  static_cast<TIcGEntityDecl*>(reader.doctype->getEntityDecl("foo"))->Validate();
  EXPECT_EQ(reader.parser.findings.size(), 1u);
}

}  // namespace
}  // namespace tessaro::xml
