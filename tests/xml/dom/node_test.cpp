/*
 * Exercises the base DOM node: the fields it starts with, its value and type setters, name
 * checking in named subclasses, sibling links and same-type walking inside a node list, cloning,
 * plain writing, and release of a long chain. Nodes are either built on their own or handed to a
 * TIcNodeList as unique_ptr through setNamedItem. setNamedItem returns the raw pointer that the
 * tests then use to inspect links. Ownership moves into the list's chain, so those pointers live
 * only as long as the list.
 */
#include "xml/dom/node.h"

#include <gtest/gtest.h>

#include <memory>

#include "xml/dom/dom_exception_expect.h"
#include "xml/dom/attr.h"
#include "xml/input/file_stream.h"
#include "xml/dom/node_list.h"

namespace tessaro::xml {
namespace {

using test::RaisesDOM;

// A plain node keeps the name, owner and type it is given, leaves the value empty and every link
// null. With a null owner, ownerDocument reports null.
TEST(NodeTest, StartsWithNameOwnerTypeAndNothingElse) {
  TIcXMLNode node("anything goes", nullptr, NodeType::EnumerationValue);
  EXPECT_EQ(node.nodeName(), "anything goes");  // plain nodes take any name
  EXPECT_EQ(node.nodeType(), NodeType::EnumerationValue);
  EXPECT_EQ(node.nodeValue(), "");
  EXPECT_EQ(node.ownerDocument(), nullptr);
  EXPECT_EQ(node.parentNode(), nullptr);
  EXPECT_EQ(node.previousSibling(), nullptr);
  EXPECT_EQ(node.nextSibling(), nullptr);
  // NextSameType is null as well, since there is no sibling at all to scan.
  EXPECT_EQ(node.NextSameType(), nullptr);
}

// The setters store the text and the type unchanged; only NormalizeValue rewrites the value.
TEST(NodeTest, ValueAndTypeAreReplacedAsGiven) {
  TIcXMLNode node("n", nullptr, NodeType::ContentParticle);
  node.setNodeValue(" a\t&amp; ");
  // setNodeType takes a raw character here, so the type is not limited to the named NodeType
  // constants.
  node.setNodeType(')');
  EXPECT_EQ(node.nodeValue(), " a\t&amp; ");
  EXPECT_EQ(node.nodeType(), ')');
  node.NormalizeValue();  // the base rule: white space and references
  // In " a\t&amp; " the tab becomes a space and &amp; becomes &, giving " a & ". The outer spaces
  // stay, so the base rule does not trim.
  EXPECT_EQ(node.nodeValue(), " a & ");
}

// Named subclasses check the name on construction. A leading digit or an empty name raises the DOM
// error, whose text quotes the refused name. Underscore, colon, dot, hyphen and later digits pass.
TEST(NodeTest, NamedNodesRefuseNonNames) {
  EXPECT_TRUE(RaisesDOM([] { TIcXMLAttr("1a", nullptr, ""); }, 5,
                        "TIcXMLDocument.TIcXMLNode.Create(\"1a\"): invalid character(s) for name"));
  EXPECT_TRUE(RaisesDOM([] { TIcXMLAttr("", nullptr, ""); }, 5,
                        "TIcXMLDocument.TIcXMLNode.Create(\"\"): invalid character(s) for name"));
  EXPECT_NO_THROW(TIcXMLAttr("_x:y.z-1", nullptr, ""));
  EXPECT_NO_THROW(TIcXMLAttr("\xC0\xF8", nullptr, ""));  // Latin-1 letters
}

// Three nodes of mixed kinds share one list. NextSameType skips the Text node to reach the next
// Element and returns null when none follows, while nextSibling and previousSibling see every
// kind.
TEST(NodeTest, NextSameTypeSkipsOtherKinds) {
  TIcNodeList list(nullptr);
  auto* first = list.setNamedItem(std::make_unique<TIcXMLNode>("a", nullptr, NodeType::Element));
  list.setNamedItem(std::make_unique<TIcXMLNode>("t", nullptr, NodeType::Text));
  auto* third = list.setNamedItem(std::make_unique<TIcXMLNode>("b", nullptr, NodeType::Element));
  EXPECT_EQ(first->NextSameType(), third);
  EXPECT_EQ(third->NextSameType(), nullptr);
  EXPECT_EQ(first->nextSibling()->nodeName(), "t");
  EXPECT_EQ(third->previousSibling()->nodeName(), "t");
}

// The list has a parent node and x has a following sibling y, yet the clone drops both links and
// keeps only name, value and type.
TEST(NodeTest, CloneIsAPlainDetachedNodeWithTheFourFields) {
  TIcXMLNode owner("owner", nullptr, NodeType::Element);
  TIcNodeList owned(nullptr, &owner);
  auto* node = owned.setNamedItem(std::make_unique<TIcXMLNode>("x", nullptr, NodeType::Notation));
  owned.setNamedItem(std::make_unique<TIcXMLNode>("y", nullptr, NodeType::Notation));
  node->setNodeValue("v");
  std::unique_ptr<TIcXMLNode> clone = node->cloneNode();
  // typeid on the dereferenced clone checks the dynamic type, so a clone of a plain node must be
  // exactly TIcXMLNode.
  EXPECT_EQ(typeid(*clone), typeid(TIcXMLNode));
  EXPECT_EQ(clone->nodeName(), "x");
  EXPECT_EQ(clone->nodeValue(), "v");
  EXPECT_EQ(clone->nodeType(), NodeType::Notation);
  EXPECT_EQ(clone->parentNode(), nullptr);
  EXPECT_EQ(clone->nextSibling(), nullptr);
  EXPECT_EQ(clone->previousSibling(), nullptr);
}

// The base writer emits the name, one space and the value; the numeric argument leaves no mark on
// the output for this node.
TEST(NodeTest, PlainWriterWritesNameSpaceValue) {
  TIcXMLNode node("ent", nullptr, NodeType::Reference);
  node.setNodeValue("text");
  TXMLStringStream stream;
  node.WriteToStream(stream, 8);
  EXPECT_EQ(stream.DataString(), "ent text");
}

// Releasing a chain: a node owns the siblings after it, however they came to it.
TEST(NodeTest, ReleasingAListReleasesEveryNodeOnce) {
  // Under the sanitizers a double release or a leak here fails the run.
  auto list = std::make_unique<TIcNodeList>(nullptr);
  // Types cycle through 1, 2, 3 by i % 3 + 1, so the chain mixes kinds. A chain of 1000 nodes
  // gives the sanitizers many places where a double release or a leak would show.
  for (int i = 0; i < 1000; ++i) {
    list->setNamedItem(std::make_unique<TIcXMLNode>("n", nullptr, static_cast<TNodeType>(i % 3 + 1)));
  }
  // Resetting destroys the list and with it the whole chain; the test passes if the run reaches
  // SUCCEED with no sanitizer report.
  list.reset();
  SUCCEED();
}

}  // namespace
}  // namespace tessaro::xml
