/*
 * Implements the enumeration node, whose value nodes live in its own node list in the order they
 * were added; Contains walks that list by sibling links.
 */
#include "xml/dtd/enumeration.h"

#include <memory>

namespace tessaro::xml {

TIcEnumeration::TIcEnumeration(TIcXMLDocument* ownerDocument)
    : TIcXMLNode({}, ownerDocument, NodeType::Enumeration), FValues(ownerDocument) {}

TIcEnumeration::~TIcEnumeration() = default;

TIcXMLNode* TIcEnumeration::AddValue(std::string token) {
  return FValues.setNamedItem(
      std::make_unique<TIcXMLNode>(std::move(token), ownerDocument(), NodeType::EnumerationValue));
}

bool TIcEnumeration::Contains(std::string_view token) const {
  // This is a linear scan with an exact byte comparison, and the first match ends it.
  for (const TIcXMLNode* value = FValues.firstNode(); value; value = value->nextSibling()) {
    if (value->nodeName() == token) return true;
  }
  return false;
}

}  // namespace tessaro::xml
