/*
 * Tests the document node. A fresh document has one child, the version attribute "1.0". The
 * declaration attributes, the document type and the document element share that child chain in a
 * fixed relative order. setDocumentElement allows only one root. setDoctype inserts before the
 * root when there is one, and setEncoding goes right after version. Clear returns to the fresh
 * state. Also covered are the parser accessor error, the plain-node clones of the document and the
 * document type, the text-written flag, the ID attribute list, and a build, walk, read and release
 * sequence.
 */
#include "xml/dom/document.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "xml/dom/dom_exception_expect.h"
#include "xml/dom/attr.h"
#include "xml/dom/character_data.h"
#include "xml/entities/external_node.h"
#include "xml/parser_error.h"

namespace tessaro::xml {
namespace {

using test::RaisesDOM;

// Stands in for the document type, which comes with the DTD declarations.
class TStubDocumentType : public TIcExternalNode {
 public:
  // A minimal document type. Its LoadExternal does nothing, so no external declarations are
  // fetched.
  TStubDocumentType(const std::string& name, TIcXMLDocument* document)
      : TIcExternalNode(name, document, NodeType::DocumentType) {}
  void LoadExternal() override {}
};

// Joins child names, each followed by a space. Nodes with empty names, such as comments, therefore
// show up as double spaces.
std::string ChildNames(const TIcXMLDocument& document) {
  std::string names;
  for (TIcXMLNode* node = document.firstChild(); node; node = node->nextSibling()) {
    names += node->nodeName() + " ";
  }
  return names;
}

TEST(DocumentTest, ANewDocumentHoldsOnlyItsVersion) {
  TIcXMLDocument document;
  EXPECT_EQ(document.nodeType(), NodeType::Document);
  EXPECT_EQ(document.nodeName(), "");
  // The document is its own owner document.
  EXPECT_EQ(document.ownerDocument(), &document);
  // The version attribute counts as a child node.
  EXPECT_EQ(document.childNodes().length(), 1);
  TIcXMLAttr* version = document.firstAttribute();
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->nodeName(), "version");
  EXPECT_EQ(version->nodeValue(), "1.0");
  EXPECT_EQ(version->parentNode(), &document);
  EXPECT_EQ(document.version(), "1.0");
  EXPECT_EQ(document.documentElement(), nullptr);
  EXPECT_EQ(document.doctypeNode(), nullptr);
  EXPECT_FALSE(document.standalone());
  EXPECT_FALSE(document.TextJustWritten());
  EXPECT_EQ(document.IDAttributes(), nullptr);
}

TEST(DocumentTest, OneDocumentElementOnly) {
  TIcXMLDocument document;
  auto* root = document.setDocumentElement(std::make_unique<TIcXMLElement>("root", &document));
  EXPECT_EQ(document.documentElement(), root);
  EXPECT_EQ(root->parentNode(), &document);
  auto second = std::make_unique<TIcXMLElement>("second", &document);
  // A second root is refused with code 5, and the candidate stays with the caller.
  EXPECT_TRUE(RaisesDOM([&] { document.setDocumentElement(std::move(second)); }, 5,
                        "TIcXMLDocument.setDocumentElement: DocumentElement alredy exists"));
  EXPECT_NE(second, nullptr);
  // Only version and the first root are present; nothing from the refused call was added.
  EXPECT_EQ(ChildNames(document), "version root ");
}

TEST(DocumentTest, TheDocumentTypeGoesBeforeTheDocumentElement) {
  TIcXMLDocument document;
  document.appendComment(std::make_unique<TIcXMLComment>("c", &document));
  document.setDocumentElement(std::make_unique<TIcXMLElement>("root", &document));
  // With a root present, the document type is inserted directly before it instead of at the end.
  auto* doctype = document.setDoctype(std::make_unique<TStubDocumentType>("dt", &document));
  EXPECT_EQ(ChildNames(document), "version  dt root ");  // after the comment
  EXPECT_EQ(document.doctypeNode(), doctype);
  // The templated accessor returns the same node typed as the requested class.
  EXPECT_EQ(document.doctype<TStubDocumentType>(), doctype);
  EXPECT_EQ(doctype->parentNode(), &document);
}

TEST(DocumentTest, WithoutDocumentElementTheDocumentTypeIsAppended) {
  TIcXMLDocument document;
  document.setDoctype(std::make_unique<TStubDocumentType>("dt", &document));
  document.setDocumentElement(std::make_unique<TIcXMLElement>("root", &document));
  // Without a root, setDoctype appends, and the root added later follows it.
  EXPECT_EQ(ChildNames(document), "version dt root ");
}

TEST(DocumentTest, SetEncodingInsertsAfterTheVersion) {
  TIcXMLDocument document;
  document.setStandalone(true);
  // encoding goes right after version even though standalone was added earlier.
  document.setEncoding("ISO-8859-1");
  EXPECT_EQ(ChildNames(document), "version encoding standalone ");
  EXPECT_EQ(document.getAttribute("encoding"), "ISO-8859-1");
  EXPECT_EQ(document.getAttributeNode("encoding")->parentNode(), &document);
}

TEST(DocumentTest, SetEncodingReplacesTheValueAsIs) {
  TIcXMLDocument document;
  document.setEncoding("utf-8");
  // The second value replaces the first verbatim, with no trimming or entity decoding. The count
  // of 2 (version and encoding) confirms there is no second attribute.
  document.setEncoding(" a\tb&amp; ");
  EXPECT_EQ(document.getAttribute("Encoding"), " a\tb&amp; ");
  EXPECT_EQ(document.childNodes().length(), 2);
}

TEST(DocumentTest, SetEncodingWithoutVersionAppends) {
  TIcXMLDocument document;
  // With version removed there is no anchor, so encoding is appended after standalone.
  document.childNodes().removeNamedItem("version", NodeType::Attribute);
  document.setStandalone(false);
  document.setEncoding("utf-8");
  EXPECT_EQ(ChildNames(document), "standalone encoding ");
}

TEST(DocumentTest, Standalone) {
  TIcXMLDocument document;
  document.setStandalone(true);
  EXPECT_EQ(document.getAttribute("standalone"), "yes");
  EXPECT_TRUE(document.standalone());
  document.setStandalone(false);
  EXPECT_EQ(document.getAttribute("standalone"), "no");
  EXPECT_FALSE(document.standalone());
  // standalone() compares the value with "yes" ignoring case, but not whitespace, so " yes" reads
  // as false.
  document.getAttributeNode("standalone")->setNodeValue("YeS");
  EXPECT_TRUE(document.standalone());
  document.getAttributeNode("standalone")->setNodeValue(" yes");
  EXPECT_FALSE(document.standalone());
}

TEST(DocumentTest, ClearStartsAgainWithTheVersion) {
  TIcXMLDocument document;
  document.setEncoding("utf-8");
  document.getAttributeNode("version")->setNodeValue("2.0");
  auto* root = document.setDocumentElement(std::make_unique<TIcXMLElement>("root", &document));
  root->appendChild(std::make_unique<TIcXMLElement>("child", &document));
  // Clear drops every child and recreates version at "1.0", discarding the edited "2.0".
  document.Clear();
  EXPECT_EQ(ChildNames(document), "version ");
  EXPECT_EQ(document.version(), "1.0");
  EXPECT_EQ(document.documentElement(), nullptr);
  // After Clear a root may be set again.
  document.setDocumentElement(std::make_unique<TIcXMLElement>("again", &document));
  EXPECT_EQ(ChildNames(document), "version again ");
}

TEST(DocumentTest, ParserIsRequiredWhenAsked) {
  TIcXMLDocument document;
  try {
    document.Parser();
    FAIL() << "no error";
  } catch (const EIcXMLParserError& error) {
    EXPECT_STREQ(error.what(),
                 "XMLParser component not assigned to XMLDocument. Use TIcXMLDocument.AssignParser "
                 "method");
    EXPECT_EQ(error.Line(), 0);
  }
}

TEST(DocumentTest, CloneIsAPlainNodeOfTypeThirteen) {
  TIcXMLDocument document;
  document.setDocumentElement(std::make_unique<TIcXMLElement>("root", &document));
  // Cloning the document gives a plain node of type Document, not a document copy. It keeps the
  // name and the owner.
  std::unique_ptr<TIcXMLNode> clone = document.cloneNode();
  EXPECT_EQ(typeid(*clone), typeid(TIcXMLNode));
  EXPECT_EQ(clone->nodeType(), NodeType::Document);
  EXPECT_EQ(clone->nodeName(), "");
  EXPECT_EQ(clone->ownerDocument(), &document);
}

TEST(DocumentTest, CloningTheDocumentTypeGivesAPlainNodeOfTypeTwelve) {
  TIcXMLDocument document;
  auto* doctype = document.setDoctype(std::make_unique<TStubDocumentType>("root", &document));
  doctype->SetSystemId("root.dtd");
  // The document type's clone is a plain node that keeps the name and comes detached.
  std::unique_ptr<TIcXMLNode> clone = doctype->cloneNode();
  EXPECT_EQ(typeid(*clone), typeid(TIcXMLNode));
  EXPECT_EQ(clone->nodeType(), NodeType::DocumentType);
  EXPECT_EQ(clone->nodeName(), "root");
  EXPECT_EQ(clone->parentNode(), nullptr);
}

TEST(DocumentTest, TextFlagAndIDAttributeList) {
  TIcXMLDocument document;
  document.SetTextJustWritten(true);
  EXPECT_TRUE(document.TextJustWritten());
  auto* root = document.setDocumentElement(std::make_unique<TIcXMLElement>("root", &document));
  root->setAttribute("id", "r");
  // The attribute set with setAttribute is collected under the CDATA type. Passing null later
  // clears the list.
  document.SetIDAttributes(root->CollectAttributesOfType(TAttrType::CDATA));
  ASSERT_NE(document.IDAttributes(), nullptr);
  EXPECT_EQ(document.IDAttributes()->firstNode()->nodeValue(), "r");
  document.SetIDAttributes(nullptr);
  EXPECT_EQ(document.IDAttributes(), nullptr);
}

// The viewer's path: build, navigate with the element walks, read attributes, release.
TEST(DocumentTest, DefinitionsWalk) {
  auto document = std::make_unique<TIcXMLDocument>();
  auto* root = document->setDocumentElement(std::make_unique<TIcXMLElement>("definitions", document.get()));
  for (const char* id : {"one", "two"}) {
    auto* definition = root->appendChild(std::make_unique<TIcXMLElement>("definition", document.get()));
    definition->setAttributeMarkup("id", id);
    definition->setAttributeMarkup("url", std::string(id) + ".pdf");
  }
  std::string seen;
  // firstChildElement and nextSiblingElement visit only element children.
  for (TIcXMLElement* definition = document->documentElement()->firstChildElement(); definition;
       definition = definition->nextSiblingElement()) {
    // "ID" matches "id" because lookups ignore case. The missing "hint" reads empty, which is why
    // each entry ends ",;".
    seen += definition->nodeName() + ":" + definition->getAttribute("ID") + "=" +
            definition->getAttribute("url") + "," + definition->getAttribute("hint") + ";";
  }
  EXPECT_EQ(seen, "definition:one=one.pdf,;definition:two=two.pdf,;");
  // Releasing the document destroys the whole tree. The element pointers taken above must not be
  // used after this point.
  document.reset();
}

}  // namespace
}  // namespace tessaro::xml
