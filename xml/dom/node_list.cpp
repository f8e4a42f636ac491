/*
 * Manages the sibling chain: the list owns the first node, each node owns the next, and FLast and
 * each node's FPreviousSibling are plain back pointers that every insert and removal keeps in
 * step. Typed lookups walk the chain, with NodeType::Any matching the first node; item, length and
 * getNamedItem then step through NextSameType, so they see only nodes of that first match's type.
 * Chains are freed through TIcXMLNode::ReleaseChain, which does not recurse however long they are.
 * Clear and RemoveChildNode raise FChanges, the count TNameIndex compares to tell its tables are
 * stale.
 */
#include "xml/dom/node_list.h"

#include "xml/dom/dom_exception.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

TIcNodeList::TIcNodeList(TIcXMLDocument* ownerDocument) : TIcNodeList(ownerDocument, nullptr) {}

TIcNodeList::TIcNodeList(TIcXMLDocument* ownerDocument, TIcXMLNode* ownerNode)
    : FOwnerDocument(ownerDocument), FOwnerNode(ownerNode) {}

// No change is counted: nothing reads the count of a list that goes.
TIcNodeList::~TIcNodeList() { TIcXMLNode::ReleaseChain(std::move(FFirst), FLast); }

void TIcNodeList::Clear() {
  // FFirst is moved out before the release, so the list is already empty while the chain is freed.
  ++FChanges;
  TIcXMLNode::ReleaseChain(std::move(FFirst), FLast);
  FLast = nullptr;
}

TIcXMLNode* TIcNodeList::FirstOfType(TNodeType type) const {
  if (type == NodeType::Any) return FFirst.get();
  for (TIcXMLNode* node = FFirst.get(); node; node = node->FNextSibling.get()) {
    if (node->FNodeType == type) return node;
  }
  return nullptr;
}

// Counts from 1: item(3, Text) is the third text node and none when there are fewer; an index of 1
// or less, 0 and negatives included, gives the first match.
TIcXMLNode* TIcNodeList::item(std::int64_t index, TNodeType type) const {
  TIcXMLNode* node = FirstOfType(type);
  for (std::int64_t step = 1; node && step < index; ++step) node = node->NextSameType();
  return node;
}

// Counts only nodes of the first node's type: for the chain attribute, attribute, element it gives
// 2, and 0 for an empty list.
std::int64_t TIcNodeList::length() const {
  std::int64_t count = 0;
  for (TIcXMLNode* node = FFirst.get(); node; node = node->NextSameType()) ++count;
  return count;
}

// The first match in list order, with names compared with ASCII case folded; with type Any it
// searches only the first node's type.
TIcXMLNode* TIcNodeList::getNamedItem(std::string_view name, TNodeType type) const {
  for (TIcXMLNode* node = FirstOfType(type); node; node = node->NextSameType()) {
    if (SameText(node->FName, name)) return node;
  }
  return nullptr;
}

void TIcNodeList::RefuseAppend(const TIcXMLNode& node) {
  throw EIcDOMException(DOMCode::INUSE_ATTRIBUTE_ERR, "TNamedNodeMap.setNamedItem: attribute \"" +
                                                          node.FName + "\" already in use (use clone)");
}

void TIcNodeList::InsertBefore(TIcXMLNode* node, TIcXMLNode* reference) {
  // A node that has a parent is refused before anything changes; a null reference appends at the
  // end.
  if (node->FParent) {
    throw EIcDOMException(DOMCode::INUSE_ATTRIBUTE_ERR,
                          "TIcNodeList.insertBefore: attribute already in use (use clone)");
  }
  if (!reference) return Append(node);
  // Membership is read from the reference's FList back pointer, so a node of another list raises
  // NOT_FOUND_ERR before either chain is touched.
  if (reference->FList != this) {
    throw EIcDOMException(DOMCode::NOT_FOUND_ERR,
                          "TIcNodeList.insertBefore: reference node is not in the list");
  }
  Adopt(node);
  TIcXMLNode* previous = reference->FPreviousSibling;
  // link is the owning pointer that holds reference: FFirst when reference is first, else its
  // previous sibling's FNextSibling. node takes over reference and the rest of the chain, and link
  // then owns node; FLast stays as it is because node goes before an existing node.
  std::unique_ptr<TIcXMLNode>& link = previous ? previous->FNextSibling : FFirst;
  node->FNextSibling = std::move(link);
  node->FPreviousSibling = previous;
  reference->FPreviousSibling = node;
  link.reset(node);
}

void TIcNodeList::InsertAfter(TIcXMLNode* node, TIcXMLNode* reference) {
  if (node->FParent) {
    throw EIcDOMException(DOMCode::INUSE_ATTRIBUTE_ERR,
                          "TIcNodeList.insertAfter: attribute already in use (use clone)");
  }
  if (!reference) return Append(node);
  if (reference->FList != this) {
    throw EIcDOMException(DOMCode::NOT_FOUND_ERR,
                          "TIcNodeList.insertAfter: reference node is not in the list");
  }
  Adopt(node);
  // node takes over reference's successors; when reference had none, node becomes the last node.
  node->FNextSibling = std::move(reference->FNextSibling);
  if (node->FNextSibling) {
    node->FNextSibling->FPreviousSibling = node;
  } else {
    FLast = node;
  }
  node->FPreviousSibling = reference;
  reference->FNextSibling.reset(node);
}

std::unique_ptr<TIcXMLNode> TIcNodeList::RemoveChildNode(TIcXMLNode* node) {
  if (!node) {
    throw EIcDOMException(DOMCode::INVALID_POINTER_ERR,
                          "TIcNodeList.RemoveChildNode: you are trying to remove not existing child");
  }
  // The node must have a parent and be held by this list; otherwise the call raises and nothing
  // changes.
  if (!node->FParent || node->FList != this) {
    throw EIcDOMException(DOMCode::INVALID_POINTER_ERR,
                          "TIcNodeList.RemoveChildNode: you are trying to remove child out of list.");
  }
  ++FChanges;
  TIcXMLNode* previous = node->FPreviousSibling;
  // Ownership moves instead of being dropped: for a, b, c, removing b takes b out of a's link, and
  // the link then takes c, so the rest of the chain is never released.
  std::unique_ptr<TIcXMLNode>& link = previous ? previous->FNextSibling : FFirst;
  std::unique_ptr<TIcXMLNode> removed = std::move(link);
  link = std::move(removed->FNextSibling);
  if (link) {
    link->FPreviousSibling = previous;
  } else {
    FLast = previous;
  }
  // The returned node is detached and owns no siblings, so releasing it frees only that node and
  // what it owns.
  removed->FPreviousSibling = nullptr;
  removed->FParent = nullptr;
  removed->FList = nullptr;
  return removed;
}

std::unique_ptr<TIcXMLNode> TIcNodeList::removeNamedItem(std::string_view name, TNodeType type) {
  // A name that is not found passes null on, which RemoveChildNode refuses with
  // INVALID_POINTER_ERR.
  return RemoveChildNode(getNamedItem(name, type));
}

}  // namespace tessaro::xml
