#pragma once
// An attribute-list declaration: the attribute definitions declared for one element type.

#include <memory>
#include <string>
#include <string_view>

#include "xml/dtd/att_def.h"
#include "xml/dom/name_index.h"
#include "xml/dom/node.h"
#include "xml/dom/node_list.h"

namespace tessaro::xml {

class TIcXMLElement;
class TValidationContext;

class TIcAttListDecl : public TIcXMLNode {
 public:
  // The name is the element type, kept as written.
  TIcAttListDecl(std::string elementName, TIcXMLDocument* ownerDocument);
  ~TIcAttListDecl() override;

  // Appends definition, whose parent becomes this declaration, and returns true; false, and
  // definition stays with the caller, when a definition of that name (letter case ignored) is
  // already here: the first definition binds.
  bool AddAttDef(std::unique_ptr<TIcAttDef>& definition);
  // The definition of that name, letter case ignored; none when there is none.
  TIcAttDef* getAttDef(std::string_view name) const;
  // Reports to the document's parser each #REQUIRED definition for which element has no
  // attribute of exactly that name (letter case counting).
  void CheckRequired(TIcXMLElement& element);
  // The same, with the lookups of a validation in progress.
  void CheckRequired(TIcXMLElement& element, TValidationContext& context);
  // The definitions in the order declared (a list without owner node).
  TIcNodeList& definitions() { return FDefinitions; }
  const TIcNodeList& definitions() const { return FDefinitions; }

  // "<!ATTLIST name", each definition, ">" at the indent, then CR LF.
  void WriteToStream(TXMLStream& stream, int indent) override;

 private:
  TIcNodeList FDefinitions;
  TNameIndex FIndex{FDefinitions, {NodeType::AttDef}};
};

}  // namespace tessaro::xml
