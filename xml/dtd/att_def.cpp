/*
 * Builds attribute definitions, either as CDATA and #IMPLIED or with kind, default and type given,
 * attaches their allowed-value lists, and clones them without those lists.
 */
#include "xml/dtd/att_def.h"

namespace tessaro::xml {

TIcAttDef::TIcAttDef(std::string name, TIcXMLDocument* ownerDocument)
    : TIcXMLNode(std::move(name), ownerDocument, NodeType::AttDef) {}

TIcAttDef::TIcAttDef(std::string name, TIcXMLDocument* ownerDocument, TDefaultKind defaultKind,
                     std::string defaultValue, TAttrType attributeType)
    : TIcXMLNode(std::move(name), ownerDocument, NodeType::AttDef),
      FAttributeType(attributeType),
      FDefaultKind(defaultKind),
      FDefaultValue(std::move(defaultValue)) {}

TIcAttDef::~TIcAttDef() = default;

TIcEnumeration* TIcAttDef::SetValues(std::unique_ptr<TIcEnumeration> values) {
  FValues = std::move(values);
  // A null list just clears the values; a set one takes this definition as its parent.
  if (FValues) FValues->SetParentNode(this);
  return FValues.get();
}

std::unique_ptr<TIcXMLNode> TIcAttDef::cloneNode() const {
  auto clone =
      std::make_unique<TIcAttDef>(nodeName(), ownerDocument(), FDefaultKind, FDefaultValue, FAttributeType);
  CopyFieldsTo(*clone);
  return clone;
}

}  // namespace tessaro::xml
