#include "xml/lexer/xml_stack.h"

#include "xml/dom/node.h"

namespace tessaro::xml {

void TXMLStack::Push(TIcXMLNode* node) { cells_.push_back(TXMLStackElement{node}); }

const std::string& TXMLStack::Pop() {
  static const std::string kNoName;
  if (cells_.empty()) return kNoName;
  TIcXMLNode* node = cells_.back().Node;
  cells_.pop_back();
  return node != nullptr ? node->nodeName() : kNoName;
}

TIcXMLNode* TXMLStack::Top() const { return cells_.empty() ? nullptr : cells_.back().Node; }

}  // namespace tessaro::xml
