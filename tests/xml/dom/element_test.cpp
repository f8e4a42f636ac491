/*
 * Exercises the element node type: its construction and name check, child-element navigation that
 * passes over attributes, text and comments, appending and removing children, deep cloning,
 * collecting attributes and importing children across documents. Outline renders a container's
 * children as one compact string, so a whole subtree can be checked in a single comparison.
 * ElementTreeTest builds one fixed tree in SetUp that several tests compare against. The depth
 * tests use Nest to build chains of kDepth nested elements and check that releasing, cloning,
 * walking and attribute collection all finish on trees that deep.
 */
#include "xml/dom/element.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "xml/dom/dom_exception_expect.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/pi.h"

namespace tessaro::xml {
namespace {

using test::RaisesDOM;

// The children of a container as a compact text: elements by name, text as "'value'",
// attributes as "@name=value", other nodes by their type code.
std::string Outline(const TIcXMLNode& node) {
  // The dynamic_cast yields null for nodes that are not containers, such as text, so those nodes
  // render as their bare name.
  const auto* container = dynamic_cast<const TIcContainer*>(&node);
  std::string text = node.nodeName();
  // A container with no children prints without parentheses. Attributes count as children here, so
  // "b(@id=b1)" gets them but a bare "c" element would not.
  if (!container || !container->firstChild()) return text;
  text += "(";
  for (TIcXMLNode* child = container->firstChild(); child; child = child->nextSibling()) {
    // Puts a separator before every child except the first, so "a(x y)" has no leading or trailing
    // space.
    if (child != container->firstChild()) text += " ";
    switch (child->nodeType()) {
      case NodeType::Element:
        text += Outline(*child);
        break;
      case NodeType::Attribute:
        // Attributes sit in the element's own child list, so they show up inline in document order
        // among the other children.
        text += "@" + child->nodeName() + "=" + child->nodeValue();
        break;
      case NodeType::Text:
        text += "'" + child->nodeValue() + "'";
        break;
      default:
        // Every other kind prints as "#" plus its numeric type code. In the fixture tree the
        // comment shows as #5, the CDATA as #4 and the processing instruction as #6.
        text += "#" + std::to_string(child->nodeType());
        break;
    }
  }
  return text + ")";
}

TEST(ElementTest, IsAContainerOfTypeOneWithACheckedName) {
  TIcXMLDocument document;
  TIcXMLElement element("definitions", &document);
  EXPECT_EQ(element.nodeType(), NodeType::Element);
  EXPECT_EQ(element.nodeName(), "definitions");
  EXPECT_EQ(element.childNodes().ownerNode(), &element);
  EXPECT_EQ(element.childNodes().ownerDocument(), &document);
  // The constructor itself rejects a name containing '<' with DOM exception code 5, so no element
  // object ever exists.
  EXPECT_TRUE(RaisesDOM([&] { TIcXMLElement("<a>", &document); }, 5,
                        "TIcXMLDocument.TIcXMLNode.Create(\"<a>\"): invalid character(s) for name"));
}

TEST(ElementTest, ChildElementNavigationSkipsOtherNodes) {
  TIcXMLDocument document;
  // setDocumentElement keeps ownership and returns a raw pointer to the adopted element, so the
  // test can keep using it.
  auto* root = document.setDocumentElement(std::make_unique<TIcXMLElement>("definitions", &document));
  // The attribute is added before any content, so it becomes the first child. The last check in
  // this test relies on that.
  root->setAttribute("version", "2");
  root->appendChild(std::make_unique<TIcXMLText>("\n  ", &document));
  auto* first = root->appendChild(std::make_unique<TIcXMLElement>("definition", &document));
  root->appendComment(std::make_unique<TIcXMLComment>("c", &document));
  auto* second = root->appendChild(std::make_unique<TIcXMLElement>("definition", &document));
  first->appendChild(std::make_unique<TIcXMLElement>("inner", &document));

  // firstChildElement passes over the attribute and the whitespace text to reach the first
  // element.
  EXPECT_EQ(root->firstChildElement(), first);
  // nextSiblingElement passes over the comment between the two definitions.
  EXPECT_EQ(first->nextSiblingElement(), second);
  EXPECT_EQ(second->nextSiblingElement(), nullptr);
  // second has no children at all. The "inner" element belongs to first and is not reachable from
  // second.
  EXPECT_EQ(second->firstChildElement(), nullptr);
  EXPECT_EQ(root->firstChild()->nodeName(), "version");
}

TEST(ElementTest, HasChildOfKind) {
  TIcXMLDocument document;
  TIcXMLElement element("e", &document);
  element.setAttribute("a", "1");
  // An element whose only child is an attribute counts as having none of the three kinds.
  EXPECT_FALSE(element.hasChildElements());
  EXPECT_FALSE(element.hasText());
  EXPECT_FALSE(element.hasCDATA());
  element.appendChild(std::make_unique<TIcXMLElement>("c", &document));
  element.appendText(std::make_unique<TIcXMLText>("t", &document));
  element.appendCData(std::make_unique<TIcXMLCData>("d", &document));
  EXPECT_TRUE(element.hasChildElements());
  EXPECT_TRUE(element.hasText());
  EXPECT_TRUE(element.hasCDATA());
}

TEST(ElementTest, AppendTextKeepsTextAndDropsBlankText) {
  TIcXMLDocument document;
  TIcXMLElement element("p", &document);
  TIcXMLText* kept = element.appendText(std::make_unique<TIcXMLText>(" x ", &document));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->nodeValue(), " x ");
  EXPECT_EQ(kept->parentNode(), &element);
  // Text made only of space, tab, CR and LF is dropped. The call returns null and the outline
  // keeps just ' x '.
  EXPECT_EQ(element.appendText(std::make_unique<TIcXMLText>(" \t\r\n", &document)), nullptr);
  EXPECT_EQ(Outline(element), "p(' x ')");
  // A null node is accepted and also yields null.
  EXPECT_EQ(element.appendText(nullptr), nullptr);
}

TEST(ElementTest, RemoveChildHandsTheNodeBack) {
  TIcXMLDocument document;
  TIcXMLElement element("e", &document);
  auto* child = element.appendChild(std::make_unique<TIcXMLElement>("c", &document));
  element.appendChild(std::make_unique<TIcXMLText>("t", &document));
  // removeChild hands ownership back to the caller and clears the node's parent.
  std::unique_ptr<TIcXMLNode> removed = element.removeChild(child);
  EXPECT_EQ(removed.get(), child);
  EXPECT_EQ(removed->parentNode(), nullptr);
  EXPECT_EQ(Outline(element), "e('t')");
  // Once detached, the node has no parent, so removing it again is refused as "out of list". A
  // null node gets the "not existing" message instead. Both use code 12.
  EXPECT_TRUE(RaisesDOM([&] { element.removeChild(removed.get()); }, 12,
                        "TIcNodeList.RemoveChildNode: you are trying to remove child out of list."));
  EXPECT_TRUE(RaisesDOM([&] { element.removeChild(nullptr); }, 12,
                        "TIcNodeList.RemoveChildNode: you are trying to remove not existing child"));
}

TEST(ElementTest, AppendChildRefusesANodeThatHasAParent) {
  TIcXMLDocument document;
  TIcXMLElement first("a", &document);
  auto node = std::make_unique<TIcXMLElement>("c", &document);
  // Gives the node a parent without putting it in any list, which is enough for appendChild to
  // treat it as in use.
  node->SetParentNode(&first);
  TIcXMLElement second("b", &document);
  // Refused with code 10. The message speaks of an attribute even though the node is an element.
  EXPECT_TRUE(RaisesDOM([&] { second.appendChild(std::move(node)); }, 10,
                        "TNamedNodeMap.setNamedItem: attribute \"c\" already in use (use clone)"));
  // The test requires the refused node to stay with the caller.
  EXPECT_NE(node, nullptr);
}

class ElementTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixture tree: root(@id) holding a(@id, @class, text, b(@id)), a comment, and c(CDATA, PI,
    // @id).
    root = document.setDocumentElement(std::make_unique<TIcXMLElement>("root", &document));
    root->setAttribute("id", "r");
    auto* a = root->appendChild(std::make_unique<TIcXMLElement>("a", &document));
    a->setAttribute("id", "a1");
    a->setAttribute("class", "x");
    a->appendText(std::make_unique<TIcXMLText>("hello", &document));
    auto* b = a->appendChild(std::make_unique<TIcXMLElement>("b", &document));
    b->setAttribute("id", "b1");
    root->appendComment(std::make_unique<TIcXMLComment>("note", &document));
    auto* c = root->appendChild(std::make_unique<TIcXMLElement>("c", &document));
    c->appendCData(std::make_unique<TIcXMLCData>("raw", &document));
    c->appendProcessingInstruction(std::make_unique<TIcXMLPi>("pi", &document, "data"));
    // c's attribute is set after its content, and the outline shows it last. So setAttribute on an
    // element that already has children appends rather than moving the attribute to the front.
    c->setAttribute("id", "c1");
  }

