#pragma once
// Attribute nodes, and the codes of the declared attribute types.

#include <memory>
#include <string>
#include <string_view>

#include "xml/dom/node.h"

namespace tessaro::xml {

// The declared type of an attribute, with the codes attribute definitions use.
enum class TAttrType : char {
  ID = '2',
  IDREF = '3',
  IDREFS = '4',
  ENTITY = '5',
  ENTITIES = '6',
  NMTOKEN = '7',
  NMTOKENS = '8',
  NOTATION = '9',
  CDATA = ':',
  Enumeration = ';',
};

class TIcXMLAttr : public TIcXMLNode {
 public:
  // A detached attribute; the name must be an XML name (EIcDOMException code 5 otherwise). The
  // value goes through the value step in the given form: PlainText for values set by a program,
  // Markup for values read from a document, whose references are to be expanded.
  TIcXMLAttr(const std::string& name, TIcXMLDocument* ownerDocument, std::string value,
             TValueForm form = TValueForm::PlainText);
  // An attribute read from a document (a Markup value) by a reader whose lexer has read name as
  // an XML name already: the name is taken as it is, without the check.
  TIcXMLAttr(TScannedName, std::string_view name, TIcXMLDocument* ownerDocument, std::string_view value);

  // Replaces the value through the value step, as the constructor takes it. A step that raises
  // leaves the old value.
  void SetValue(std::string value, TValueForm form) { AssignValue(std::move(value), form); }

  // The type the attribute is declared with for its parent's name in the document's type
  // declaration; CDATA without parent, document type, attribute-list declaration or definition.
  TAttrType DeclaredType() const;

  // The attribute rule under the declared type (value_rules.h): references expanded, white
  // space folded, "<" refused. A new attribute is normalised before it has a parent, so as CDATA.
  void NormalizeValue() override;

  // ' name = "value"', the value with "&", "<" and '"' escaped; clears the text flag.
  void WriteToStream(TXMLStream& stream, int indent) override;

  // A TIcXMLAttr with name, owner document, type and value as they are.
  std::unique_ptr<TIcXMLNode> cloneNode() const override;
};

}  // namespace tessaro::xml
