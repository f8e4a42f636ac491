/*
 * Checks the base of external declarations through a stub notation. The system and public
 * identifiers start empty and are set independently. The name must be a valid XML name when the
 * node is built. Cloning yields a plain node that keeps the name, type, value and owner document.
 */
#include "xml/entities/external_node.h"

#include <gtest/gtest.h>

#include <memory>

#include "xml/dom/dom_exception_expect.h"
#include "xml/dom/document.h"

namespace tessaro::xml {
namespace {

using test::RaisesDOM;

// The smallest external node: a notation-like declaration whose resource is never read.
class TStubNotation : public TIcExternalNode {
 public:
  TStubNotation(const std::string& name, TIcXMLDocument* document)
      : TIcExternalNode(name, document, NodeType::Notation) {}
  // Counts calls so the test can show that LoadExternal dispatches to the override.
  void LoadExternal() override { ++loads; }
  int loads = 0;
};

TEST(ExternalNodeTest, IdentifiersStartEmptyAndAreSet) {
  TIcXMLDocument document;
  TStubNotation notation("gif", &document);
  EXPECT_EQ(notation.systemId(), "");
  EXPECT_EQ(notation.publicId(), "");
  notation.SetSystemId("viewer.exe");
  notation.SetPublicId("-//A//B//EN");
  EXPECT_EQ(notation.systemId(), "viewer.exe");
  EXPECT_EQ(notation.publicId(), "-//A//B//EN");
  notation.LoadExternal();
  EXPECT_EQ(notation.loads, 1);
}

// A leading "%" is not a name character, so construction throws DOM exception code 5 even with no
// document.
TEST(ExternalNodeTest, NameMustBeAName) {
  EXPECT_TRUE(RaisesDOM([] { TStubNotation("%x", nullptr); }, 5,
                        "TIcXMLDocument.TIcXMLNode.Create(\"%x\"): invalid character(s) for name"));
}

// The system identifier is set, but the clone is a plain TIcXMLNode with no identifiers. That is
// why only the name, type, value and owner are compared.
TEST(ExternalNodeTest, CloneIsAPlainNodeWithoutIdentifiers) {
  TIcXMLDocument document;
  TStubNotation notation("gif", &document);
  notation.SetSystemId("viewer.exe");
  notation.setNodeValue("v");
  std::unique_ptr<TIcXMLNode> clone = notation.cloneNode();
  EXPECT_EQ(typeid(*clone), typeid(TIcXMLNode));
  EXPECT_EQ(clone->nodeName(), "gif");
  EXPECT_EQ(clone->nodeType(), NodeType::Notation);
  EXPECT_EQ(clone->nodeValue(), "v");
  EXPECT_EQ(clone->ownerDocument(), &document);
}

}  // namespace
}  // namespace tessaro::xml
