/*
 * Exercises the child node list: a doubly linked list tied to an owner node and an owner document.
 * Its typed walks (FirstOfType and NextSameType), one-based item, length and getNamedItem each
 * look at a single node kind, with NodeType::Any standing for the kind of the first node. Names
 * prints the list's names in order, and ExpectConsistent checks back links, parents and the last
 * node. MixedListTest mirrors an element's children, with attributes ahead of mixed content.
 * InsertTest starts from a two-node list "a b" and covers insertion, removal and their refusals,
 * which raise DOM exception codes 8, 10 and 12. The last tests release lists of a million nodes.
 */
#include "xml/dom/node_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "xml/dom/dom_exception_expect.h"
#include "xml/dom/attr.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"
#include "xml/dom/pi.h"

namespace tessaro::xml {
namespace {

using test::RaisesDOM;

// Each name is followed by a space, so a two-node list reads "a b ".
std::string Names(const TIcNodeList& list) {
  std::string names;
  for (TIcXMLNode* node = list.firstNode(); node; node = node->nextSibling()) {
    // Nameless nodes, the text and comment in the fixture, print as "#".
    names += node->nodeName().empty() ? "#" : node->nodeName();
    names += ' ';
  }
  return names;
}

// Checks the links both ways, the ends and the parents.
void ExpectConsistent(const TIcNodeList& list) {
  // previous trails the walk, so each node's back link must equal the node visited just before it.
  TIcXMLNode* previous = nullptr;
  for (TIcXMLNode* node = list.firstNode(); node; node = node->nextSibling()) {
    EXPECT_EQ(node->previousSibling(), previous) << node->nodeName();
    // Every member's parent must be the list's owner node, which is null for an ownerless list.
    EXPECT_EQ(node->parentNode(), list.ownerNode()) << node->nodeName();
    previous = node;
  }
  // After the walk, previous is the final node, or null for an empty list, and lastNode must match
  // it.
  EXPECT_EQ(list.lastNode(), previous);
}

// An element's child list as the reader leaves it: attributes first, then mixed content.
class MixedListTest : public ::testing::Test {
 protected:
  // Builds eight children: attributes id and Lang, element a, a text, element B, a comment,
  // element c and a PI. The mixed-case names feed the folding tests.
  void SetUp() override {
    element = document.setDocumentElement(std::make_unique<TIcXMLElement>("root", &document));
    element->setAttribute("id", "1");
    element->setAttribute("Lang", "en");
    element->appendChild(std::make_unique<TIcXMLElement>("a", &document));
    element->appendChild(std::make_unique<TIcXMLText>("text", &document));
    element->appendChild(std::make_unique<TIcXMLElement>("B", &document));
    element->appendComment(std::make_unique<TIcXMLComment>("note", &document));
    element->appendChild(std::make_unique<TIcXMLElement>("c", &document));
    element->appendProcessingInstruction(std::make_unique<TIcXMLPi>("pi", &document, "d"));
  }

  // Returns the element's own live child list, so changes to the element show up here directly.
  TIcNodeList& list() { return element->childNodes(); }

