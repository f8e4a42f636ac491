#pragma once
// An attribute definition of an attribute-list declaration: name, type, default kind, default
// value and, for NOTATION and enumerated types, the allowed values.

#include <memory>
#include <string>

#include "xml/dom/attr.h"
#include "xml/dtd/enumeration.h"
#include "xml/dom/node.h"

namespace tessaro::xml {

class TIcXMLAttr;
class TValidationContext;

// How an attribute's default is declared.
enum class TDefaultKind : char {
  Required = '<',  // #REQUIRED
  Implied = '=',   // #IMPLIED
  Fixed = '>',     // #FIXED "value"
  Default = '?',   // "value"
};

class TIcAttDef : public TIcXMLNode {
 public:
  // A definition of type CDATA, #IMPLIED, without default value or allowed values.
  TIcAttDef(std::string name, TIcXMLDocument* ownerDocument);
  TIcAttDef(std::string name, TIcXMLDocument* ownerDocument, TDefaultKind defaultKind,
            std::string defaultValue, TAttrType attributeType);
  ~TIcAttDef() override;

  TAttrType attributeType() const { return FAttributeType; }
  void SetAttributeType(TAttrType type) { FAttributeType = type; }
  TDefaultKind defaultKind() const { return FDefaultKind; }
  void SetDefaultKind(TDefaultKind kind) { FDefaultKind = kind; }
  // The literal of #FIXED or of a plain default; empty otherwise.
  const std::string& defaultValue() const { return FDefaultValue; }
  void SetDefaultValue(std::string value) { FDefaultValue = std::move(value); }

  // The allowed values of a NOTATION or enumerated type; none for the other types.
  TIcEnumeration* values() const { return FValues.get(); }
  // Replaces the allowed values (the previous list is released). Returns the new list.
  TIcEnumeration* SetValues(std::unique_ptr<TIcEnumeration> values);

  // Checks attribute (whose parent is its element) against this definition and reports to the
  // document's parser: undeclared notations of a NOTATION type, a #FIXED value that differs,
  // and the value's form and references by type (ID unique in the document and alone on its
  // element, IDREF and IDREFS naming IDs, ENTITY and ENTITIES naming unparsed entities, name
  // tokens, enumerated values). Compares values exactly.
  void ValidateValue(TIcXMLAttr& attribute);
  // The same, with the lookups of a validation in progress.
  void ValidateValue(TIcXMLAttr& attribute, TValidationContext& context);

  // Break(indent + 10), the name, the type (with the values list for NOTATION and
  // enumerations) and the default.
  void WriteToStream(TXMLStream& stream, int indent) override;

  // A detached definition with name, owner document, type, value, default kind and default
  // value; the allowed values are not copied.
  std::unique_ptr<TIcXMLNode> cloneNode() const override;

 private:
  TAttrType FAttributeType = TAttrType::CDATA;
  TDefaultKind FDefaultKind = TDefaultKind::Implied;
  std::string FDefaultValue;
  std::unique_ptr<TIcEnumeration> FValues;
};

}  // namespace tessaro::xml
