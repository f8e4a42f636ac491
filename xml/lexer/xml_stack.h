#pragma once
// The stack of open nodes through which the parsers build the document model: the top is the
// element being filled, or the declaration being read. It only refers to the nodes; the
// document owns them.

#include <cstddef>
#include <string>
#include <vector>

namespace tessaro::xml {

class TIcXMLNode;

// One cell of the stack; it may hold no node (a declaration that is read and dropped).
struct TXMLStackElement {
  TIcXMLNode* Node = nullptr;
};

class TXMLStack {
 public:
  // Pushes a cell referring to node (which may be nullptr). The stack grows without recursion
  // however deep the nesting; limiting the depth is the parser's concern.
  void Push(TIcXMLNode* node) { cells_.push_back(TXMLStackElement{node}); }
  // Removes the top cell and returns its node's name (the node's own, valid while the node
  // lives and keeps it); empty when the cell held no node or the stack is empty (then nothing
  // happens).
  const std::string& Pop();
  // The top cell's node; nullptr when the stack is empty or the cell holds no node.
  TIcXMLNode* Top() const { return cells_.empty() ? nullptr : cells_.back().Node; }

  bool Empty() const { return cells_.empty(); }
  std::size_t Count() const { return cells_.size(); }
  void Clear() { cells_.clear(); }

 private:
  std::vector<TXMLStackElement> cells_;
};

}  // namespace tessaro::xml