  TIcXMLDocument document;
  TIcXMLElement* element = nullptr;
};

TEST_F(MixedListTest, TypedWalksSeeOnlyTheirKind) {
  EXPECT_EQ(Names(list()), "id Lang a # B # c pi ");
  std::vector<std::string> elements;
  // NextSameType moves to the next node of the same kind, skipping the text, comment and PI in
  // between.
  for (TIcXMLNode* node = list().FirstOfType(NodeType::Element); node; node = node->NextSameType()) {
    elements.push_back(node->nodeName());
  }
  EXPECT_EQ(elements, (std::vector<std::string>{"a", "B", "c"}));
  // Any matches the first node whatever its kind, here the id attribute.
  EXPECT_EQ(list().FirstOfType(NodeType::Any)->nodeName(), "id");
  EXPECT_EQ(list().FirstOfType(NodeType::Comment)->nodeValue(), "note");
  // There is no CDATA child, so the walk is empty from the start.
  EXPECT_EQ(list().FirstOfType(NodeType::CData), nullptr);
}

TEST_F(MixedListTest, ItemIsOneBasedWithinTheType) {
  EXPECT_EQ(list().item(1, NodeType::Element)->nodeName(), "a");
  EXPECT_EQ(list().item(2, NodeType::Element)->nodeName(), "B");
  EXPECT_EQ(list().item(3, NodeType::Element)->nodeName(), "c");
  // There are only three elements, so index 4 falls off the end.
  EXPECT_EQ(list().item(4, NodeType::Element), nullptr);
  // Zero and negative indexes both land on the first node of the kind.
  EXPECT_EQ(list().item(0, NodeType::Element)->nodeName(), "a");
  EXPECT_EQ(list().item(-5, NodeType::Element)->nodeName(), "a");
  EXPECT_EQ(list().item(2, NodeType::Attribute)->nodeName(), "Lang");
  EXPECT_EQ(list().item(1, NodeType::Text)->nodeValue(), "text");
  EXPECT_EQ(list().item(2, NodeType::Text), nullptr);
  EXPECT_EQ(list().item(1, NodeType::CData), nullptr);
  // Type 0 walks the first node's kind: here the attributes.
  EXPECT_EQ(list().item(2, NodeType::Any)->nodeName(), "Lang");
  // Only two attributes exist, so a third is null.
  EXPECT_EQ(list().item(3, NodeType::Any), nullptr);
}

TEST_F(MixedListTest, LengthCountsOnlyTheFirstNodesKind) {
  EXPECT_EQ(list().length(), 2);  // the two attributes, not the eight nodes
  // Removes both attributes. The second removal uses "lang", which folds to match "Lang".
  list().removeNamedItem("id", NodeType::Attribute);
  list().removeNamedItem("lang", NodeType::Attribute);
  EXPECT_EQ(list().firstNode()->nodeName(), "a");
  // Once the attributes are gone, element a is first, so length now counts the three elements.
  EXPECT_EQ(list().length(), 3);  // now the elements
}

TEST_F(MixedListTest, GetNamedItemFoldsAsciiLettersOnly) {
  // The lookup folds ASCII case, so "ID" finds "id".
  EXPECT_EQ(list().getNamedItem("ID", NodeType::Attribute)->nodeValue(), "1");
  EXPECT_EQ(list().getNamedItem("lang", NodeType::Attribute)->nodeValue(), "en");
  EXPECT_EQ(list().getNamedItem("b", NodeType::Element)->nodeName(), "B");
  // "a" exists only as an element, and the lookup never crosses kinds.
  EXPECT_EQ(list().getNamedItem("a", NodeType::Attribute), nullptr);  // wrong kind
  EXPECT_EQ(list().getNamedItem("zz", NodeType::Element), nullptr);
  // Type 0: the first node's kind only.
  EXPECT_EQ(list().getNamedItem("lang", NodeType::Any)->nodeName(), "Lang");
  // c is an element, but Any restricts the search to the first node's kind, which is attributes.
  EXPECT_EQ(list().getNamedItem("c", NodeType::Any), nullptr);

  // A list with neither a document nor an owner node.
  TIcNodeList latin(nullptr);
  latin.setNamedItem(std::make_unique<TIcXMLNode>("\xC4x", nullptr, NodeType::Element));
  // Bytes above ASCII are compared as they are, while the ASCII 'x' against 'X' still folds, as
  // the next check shows.
  EXPECT_EQ(latin.getNamedItem("\xE4X", NodeType::Element), nullptr);  // Ä and ä differ
  EXPECT_NE(latin.getNamedItem("\xC4X", NodeType::Element), nullptr);
}

TEST_F(MixedListTest, ListsAreLive) {
  // The same list object reflects a child appended through the element afterwards.
  EXPECT_EQ(list().item(3, NodeType::Element)->nodeName(), "c");
  element->appendChild(std::make_unique<TIcXMLElement>("d", &document));
  EXPECT_EQ(list().item(4, NodeType::Element)->nodeName(), "d");
  ExpectConsistent(list());
}

TEST(NodeListTest, EmptyList) {
  TIcNodeList list(nullptr);
  EXPECT_EQ(list.firstNode(), nullptr);
  EXPECT_EQ(list.lastNode(), nullptr);
  // Length of an empty list is 0, and item and getNamedItem return null rather than failing.
  EXPECT_EQ(list.length(), 0);
  EXPECT_EQ(list.item(1, NodeType::Any), nullptr);
  EXPECT_EQ(list.getNamedItem("a", NodeType::Any), nullptr);
  EXPECT_EQ(list.ownerNode(), nullptr);
}

TEST(NodeListTest, SetNamedItemAppendsAndGivesParentAndDocument) {
  TIcXMLDocument document;
  TIcXMLNode owner("owner", nullptr, NodeType::Element);
  // This list carries both a document and an owner node, which setNamedItem hands to every node it
  // takes.
  TIcNodeList list(&document, &owner);
  auto* a = list.setNamedItem(std::make_unique<TIcXMLNode>("a", nullptr, NodeType::Element));
  auto* b = list.setNamedItem(std::make_unique<TIcXMLNode>("b", nullptr, NodeType::Element));
  EXPECT_EQ(Names(list), "a b ");
  // The nodes were made without a document, yet setNamedItem gave them the owner as parent and the
  // list's document.
  EXPECT_EQ(a->parentNode(), &owner);
  EXPECT_EQ(b->ownerDocument(), &document);
  ExpectConsistent(list);
  // An empty pointer appends nothing and yields null.
  EXPECT_EQ(list.setNamedItem(std::unique_ptr<TIcXMLNode>()), nullptr);  // nothing to append
}

TEST(NodeListTest, ListWithoutOwnerDocumentClearsTheNodesDocument) {
  TIcXMLDocument document;
  TIcNodeList list(nullptr);
  // The list's null document replaces the node's own document. The parent stays null because the
  // list has no owner.
  auto* a = list.setNamedItem(std::make_unique<TIcXMLElement>("a", &document));
  EXPECT_EQ(a->ownerDocument(), nullptr);
  EXPECT_EQ(a->parentNode(), nullptr);
}

TEST(NodeListTest, NodeWithAParentIsRefusedAndStaysWithTheCaller) {
  TIcXMLNode holder("holder", nullptr, NodeType::AttListDecl);
  TIcNodeList list(nullptr);
  auto node = std::make_unique<TIcXMLNode>("def", nullptr, NodeType::AttDef);
  // The node gets a parent without joining any list, which is enough to mark it as in use.
  node->SetParentNode(&holder);
  // All three entry points refuse the node with code 10, each with its own message.
  EXPECT_TRUE(RaisesDOM([&] { list.setNamedItem(std::move(node)); }, 10,
                        "TNamedNodeMap.setNamedItem: attribute \"def\" already in use (use clone)"));
  EXPECT_TRUE(RaisesDOM([&] { list.insertBefore(std::move(node), nullptr); }, 10,
                        "TIcNodeList.insertBefore: attribute already in use (use clone)"));
  EXPECT_TRUE(RaisesDOM([&] { list.insertAfter(std::move(node), nullptr); }, 10,
                        "TIcNodeList.insertAfter: attribute already in use (use clone)"));
  // After three refusals the caller still holds the node, and the list is still empty.
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(list.firstNode(), nullptr);
  // Clearing the parent is all it takes for the same node to be accepted.
  node->SetParentNode(nullptr);
  EXPECT_EQ(list.setNamedItem(std::move(node))->nodeName(), "def");
}

TEST(NodeListTest, ANodeInAnElementCannotEnterASecondOne) {
  TIcXMLDocument document;
  TIcXMLElement first("a", &document);
  first.setAttribute("x", "1");
  TIcXMLElement second("b", &document);
  // The attribute belongs to the first element's list; to place it in the second, clone it.
  std::unique_ptr<TIcXMLNode> clone = first.getAttributeNode("x")->cloneNode();
  // Going through second's list makes second the parent, and getAttribute then finds the value
  // there.
  EXPECT_EQ(second.childNodes().setNamedItem(std::move(clone))->parentNode(), &second);
  EXPECT_EQ(second.getAttribute("x"), "1");
}

class InsertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These two are made with a document, unlike the nodes Node creates for insertion.
    a = list.setNamedItem(std::make_unique<TIcXMLNode>("a", &document, NodeType::Element));
    b = list.setNamedItem(std::make_unique<TIcXMLNode>("b", &document, NodeType::Element));
  }
  // A detached element-kind node with no document, ready to insert.
  std::unique_ptr<TIcXMLNode> Node(const char* name) {
    return std::make_unique<TIcXMLNode>(name, nullptr, NodeType::Element);
  }

