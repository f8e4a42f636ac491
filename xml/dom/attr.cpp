#include "xml/dom/attr.h"

#include "xml/dom/declaration_lookup.h"
#include "xml/entities/value_rules.h"

namespace tessaro::xml {

TIcXMLAttr::TIcXMLAttr(const std::string& name, TIcXMLDocument* ownerDocument, std::string value,
                       TValueForm form)
    : TIcXMLNode(CheckedName(name), ownerDocument, NodeType::Attribute) {
  AssignValue(std::move(value), form);
}

TAttrType TIcXMLAttr::DeclaredType() const {
  const TIcXMLNode* parent = parentNode();
  if (!parent) return TAttrType::CDATA;
  const TIcDeclarationLookup* declarations = DeclarationsOf(ownerDocument());
  if (!declarations) return TAttrType::CDATA;
  return declarations->DeclaredAttributeType(parent->nodeName(), nodeName())
      .value_or(TAttrType::CDATA);
}

void TIcXMLAttr::NormalizeValue() {
  const TAttrType type = DeclaredType();
  // A CDATA value without white space to fold, references or "<" stays as it is.
  if (type == TAttrType::CDATA && nodeValue().find_first_of("\t\n\r &<") == std::string::npos)
    return;
  TExpansionBudget budget(ownerDocument());
  setNodeValue(ApplyAttributeRule(ownerDocument(), nodeValue(), type, budget));
}

std::unique_ptr<TIcXMLNode> TIcXMLAttr::cloneNode() const {
  auto clone = std::make_unique<TIcXMLAttr>(nodeName(), ownerDocument(), std::string());
  CopyFieldsTo(*clone);
  return clone;
}

}  // namespace tessaro::xml
