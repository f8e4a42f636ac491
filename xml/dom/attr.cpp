/*
 * Builds attribute nodes and answers their declared type. The checked constructor runs the value
 * through the value step in the caller's form. The scanned constructor stores the read value and
 * then applies this class's attribute rule directly. DeclaredType asks the document's
 * declarations, keyed by the parent element's name and the attribute's name.
 */
#include "xml/dom/attr.h"

#include <utility>

#include "xml/dom/declaration_lookup.h"

namespace tessaro::xml {

TIcXMLAttr::TIcXMLAttr(const std::string& name, TIcXMLDocument* ownerDocument, std::string value,
                       TValueForm form)
    : TIcXMLNode(CheckedName(name), ownerDocument, NodeType::Attribute) {
  AssignValue(std::move(value), form);
}

TIcXMLAttr::TIcXMLAttr(TScannedName, std::string_view name, TIcXMLDocument* ownerDocument,
                       std::string_view value)
    : TIcXMLNode(TScannedName{}, name, ownerDocument, NodeType::Attribute) {
  // The value step of a Markup value; there is no earlier value to keep when the rule raises.
  setNodeValue(std::string(value));
  // The qualified call runs this class's rule whatever a subclass overrides.
  TIcXMLAttr::NormalizeValue();
}

TAttrType TIcXMLAttr::DeclaredType() const {
  const TIcXMLNode* parent = parentNode();
  // A detached attribute has no element name to look up, so it counts as CDATA.
  if (!parent) return TAttrType::CDATA;
  const TIcDeclarationLookup* declarations = DeclarationsOf(ownerDocument());
  if (!declarations) return TAttrType::CDATA;
  return declarations->DeclaredAttributeType(parent->nodeName(), nodeName()).value_or(TAttrType::CDATA);
}

std::unique_ptr<TIcXMLNode> TIcXMLAttr::cloneNode() const {
  // The clone starts with an empty plain-text value through the default form, before CopyFieldsTo
  // carries this attribute's fields over.
  auto clone = std::make_unique<TIcXMLAttr>(nodeName(), ownerDocument(), std::string());
  CopyFieldsTo(*clone);
  return clone;
}

}  // namespace tessaro::xml
