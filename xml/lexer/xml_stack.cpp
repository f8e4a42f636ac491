#include "xml/lexer/xml_stack.h"

#include "xml/dom/node.h"

namespace tessaro::xml {

void TXMLStack::Push(TIcXMLNode* node) { cells_.push_back(TXMLStackElement{node}); }

std::string TXMLStack::Pop() {
  if (cells_.empty()) return {};
  TIcXMLNode* node = cells_.back().Node;
  cells_.pop_back();
  return node != nullptr ? node->nodeName() : std::string();
}

TIcXMLNode* TXMLStack::Top() const { return cells_.empty() ? nullptr : cells_.back().Node; }

}  // namespace tessaro::xml
