/*
 * Tests the container behaviour shared by elements and the document. Attributes, child nodes,
 * comments and processing instructions live in one child chain in insertion order, and attributes
 * are looked up by name ignoring ASCII case. The fixture gives each test a fresh document whose
 * root element is the container under test. setAttributeNode checks a duplicate name first, then
 * whether the attribute already has a parent, then whether it belongs to another document, raising
 * codes 15, 10 and 4 in turn. A refused attribute stays owned by the caller. CopyChildrenOfType
 * appends detached clones of matching children to a list.
 */
#include "xml/dom/container.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "xml/dom/dom_exception_expect.h"
#include "xml/dom/attr.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"
#include "xml/dom/pi.h"

namespace tessaro::xml {
namespace {

using test::RaisesDOM;

class ContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    element = document.setDocumentElement(std::make_unique<TIcXMLElement>("item", &document));
  }
  TIcXMLDocument document;
  // The document owns the element; this pointer only refers to it.
  TIcXMLElement* element = nullptr;
};

TEST_F(ContainerTest, MissingAttributeReadsEmpty) {
  // A missing attribute reads as an empty string, the same as an empty value. Only
  // getAttributeNode tells the two apart.
  EXPECT_EQ(element->getAttribute("nothing"), "");
  EXPECT_EQ(element->getAttributeNode("nothing"), nullptr);
  EXPECT_EQ(element->firstAttribute(), nullptr);
}

TEST_F(ContainerTest, AttributeNamesIgnoreAsciiCase) {
  element->setAttribute("id", "x1");
  // Lookups fold ASCII case, so "ID" and "Id" find the attribute stored as "id".
  EXPECT_EQ(element->getAttribute("ID"), "x1");
  EXPECT_EQ(element->getAttribute("Id"), "x1");
}

TEST_F(ContainerTest, SetAttributeReplacesOrAppends) {
  element->setAttribute("a", "1");
  element->appendChild(std::make_unique<TIcXMLElement>("child", &document));
  element->setAttribute("b", "2");
  // Replacing keeps the node's original name "a" and its place in the chain; only the value
  // changes.
  element->setAttribute("A", "3");  // replaces a
  EXPECT_EQ(element->getAttribute("a"), "3");
  EXPECT_EQ(element->getAttributeNode("a")->nodeName(), "a");
  // The new attribute comes after the child: one chain in insertion order.
  EXPECT_EQ(element->firstChild()->nodeName(), "a");
  EXPECT_EQ(element->firstChild()->nextSibling()->nodeName(), "child");
  // NextSameType skips the child element between the two attributes to reach "b".
  EXPECT_EQ(element->firstAttribute()->NextSameType()->nodeName(), "b");
  TIcXMLAttr* b = element->getAttributeNode("b");
  EXPECT_EQ(b->parentNode(), element);
  EXPECT_EQ(b->ownerDocument(), &document);
}

TEST_F(ContainerTest, SetAttributeMarkupReplacesOrAppends) {
  element->setAttributeMarkup("url", "a.html");
  element->setAttributeMarkup("URL", "b.html");
  EXPECT_EQ(element->getAttribute("url"), "b.html");
  // A length of 1 shows the second call replaced the attribute rather than appending a second one.
  EXPECT_EQ(element->childNodes().length(), 1);
}

TEST_F(ContainerTest, SetAttributeNodeAppendsADetachedAttribute) {
  auto* attribute = element->setAttributeNode(std::make_unique<TIcXMLAttr>("x", &document, "1"));
  EXPECT_EQ(attribute->parentNode(), element);
  EXPECT_EQ(element->getAttribute("x"), "1");
  // A null attribute is accepted and returns null without raising.
  EXPECT_EQ(element->setAttributeNode(nullptr), nullptr);
}