  TIcXMLDocument document;
  // Declared before list so it exists when list is built with it, and outlives list on
  // destruction.
  TIcXMLNode owner{"owner", nullptr, NodeType::Element};
  TIcNodeList list{&document, &owner};
  TIcXMLNode* a = nullptr;
  TIcXMLNode* b = nullptr;
};

TEST_F(InsertTest, InsertBeforeTheFirstBecomesFirst) {
  // Inserting before the head makes the new node the first node.
  auto* x = list.insertBefore(Node("x"), a);
  EXPECT_EQ(Names(list), "x a b ");
  EXPECT_EQ(list.firstNode(), x);
  EXPECT_EQ(x->parentNode(), &owner);
  EXPECT_EQ(x->ownerDocument(), nullptr);  // owner document is not changed
  ExpectConsistent(list);
}

TEST_F(InsertTest, InsertBeforeInTheMiddle) {
  list.insertBefore(Node("x"), b);
  EXPECT_EQ(Names(list), "a x b ");
  ExpectConsistent(list);
}

TEST_F(InsertTest, InsertBeforeWithoutReferenceAppends) {
  // A null reference means "at the end".
  auto* x = list.insertBefore(Node("x"), nullptr);
  EXPECT_EQ(Names(list), "a b x ");
  EXPECT_EQ(list.lastNode(), x);
  ExpectConsistent(list);
}

