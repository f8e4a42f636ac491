#pragma once
// A chain of nodes linked through the nodes' own sibling links. The list owns its nodes: it
// holds the first, and each node the one after it. It is live: item and length walk the chain
// on every call; nothing is indexed or copied.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string_view>

#include "xml/dom/node.h"

namespace tessaro::xml {

class TIcNodeList {
 public:
  // An empty list. Every node put into it gets ownerNode as its parent (none for the first
  // form); appended nodes also get ownerDocument as their owner document.
  explicit TIcNodeList(TIcXMLDocument* ownerDocument);
  TIcNodeList(TIcXMLDocument* ownerDocument, TIcXMLNode* ownerNode);
  // Releases every node of the chain, without recursion.
  virtual ~TIcNodeList();

  TIcNodeList(const TIcNodeList&) = delete;
  TIcNodeList& operator=(const TIcNodeList&) = delete;

  TIcXMLDocument* ownerDocument() const { return FOwnerDocument; }
  TIcXMLNode* ownerNode() const { return FOwnerNode; }

  // First and last node of any type; none when the list is empty.
  TIcXMLNode* firstNode() const { return FFirst.get(); }
  TIcXMLNode* lastNode() const { return FLast; }
  // The first node of that type; NodeType::Any gives the first node whatever its type.
  TIcXMLNode* FirstOfType(TNodeType type) const;

  // The index-th node of the type's walk (FirstOfType, then NextSameType). 1-based: 1, 0 and
  // negative indexes give the first node; an index past the end gives none.
  virtual TIcXMLNode* item(std::int64_t index, TNodeType type) const;
  // The first node and the later nodes of the first node's type: a list that mixes types counts
  // only its first node's kind. 0 for an empty list.
  virtual std::int64_t length() const;
  // The first node of the type's walk whose name equals name with the ASCII letters folded;
  // with NodeType::Any the walk covers the nodes of the first node's type. None when none
  // matches.
  TIcXMLNode* getNamedItem(std::string_view name, TNodeType type) const;

  // Append. A node that has a parent is refused with EIcDOMException code 10
  // ("TNamedNodeMap.setNamedItem: attribute "<name>" already in use (use clone)") and stays with
  // the caller. Otherwise the list takes it: its parent becomes the owner node and its owner
  // document the list's. Returns the node; a null node is ignored (none).
  template <std::derived_from<TIcXMLNode> T>
  T* setNamedItem(std::unique_ptr<T>&& node) {
    T* raw = node.get();
    if (raw) {
      Append(raw);
      node.release();
    }
    return raw;
  }
  // Links the node in front of reference (it becomes first when reference was first): parent
  // set, owner document kept. Without a reference it appends as setNamedItem does. A node with a parent is
  // refused with code 10 ("TIcNodeList.insertBefore: attribute already in use (use clone)"); a reference that
  // is not in this list with code 8. Returns the node.
  template <std::derived_from<TIcXMLNode> T>
  T* insertBefore(std::unique_ptr<T>&& node, TIcXMLNode* reference) {
    T* raw = node.get();
    if (raw) {
      InsertBefore(raw, reference);
      node.release();
    }
    return raw;
  }
  // As insertBefore, after the reference (it becomes last when reference was last); the refusal
  // reads "TIcNodeList.insertAfter: attribute already in use (use clone)".
  template <std::derived_from<TIcXMLNode> T>
  T* insertAfter(std::unique_ptr<T>&& node, TIcXMLNode* reference) {
    T* raw = node.get();
    if (raw) {
      InsertAfter(raw, reference);
      node.release();
    }
    return raw;
  }

  // Unlinks the node and hands it to the caller, with no parent and no siblings. No node raises
  // code 12 ("TIcNodeList.RemoveChildNode: you are trying to remove not existing child"); a
  // node without parent, or one that is not in this list, raises code 12 ("TIcNodeList.
  // RemoveChildNode: you are trying to remove child out of list.").
  virtual std::unique_ptr<TIcXMLNode> RemoveChildNode(TIcXMLNode* node);
  // getNamedItem, then RemoveChildNode of its result (so no match raises code 12).
  virtual std::unique_ptr<TIcXMLNode> removeNamedItem(std::string_view name, TNodeType type);

  // Releases every node; the list stays, empty.
  void Clear();

  // Counts every change of the chain (a node linked in or out, a node in it renamed or retyped),
  // so that an index over the list can tell whether it still describes it.
  std::uint64_t Changes() const { return FChanges; }

 private:
  friend class TIcXMLNode;  // counts renames and retypes of its nodes

  // Inline: the reader appends every node it builds through here.
  void Append(TIcXMLNode* node) {
    if (node->FParent) [[unlikely]]
      RefuseAppend(*node);
    Adopt(node);
    node->FOwnerDocument = FOwnerDocument;
    node->FPreviousSibling = FLast;
    // The link taken is empty: the last node has no sibling after it, an empty list no first.
    (FLast ? FLast->FNextSibling : FFirst).reset(node);
    FLast = node;
  }
  [[noreturn]] static void RefuseAppend(const TIcXMLNode& node);
  void InsertBefore(TIcXMLNode* node, TIcXMLNode* reference);
  void InsertAfter(TIcXMLNode* node, TIcXMLNode* reference);
  void Adopt(TIcXMLNode* node) {
    ++FChanges;
    node->FParent = FOwnerNode;
    node->FList = this;
  }

  TIcXMLDocument* FOwnerDocument;
  TIcXMLNode* FOwnerNode;
  std::unique_ptr<TIcXMLNode> FFirst;  // owns the chain
  TIcXMLNode* FLast = nullptr;
  std::uint64_t FChanges = 0;
};

}  // namespace tessaro::xml
