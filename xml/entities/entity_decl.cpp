/*
 * Implements entity declarations. Literal values are stored and then normalised by the entity rule
 * under a fresh expansion budget, external values are read through the inherited resource reader,
 * and general entities check their notation. The two free functions back the document type's
 * lookup and insertion, giving general and parameter entities one namespace in which the first
 * declaration of a name wins.
 */
#include "xml/entities/entity_decl.h"

#include <utility>

#include "xml/entities/bound_parser.h"
#include "xml/dom/declaration_lookup.h"
#include "xml/dom/document.h"
#include "xml/input/file_stream.h"
#include "xml/dom/node_list.h"
#include "xml/parser_error.h"
#include "xml/entities/value_rules.h"

namespace tessaro::xml {

TIcCustomEntityDecl::TIcCustomEntityDecl(const std::string& name, TIcXMLDocument* ownerDocument)
    : TIcExternalNode(name, ownerDocument, NodeType::EntityDecl) {}

void TIcCustomEntityDecl::SetValue(std::string text) {
  // Only literal declarations accept a value; the check comes before AssignValue, so an external
  // declaration is left untouched.
  if (!FInternal) throw EIcXMLParserError("Can not set a value of an external entity.");
  AssignValue(std::move(text), TValueForm::Markup);
}

void TIcCustomEntityDecl::NormalizeValue() {
  // Each normalisation gets its own budget, so depth and size count from zero for each declaration
  // value.
  TExpansionBudget budget(ownerDocument());
  setNodeValue(ApplyEntityRule(ownerDocument(), nodeValue(), budget));
}

void TIcCustomEntityDecl::LoadExternal() {
  TXMLMemoryStream stream;
  // When nothing was read, the previous value stays.
  if (ReadExternal(stream)) setNodeValue(stream.DataString());
}

TIcGEntityDecl::TIcGEntityDecl(const std::string& name, TIcXMLDocument* ownerDocument)
    : TIcCustomEntityDecl(name, ownerDocument) {}

void TIcGEntityDecl::Validate() {
  // Parsed general entities have no notation to check.
  if (!FUnparsed) return;
  const TIcDeclarationLookup* declarations = DeclarationsOf(ownerDocument());
  if (declarations && declarations->HasNotation(FNotationName)) return;
  ParserOf(ownerDocument())
      .AddValidationError("[Unparsed entity declaration: \"" + nodeName() + "\"]: Notation name \"" +
                              FNotationName + "\" is not declared.",
                          this);
}

void TIcGEntityDecl::LoadExternal() {
  // An unparsed entity keeps its value as it is.
  if (!FUnparsed) TIcCustomEntityDecl::LoadExternal();
}

TIcPEntityDecl::TIcPEntityDecl(const std::string& name, TIcXMLDocument* ownerDocument)
    : TIcCustomEntityDecl(name, ownerDocument) {}

TIcCustomEntityDecl* FindEntityDecl(const TIcNodeList& declarations, std::string_view name) {
  return dynamic_cast<TIcCustomEntityDecl*>(declarations.getNamedItem(name, NodeType::EntityDecl));
}

bool AddEntityDecl(TIcNodeList& declarations, std::unique_ptr<TIcCustomEntityDecl>& declaration) {
  // Both general and parameter declarations carry NodeType::EntityDecl, so a parameter entity
  // blocks a later general entity of the same name.
  if (!declaration || FindEntityDecl(declarations, declaration->nodeName())) return false;
  // On success the unique pointer is moved out and left null.
  declarations.setNamedItem(std::move(declaration));
  return true;
}

}  // namespace tessaro::xml
