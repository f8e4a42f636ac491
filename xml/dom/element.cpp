/*
 * Implements element operations on the child list that holds attributes and content together:
 * appending nodes, picking children by type, importing another element's children and deep
 * copying. Appended text goes through the node's value rule and is taken out again when the rule
 * raises or leaves only blank text. Both tree walks, giving a subtree its owner document and
 * cloning, keep an explicit stack instead of recursing, so a deep tree does not deepen the call
 * stack. cloneNode makes each element's copy through the virtual CloneShell, so subclasses get
 * copies of their own class, then fills those shells from a stack of source and target pairs.
 */
#include "xml/dom/element.h"

#include <utility>
#include <vector>

#include "xml/dom/character_data.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

TIcXMLElement::TIcXMLElement(const std::string& name, TIcXMLDocument* ownerDocument)
    : TIcContainer(CheckedName(name), ownerDocument, NodeType::Element) {}

TIcXMLElement::TIcXMLElement(TScannedName, std::string_view name, TIcXMLDocument* ownerDocument)
    : TIcContainer(TScannedName{}, name, ownerDocument, NodeType::Element) {}

TIcXMLCData* TIcXMLElement::appendCData(std::unique_ptr<TIcXMLCData>&& section) {
  return childNodes().setNamedItem(std::move(section));
}

TIcXMLText* TIcXMLElement::appendText(std::unique_ptr<TIcXMLText>&& text) {
  TIcXMLText* appended = childNodes().setNamedItem(std::move(text));
  if (!appended) return nullptr;
  try {
    appended->NormalizeValue();
  } catch (...) {
    // A text whose references fail is not left behind half-read.
    childNodes().RemoveChildNode(appended);
    throw;
  }
  // Blank text after normalising is not kept: the node is unlinked, and the pointer
  // RemoveChildNode hands back is dropped at once, which releases it.
  if (IsBlankText(appended->nodeValue())) {
    childNodes().RemoveChildNode(appended);  // released here
    return nullptr;
  }
  return appended;
}

std::unique_ptr<TIcXMLNode> TIcXMLElement::removeChild(TIcXMLNode* node) {
  return childNodes().RemoveChildNode(node);
}

TIcXMLElement* TIcXMLElement::firstChildElement() const {
  // FirstOfType matches by type code only, so the cast yields none for a node of type 1 that is
  // not a TIcXMLElement.
  return dynamic_cast<TIcXMLElement*>(childNodes().FirstOfType(NodeType::Element));
}

TIcXMLElement* TIcXMLElement::nextSiblingElement() const {
  return dynamic_cast<TIcXMLElement*>(NextSameType());
}

void TIcXMLElement::CopyChildElements(TIcNodeList& list) const {
  CopyChildrenOfType(list, NodeType::Element);
}

namespace {

// Gives node and every node below it the document, without recursion.
void SetSubtreeDocument(TIcXMLNode& node, TIcXMLDocument* document) {
  // Nodes are popped last first, so the visit order is not document order; only the owner document
  // is set, so the order does not matter.
  std::vector<TIcXMLNode*> pending{&node};
  while (!pending.empty()) {
    TIcXMLNode* current = pending.back();
    pending.pop_back();
    current->SetOwnerDocument(document);
    if (auto* container = dynamic_cast<TIcContainer*>(current)) {
      for (TIcXMLNode* child = container->firstChild(); child; child = child->nextSibling()) {
        pending.push_back(child);
      }
    }
  }
}

}  // namespace

void TIcXMLElement::ImportChildren(TIcXMLElement& source) {
  // The source may be this element; its own clones, appended behind its last child, are not
  // imported again.
  const TIcXMLNode* last = source.childNodes().lastNode();
  for (TIcXMLNode* child = source.firstChild(); child; child = child->nextSibling()) {
    // Attributes stay behind. Every other child is given this element's document in place, its
    // subtree included, before it is cloned, because a clone copies the owner document from its
    // source.
    if (child->nodeType() != NodeType::Attribute) {
      SetSubtreeDocument(*child, ownerDocument());
      childNodes().setNamedItem(child->cloneNode());
    }
    // Checked after the append, so the last original child is still imported; with source == this
    // and children a, b, last is b and the loop stops before it reaches the clones a', b'.
    if (child == last) break;
  }
}

std::unique_ptr<TIcXMLElement> TIcXMLElement::CloneShell() const {
  // Goes through the checked-name constructor, so a name that is not an XML name raises code 5
  // here.
  auto shell = std::make_unique<TIcXMLElement>(nodeName(), ownerDocument());
  shell->setNodeValue(nodeValue());
  return shell;
}

std::unique_ptr<TIcXMLNode> TIcXMLElement::cloneNode() const {
  std::unique_ptr<TIcXMLElement> root = CloneShell();
  // Each pair is a source element whose children still have to be copied into its shell.
  std::vector<std::pair<const TIcXMLElement*, TIcXMLElement*>> pending{{this, root.get()}};
  while (!pending.empty()) {
    auto [source, target] = pending.back();
    pending.pop_back();
    // Children of one source go into their target in order. An element child gets an empty shell,
    // appended in place now, and its own children are filled when its pair is popped, so sibling
    // order holds even though the stack pops last first.
    for (TIcXMLNode* child = source->firstChild(); child; child = child->nextSibling()) {
      if (const auto* element = dynamic_cast<const TIcXMLElement*>(child)) {
        pending.emplace_back(element, target->appendChild(element->CloneShell()));
      } else {
        // Every non-element child, attributes included, is copied whole by its own cloneNode.
        target->appendChild(child->cloneNode());
      }
    }
  }
  return root;
}

}  // namespace tessaro::xml