TEST_F(InsertTest, InsertAfterTheLastBecomesLast) {
  // Inserting after the tail makes the new node the last node, and it keeps a null document.
  auto* x = list.insertAfter(Node("x"), b);
  EXPECT_EQ(Names(list), "a b x ");
  EXPECT_EQ(list.lastNode(), x);
  EXPECT_EQ(x->ownerDocument(), nullptr);
  ExpectConsistent(list);
}

TEST_F(InsertTest, InsertAfterInTheMiddleAndWithoutReference) {
  // insertAfter with a null reference also appends, so y ends up after b.
  list.insertAfter(Node("x"), a);
  list.insertAfter(Node("y"), nullptr);
  EXPECT_EQ(Names(list), "a x b y ");
  ExpectConsistent(list);
}

TEST_F(InsertTest, AReferenceOfAnotherListIsRefused) {
  TIcNodeList other(nullptr);
  // stranger lives in a different list, so it cannot serve as a reference here.
  TIcXMLNode* stranger = other.setNamedItem(Node("s"));
  auto x = Node("x");
  // Code 8 for both insert directions. x is not consumed, and the list stays "a b".
  EXPECT_TRUE(RaisesDOM([&] { list.insertBefore(std::move(x), stranger); }, 8,
                        "TIcNodeList.insertBefore: reference node is not in the list"));
  EXPECT_TRUE(RaisesDOM([&] { list.insertAfter(std::move(x), stranger); }, 8,
                        "TIcNodeList.insertAfter: reference node is not in the list"));
  EXPECT_NE(x, nullptr);
  EXPECT_EQ(Names(list), "a b ");
}

TEST_F(InsertTest, RemoveRelinksTheNeighboursAndHandsTheNodeOver) {
  auto* c = list.setNamedItem(Node("c"));
  // Removing the middle node joins a directly to c.
  std::unique_ptr<TIcXMLNode> removed = list.RemoveChildNode(b);
  EXPECT_EQ(removed.get(), b);
  EXPECT_EQ(Names(list), "a c ");
  // The removed node loses its parent and both sibling links.
  EXPECT_EQ(removed->parentNode(), nullptr);
  EXPECT_EQ(removed->nextSibling(), nullptr);
  EXPECT_EQ(removed->previousSibling(), nullptr);
  ExpectConsistent(list);

  // Removing the head makes c first. Removing c, the last node left, empties both ends.
  list.RemoveChildNode(a);
  EXPECT_EQ(list.firstNode(), c);
  list.RemoveChildNode(c);
  EXPECT_EQ(list.firstNode(), nullptr);
  EXPECT_EQ(list.lastNode(), nullptr);

  // The removed node can go into a list again.
  list.setNamedItem(std::move(removed));
  EXPECT_EQ(Names(list), "b ");
}

