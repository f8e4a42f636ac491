/*
 * Pops the node stack, returning the popped node's name, or a static empty string that stays valid
 * when there is none.
 */
#include "xml/lexer/xml_stack.h"

#include "xml/dom/node.h"

namespace tessaro::xml {

namespace {
const std::string kNoName;
}  // namespace

const std::string& TXMLStack::Pop() {
  if (cells_.empty()) return kNoName;
  TIcXMLNode* node = cells_.back().Node;
  cells_.pop_back();
  return node != nullptr ? node->nodeName() : kNoName;
}

}  // namespace tessaro::xml
