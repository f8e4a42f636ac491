#include "xml/attr.h"

namespace tessaro::xml {

TIcXMLAttr::TIcXMLAttr(const std::string& name, TIcXMLDocument* ownerDocument, std::string value,
                       TValueForm form)
    : TIcXMLNode(CheckedName(name), ownerDocument, NodeType::Attribute) {
  AssignValue(std::move(value), form);
}

TAttrType TIcXMLAttr::DeclaredType() const {
  // Declared types come from the attribute-list declarations of the document type; a document
  // model without them has only CDATA attributes.
  return TAttrType::CDATA;
}

std::unique_ptr<TIcXMLNode> TIcXMLAttr::cloneNode() const {
  auto clone = std::make_unique<TIcXMLAttr>(nodeName(), ownerDocument(), std::string());
  CopyFieldsTo(*clone);
  return clone;
}

}  // namespace tessaro::xml
