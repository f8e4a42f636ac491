#include "xml/external_node.h"

namespace tessaro::xml {

TIcExternalNode::TIcExternalNode(const std::string& name, TIcXMLDocument* ownerDocument,
                                 TNodeType nodeType)
    : TIcXMLNode(CheckedName(name), ownerDocument, nodeType) {}

}  // namespace tessaro::xml