  TIcXMLDocument document;
  TIcXMLElement* root = nullptr;
};

TEST_F(ElementTreeTest, CloneCopiesAttributesAndTheWholeSubtree) {
  // Gives the element a node value so the test can check that the clone copies it.
  root->setNodeValue("v");
  std::unique_ptr<TIcXMLNode> clone = root->cloneNode();
  // The clone must be an exact TIcXMLElement, not a base-class copy.
  ASSERT_EQ(typeid(*clone), typeid(TIcXMLElement));
  EXPECT_EQ(Outline(*clone), Outline(*root));
  EXPECT_EQ(Outline(*clone), "root(@id=r a(@id=a1 @class=x 'hello' b(@id=b1)) #5 c(#4 #6 @id=c1))");
  EXPECT_EQ(clone->nodeValue(), "v");
  EXPECT_EQ(clone->ownerDocument(), &document);
  // The source is the document element, yet the clone comes back detached, with no parent and no
  // siblings.
  EXPECT_EQ(clone->parentNode(), nullptr);
  EXPECT_EQ(clone->nextSibling(), nullptr);

  // Independent copies, correctly linked, of the right classes.
  auto& copy = static_cast<TIcXMLElement&>(*clone);
  TIcXMLElement* copyA = copy.firstChildElement();
  // The copy's children are new objects, not shared with the original.
  EXPECT_NE(copyA, root->firstChildElement());
  EXPECT_EQ(copyA->parentNode(), &copy);
  EXPECT_EQ(copyA->firstChildElement()->parentNode(), copyA);
  // copyA's next element sibling is the copy of c. Its first child must still be a CDATA object
  // after cloning.
  EXPECT_EQ(typeid(*copyA->nextSiblingElement()->firstChild()), typeid(TIcXMLCData));
  EXPECT_EQ(typeid(*copy.firstAttribute()), typeid(TIcXMLAttr));
  // Changing the copy's attribute leaves the original's value unchanged.
  copyA->setAttribute("id", "changed");
  EXPECT_EQ(root->firstChildElement()->getAttribute("id"), "a1");
}