TEST_F(ContainerTest, SetAttributeNodeRefusesADuplicateNameFirst) {
  element->setAttribute("x", "1");
  // Duplicate, in use and from another document at once: the duplicate is reported.
  TIcXMLDocument other;
  auto attribute = std::make_unique<TIcXMLAttr>("X", &other, "2");
  // Giving the attribute a parent marks it as in use, so three refusal reasons apply at once.
  attribute->SetParentNode(&other);
  EXPECT_TRUE(RaisesDOM([&] { element->setAttributeNode(std::move(attribute)); }, 15,
                        "TIcContainer.setAttributeNode: element already contains the attribute \"X\""));
  // The attribute was moved into the call, yet it is still held here because the refusal happened
  // before ownership was taken.
  EXPECT_NE(attribute, nullptr);
}

TEST_F(ContainerTest, SetAttributeNodeRefusesAnAttributeInUseBeforeAWrongDocument) {
  TIcXMLDocument other;
  auto attribute = std::make_unique<TIcXMLAttr>("y", &other, "2");
  attribute->SetParentNode(&other);
  EXPECT_TRUE(RaisesDOM([&] { element->setAttributeNode(std::move(attribute)); }, 10,
                        "TIcContainer.setAttributeNode: attribute already in use"));
  // With the parent cleared, only the document mismatch remains, which gives code 4.
  attribute->SetParentNode(nullptr);
  EXPECT_TRUE(RaisesDOM([&] { element->setAttributeNode(std::move(attribute)); }, 4,
                        "TIcContainer.setAttributeNode: wrong document in attribute node"));
  EXPECT_NE(attribute, nullptr);
  // Neither refused attempt added the attribute.
  EXPECT_EQ(element->getAttributeNode("y"), nullptr);
}

TEST_F(ContainerTest, CommentsAndProcessingInstructions) {
  EXPECT_FALSE(element->hasComments());
  EXPECT_FALSE(element->hasProcessingInstructions());
  auto* comment = element->appendComment(std::make_unique<TIcXMLComment>("c", &document));
  auto* pi = element->appendProcessingInstruction(std::make_unique<TIcXMLPi>("t", &document, "d"));
  EXPECT_TRUE(element->hasComments());
  EXPECT_TRUE(element->hasProcessingInstructions());
  EXPECT_EQ(comment->parentNode(), element);
  // The comment and the processing instruction are siblings in the same chain, in the order they
  // were appended.
  EXPECT_EQ(pi->previousSibling(), comment);
  // The document takes them too.
  document.appendComment(std::make_unique<TIcXMLComment>("top", &document));
  EXPECT_TRUE(document.hasComments());
  // The flags are per container: the element's processing instruction does not count for the
  // document.
  EXPECT_FALSE(document.hasProcessingInstructions());
}

TEST_F(ContainerTest, CopyChildrenOfTypeAppendsClones) {
  element->setAttribute("a", "1");
  element->appendChild(std::make_unique<TIcXMLText>("t1", &document));
  element->appendChild(std::make_unique<TIcXMLElement>("e", &document));
  element->appendChild(std::make_unique<TIcXMLText>("t2", &document));
  TIcNodeList list(nullptr);
  // Only text children are copied; the attribute and the element child are skipped.
  element->CopyChildrenOfType(list, NodeType::Text);
  ASSERT_EQ(list.length(), 2);
  // item takes a 1-based position among the nodes of the given type.
  EXPECT_EQ(list.item(1, NodeType::Text)->nodeValue(), "t1");
  EXPECT_EQ(list.item(2, NodeType::Text)->nodeValue(), "t2");
  // The list holds clones, not the original children, and the originals keep their parent.
  EXPECT_NE(list.firstNode(), element->childNodes().FirstOfType(NodeType::Text));
  EXPECT_EQ(element->childNodes().FirstOfType(NodeType::Text)->parentNode(), element);
}

TEST_F(ContainerTest, CopyChildrenOfTypeIntoTheOwnListCopiesEachOnce) {
  element->appendChild(std::make_unique<TIcXMLText>("t", &document));
  // Copying into the very list being scanned still adds one clone per match; the new clone is not
  // copied again, which gives a length of 2.
  element->CopyChildrenOfType(element->childNodes(), NodeType::Text);
  EXPECT_EQ(element->childNodes().length(), 2);
}

}  // namespace
}  // namespace tessaro::xml
