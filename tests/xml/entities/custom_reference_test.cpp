/*
 * Checks that a reference subclass reports the reference node type, keeps any name it is given
 * without checking it, exposes its kind, and takes its value from Resolve. It also pins the
 * character code of each reference kind, and checks that cloning yields a base node that still
 * carries the name, type and value.
 */
#include "xml/entities/custom_reference.h"

#include <gtest/gtest.h>

#include <memory>

namespace tessaro::xml {
namespace {

// A reference that always resolves to one fixed text.
class TFixedReference : public TIcCustomReference {
 public:
  TFixedReference(const std::string& name, TReferenceKind kind) : TIcCustomReference(name, nullptr, kind) {}
  bool Resolve() override {
    setNodeValue("replacement");
    return true;
  }
};

TEST(CustomReferenceTest, IsOfTypeSevenWithAnyNameAndItsKind) {
  TFixedReference reference("#x41", TReferenceKind::CharacterReference);
  EXPECT_EQ(reference.nodeType(), NodeType::Reference);
  EXPECT_EQ(reference.nodeName(), "#x41");  // not a name, and not checked
  EXPECT_EQ(reference.kind(), TReferenceKind::CharacterReference);
  EXPECT_TRUE(reference.Resolve());
  EXPECT_EQ(reference.nodeValue(), "replacement");
}

// These pin the enum's underlying char values, so renumbering or reordering the enumerators fails
// here.
TEST(CustomReferenceTest, KindCodes) {
  EXPECT_EQ(static_cast<char>(TReferenceKind::ParameterEntity), 'A');
  EXPECT_EQ(static_cast<char>(TReferenceKind::InternalGeneralEntity), 'B');
  EXPECT_EQ(static_cast<char>(TReferenceKind::ExternalParsedEntity), 'C');
  EXPECT_EQ(static_cast<char>(TReferenceKind::UnparsedEntity), 'D');
  EXPECT_EQ(static_cast<char>(TReferenceKind::CharacterReference), 'E');
  EXPECT_EQ(static_cast<char>(TReferenceKind::Undeclared), 'F');
}

// Resolve runs before cloning so the clone's value shows that the node value is carried over. The
// typeid check shows that cloneNode returns a plain TIcXMLNode, not the subclass, so Resolve and
// kind are lost.
TEST(CustomReferenceTest, CloneIsAPlainNode) {
  TFixedReference reference("ent", TReferenceKind::Undeclared);
  reference.Resolve();
  std::unique_ptr<TIcXMLNode> clone = reference.cloneNode();
  EXPECT_EQ(typeid(*clone), typeid(TIcXMLNode));
  EXPECT_EQ(clone->nodeName(), "ent");
  EXPECT_EQ(clone->nodeType(), NodeType::Reference);
  EXPECT_EQ(clone->nodeValue(), "replacement");
}

}  // namespace
}  // namespace tessaro::xml