TEST_F(ElementTreeTest, CopyChildElementsClonesOnlyElements) {
  TIcNodeList list(&document);
  // Appends clones of the two element children a and c. Length counts the first node's kind, which
  // is element here, giving 2.
  root->CopyChildElements(list);
  EXPECT_EQ(list.length(), 2);
  // Indexes are one-based, and the clone keeps its full subtree.
  EXPECT_EQ(Outline(*list.item(1, NodeType::Element)), "a(@id=a1 @class=x 'hello' b(@id=b1))");
  EXPECT_EQ(list.item(2, NodeType::Element)->nodeName(), "c");
}

TEST_F(ElementTreeTest, CollectAttributesOfTypeDepthFirstInDocumentOrder) {
  // Without declarations every attribute is CDATA.
  std::unique_ptr<TIcNodeList> list = root->CollectAttributesOfType(TAttrType::CDATA);
  std::string values;
  for (TIcXMLNode* node = list->firstNode(); node; node = node->nextSibling()) {
    values += node->nodeValue() + " ";
    // Every clone's parent is root, the list's owner, not the element the attribute came from.
    EXPECT_EQ(node->parentNode(), root);  // the list's owner node
  }
  EXPECT_EQ(values, "r a1 x b1 c1 ");
  EXPECT_EQ(list->ownerNode(), root);
  EXPECT_EQ(list->ownerDocument(), &document);
  // Clones: the originals stay where they were.
  EXPECT_EQ(root->getAttributeNode("id")->parentNode(), root);
  // The list holds a clone, so its first node is a different object from root's own id attribute.
  EXPECT_NE(list->firstNode(), root->getAttributeNode("id"));

  // No attribute here has the ID type, so the returned list is empty but not null.
  EXPECT_EQ(root->CollectAttributesOfType(TAttrType::ID)->firstNode(), nullptr);
}