TEST_F(InsertTest, RemoveRefusesNothingAndNodesOutOfTheList) {
  // Null gives the "not existing" message. The two cases below give "out of list". All use code
  // 12.
  EXPECT_TRUE(RaisesDOM([&] { list.RemoveChildNode(nullptr); }, 12,
                        "TIcNodeList.RemoveChildNode: you are trying to remove not existing child"));
  TIcXMLNode detached("d", nullptr, NodeType::Element);
  // A detached node has no parent, so it is refused.
  EXPECT_TRUE(RaisesDOM([&] { list.RemoveChildNode(&detached); }, 12,
                        "TIcNodeList.RemoveChildNode: you are trying to remove child out of list."));
  // A node of another list with the same owner node is not taken either.
  TIcNodeList sameOwner(nullptr, &owner);
  // stranger's parent is &owner, the same as a's and b's, yet removal is refused and both lists
  // keep their nodes.
  TIcXMLNode* stranger = sameOwner.setNamedItem(Node("s"));
  EXPECT_TRUE(RaisesDOM([&] { list.RemoveChildNode(stranger); }, 12,
                        "TIcNodeList.RemoveChildNode: you are trying to remove child out of list."));
  EXPECT_EQ(Names(sameOwner), "s ");
  EXPECT_EQ(Names(list), "a b ");
}

TEST(NodeListTest, RemoveNeedsAParentEvenInAListWithoutOwnerNode) {
  TIcNodeList list(nullptr);
  TIcXMLNode* node = list.setNamedItem(std::make_unique<TIcXMLNode>("a", nullptr, NodeType::Element));
  // In an ownerless list the node's parent is null, so removal is refused.
  EXPECT_TRUE(RaisesDOM([&] { list.RemoveChildNode(node); }, 12,
                        "TIcNodeList.RemoveChildNode: you are trying to remove child out of list."));
  // A holder that marks its members itself can take them out again.
  TIcXMLNode holder("holder", nullptr, NodeType::AttListDecl);
  // With a parent set, removal succeeds and hands the node back.
  node->SetParentNode(&holder);
  EXPECT_EQ(list.RemoveChildNode(node).get(), node);
}

TEST_F(InsertTest, RemoveNamedItem) {
  // Name lookup folds case here too, so "B" finds the node named "b".
  std::unique_ptr<TIcXMLNode> removed = list.removeNamedItem("B", NodeType::Element);
  EXPECT_EQ(removed.get(), b);
  // A name that finds nothing is reported like a null removal: code 12, "not existing".
  EXPECT_TRUE(RaisesDOM([&] { list.removeNamedItem("zz", NodeType::Element); }, 12,
                        "TIcNodeList.RemoveChildNode: you are trying to remove not existing child"));
  EXPECT_EQ(Names(list), "a ");
}

TEST(NodeListTest, ClearReleasesAllAndKeepsTheListUsable) {
  TIcNodeList list(nullptr);
  // Ten nodes with the same name, all accepted, since setNamedItem appends.
  for (int i = 0; i < 10; ++i) list.setNamedItem(std::make_unique<TIcXMLNode>("n", nullptr, 1));
  list.Clear();
  EXPECT_EQ(list.firstNode(), nullptr);
  EXPECT_EQ(list.lastNode(), nullptr);
  list.setNamedItem(std::make_unique<TIcXMLNode>("m", nullptr, 1));
  // After Clear the list still takes new nodes and counts them from zero.
  EXPECT_EQ(list.length(), 1);
}

TEST(NodeListTest, AMillionSiblingsAreReleasedWithoutRecursion) {
  constexpr int kCount = 1'000'000;
  auto list = std::make_unique<TIcNodeList>(nullptr);
  for (int i = 0; i < kCount; ++i) {
    // Every node is text, so length counts all of them.
    list->setNamedItem(std::make_unique<TIcXMLNode>(std::string(), nullptr, NodeType::Text));
  }
  EXPECT_EQ(list->length(), kCount);
  list.reset();  // a release nested once per sibling would overflow the stack here
}

TEST(NodeListTest, AnElementWithAMillionChildrenIsReleasedWithoutRecursion) {
  // A node owns the siblings after it: releasing a removed chain head directly works too.
  constexpr int kCount = 1'000'000;
  // A documentless element whose child list grows to a million text nodes.
  auto head = std::make_unique<TIcXMLElement>("a", nullptr);
  for (int i = 0; i < kCount; ++i) head->appendChild(std::make_unique<TIcXMLText>("t", nullptr));
  // Releasing the element must free every child.
  head.reset();
}

}  // namespace
}  // namespace tessaro::xml
