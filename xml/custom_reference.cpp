#include "xml/custom_reference.h"

namespace tessaro::xml {

TIcCustomReference::TIcCustomReference(std::string name, TIcXMLDocument* ownerDocument,
                                       TReferenceKind kind)
    : TIcXMLNode(std::move(name), ownerDocument, NodeType::Reference), FKind(kind) {}

}  // namespace tessaro::xml
