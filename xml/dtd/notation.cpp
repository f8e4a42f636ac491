/*
 * Builds a notation node and leaves the name check to the external-node base.
 */
#include "xml/dtd/notation.h"

namespace tessaro::xml {

TIcNotation::TIcNotation(const std::string& name, TIcXMLDocument* ownerDocument)
    : TIcExternalNode(name, ownerDocument, NodeType::Notation) {}

}  // namespace tessaro::xml
