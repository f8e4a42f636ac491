/*
 * Keeps one element type's attribute definitions in declaration order, with a name index beside
 * the list so that lookups and the duplicate check need not walk it.
 */
#include "xml/dtd/att_list_decl.h"

namespace tessaro::xml {

TIcAttListDecl::TIcAttListDecl(std::string elementName, TIcXMLDocument* ownerDocument)
    : TIcXMLNode(std::move(elementName), ownerDocument, NodeType::AttListDecl), FDefinitions(ownerDocument) {}

TIcAttListDecl::~TIcAttListDecl() = default;

bool TIcAttListDecl::AddAttDef(std::unique_ptr<TIcAttDef>& definition) {
  // Checked before the move, so a refused definition stays with the caller.
  if (!definition || getAttDef(definition->nodeName())) return false;
  TIcAttDef* added = FDefinitions.setNamedItem(std::move(definition));
  FIndex.Appended(added);
  added->SetParentNode(this);
  return true;
}

TIcAttDef* TIcAttListDecl::getAttDef(std::string_view name) const {
  return static_cast<TIcAttDef*>(FIndex.Find(name, NodeType::AttDef));
}

}  // namespace tessaro::xml