TEST_F(ElementTreeTest, ImportChildrenClonesAllButAttributesAndMovesTheSourceToThisDocument) {
  TIcXMLDocument target;
  auto* host = target.setDocumentElement(std::make_unique<TIcXMLElement>("host", &target));
  host->appendChild(std::make_unique<TIcXMLText>("before", &target));
  TIcXMLElement* a = root->firstChildElement();
  // Appends clones of root's non-attribute children after host's existing text. It also re-points
  // root's descendants to the target document.
  host->ImportChildren(*root);
  // 'before' stays first, and root's own @id is not copied into host.
  EXPECT_EQ(Outline(*host), "host('before' a(@id=a1 @class=x 'hello' b(@id=b1)) #5 c(#4 #6 @id=c1))");
  // The source's nodes, down their subtrees, now name the importing document...
  EXPECT_EQ(a->ownerDocument(), &target);
  EXPECT_EQ(a->firstChildElement()->ownerDocument(), &target);
  EXPECT_EQ(a->getAttributeNode("id")->ownerDocument(), &target);
  // ...except the source's own attributes, which are not imported.
  EXPECT_EQ(root->getAttributeNode("id")->ownerDocument(), &document);
  // The copies belong to the host.
  TIcXMLElement* copy = host->firstChildElement();
  EXPECT_NE(copy, a);
  EXPECT_EQ(copy->parentNode(), host);
  EXPECT_EQ(copy->ownerDocument(), &target);
  // The source keeps its children.
  EXPECT_EQ(root->firstChildElement(), a);
}

TEST_F(ElementTreeTest, ImportChildrenFromItselfCopiesEachChildOnce) {
  TIcXMLElement* c = root->firstChildElement()->nextSiblingElement();
  // Importing c into itself copies only the children present when the call starts: CDATA and PI
  // are added once each, and the attribute is not copied.
  c->ImportChildren(*c);
  EXPECT_EQ(Outline(*c), "c(#4 #6 @id=c1 #4 #6)");
}

// Nesting far deeper than any recursion could follow.
constexpr int kDepth = 100'000;

// At each level, Nest gives the current element a "level" attribute of i, appends a new element
// that becomes the current one, and gives that new element a text child. It returns the innermost
// element, which has no level attribute. For example, depth 2 gives root(level 0) → e(level 1) →
// e.
TIcXMLElement* Nest(TIcXMLElement* top, TIcXMLDocument* document, int depth) {
  for (int i = 0; i < depth; ++i) {
    top->setAttribute("level", std::to_string(i));
    top = top->appendChild(std::make_unique<TIcXMLElement>("e", document));
    top->appendChild(std::make_unique<TIcXMLText>("t", document));
  }
  return top;
}

TEST(ElementDepthTest, ADeepTreeIsReleasedWithoutRecursion) {
  // A documentless root, so only the element itself owns the chain.
  auto root = std::make_unique<TIcXMLElement>("root", nullptr);
  Nest(root.get(), nullptr, kDepth);
  // Releasing the root must free all kDepth levels below it.
  root.reset();
}

TEST(ElementDepthTest, ADeepDocumentIsReleasedWithoutRecursion) {
  auto document = std::make_unique<TIcXMLDocument>();
  Nest(document->setDocumentElement(std::make_unique<TIcXMLElement>("root", document.get())), document.get(),
       kDepth);
  // The document owns the whole chain through its document element.
  document.reset();
}

TEST(ElementDepthTest, ADeepTreeIsClonedAndWalkedWithoutRecursion) {
  TIcXMLDocument document;
  auto* root = document.setDocumentElement(std::make_unique<TIcXMLElement>("root", &document));
  Nest(root, &document, kDepth);

  // Deep-clones all kDepth + 1 levels.
  std::unique_ptr<TIcXMLNode> clone = root->cloneNode();
  int depth = 0;
  for (auto* element = static_cast<TIcXMLElement*>(clone.get()); element;
       element = element->firstChildElement()) {
    // The innermost element (depth == kDepth) has no level attribute, so the check is skipped
    // there.
    ASSERT_TRUE(depth == kDepth || element->getAttribute("level") == std::to_string(depth));
    ++depth;
  }
  // The walk visits the root plus kDepth nested elements.
  EXPECT_EQ(depth, kDepth + 1);

  std::unique_ptr<TIcNodeList> attributes = root->CollectAttributesOfType(TAttrType::CDATA);
  // Nest sets one attribute per level, none on the innermost element, so there are kDepth in
  // total.
  EXPECT_EQ(attributes->length(), kDepth);  // one per level but the innermost
  // In depth-first order the last item is the deepest attribute, which Nest set with i = kDepth -
  // 1.
  EXPECT_EQ(attributes->item(kDepth, NodeType::Attribute)->nodeValue(), std::to_string(kDepth - 1));
}

}  // namespace
}  // namespace tessaro::xml
