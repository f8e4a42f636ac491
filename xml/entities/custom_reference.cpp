/*
 * Classifies entity and character references by looking their names up among the document's entity
 * declarations, and gives a reference node a shared or own expansion budget.
 * DeclarationOfReference finds the declaration and KindOfDeclared maps it to a TReferenceKind. The
 * reference constructor uses both, so its kind matches what ReferenceKindOf gives.
 * ExpandDeclaredValue copies the declared value and normalises it inside ExpandOneLevel, which
 * opens one depth level around the rewrite and then charges its size.
 */
#include "xml/entities/custom_reference.h"

#include "xml/dom/declaration_lookup.h"
#include "xml/entities/entity_decl.h"

namespace tessaro::xml {

const TIcCustomEntityDecl* DeclarationOfReference(std::string_view name, const TIcXMLDocument* document) {
  // Character references never denote a declaration, so no lookup is made for them.
  if (name.starts_with('#')) return nullptr;
  const TIcDeclarationLookup* declarations = DeclarationsOf(document);
  return declarations ? declarations->getEntityDecl(name) : nullptr;
}

TReferenceKind KindOfDeclared(std::string_view name, const TIcCustomEntityDecl* declaration) {
  if (name.starts_with('#')) return TReferenceKind::CharacterReference;
  if (!declaration) return TReferenceKind::Undeclared;
  // Parameter entities are checked first; a declaration of neither kind falls through to
  // Undeclared.
  if (declaration->AsParameterEntity()) return TReferenceKind::ParameterEntity;
  if (const TIcGEntityDecl* general = declaration->AsGeneralEntity()) {
    // Unparsed is decided before internal or external, so an NDATA entity yields UnparsedEntity
    // whatever IsInternal says.
    if (general->IsUnparsed()) return TReferenceKind::UnparsedEntity;
    return general->IsInternal() ? TReferenceKind::InternalGeneralEntity
                                 : TReferenceKind::ExternalParsedEntity;
  }
  return TReferenceKind::Undeclared;
}

TReferenceKind ReferenceKindOf(std::string_view name, const TIcXMLDocument* document) {
  return KindOfDeclared(name, DeclarationOfReference(name, document));
}

TReferenceKind KindOfPredefinedReference(std::string_view name, const TIcXMLDocument* document) {
  const TIcDeclarationLookup* declarations = DeclarationsOf(document);
  // The lookup is skipped unless the declarations say a predefined name may be declared; otherwise
  // the answer is Undeclared.
  if (!declarations || !declarations->MayDeclarePredefinedEntity()) return TReferenceKind::Undeclared;
  return KindOfDeclared(name, declarations->getEntityDecl(name));
}

TIcCustomReference::TIcCustomReference(std::string name, TIcXMLDocument* ownerDocument, TReferenceKind kind)
    : TIcXMLNode(std::move(name), ownerDocument, NodeType::Reference), FKind(kind) {}

TIcCustomReference::TIcCustomReference(std::string name, TIcXMLDocument* ownerDocument,
                                       TExpansionBudget* budget)
    : TIcXMLNode(std::move(name), ownerDocument, NodeType::Reference),
      FKind(TReferenceKind::Undeclared),
      FDeclaration(DeclarationOfReference(nodeName(), ownerDocument)),
      FBudget(budget) {
  // FDeclaration was initialised from nodeName() after the base was built; the kind is derived
  // from it here so both agree.
  FKind = KindOfDeclared(nodeName(), FDeclaration);
}

bool TIcCustomReference::ExpandDeclaredValue() {
  if (!FDeclaration) {
    setNodeValue(std::string());  // normalising nothing gives nothing
    return false;
  }
  setNodeValue(FDeclaration->nodeValue());
  // The lambda runs one depth level deeper and returns the normalised size, which is then spent
  // together with the fixed per-reference cost.
  ExpandOneLevel(Budget(), nodeName(), [this] {
    NormalizeValue();
    return nodeValue().size();
  });
  return true;
}

TExpansionBudget& TIcCustomReference::Budget() {
  if (FBudget) return *FBudget;
  // The budget is made on first use and kept, so repeated expansions of this reference draw on one
  // budget.
  if (!FOwnBudget) FOwnBudget.emplace(ownerDocument());
  return *FOwnBudget;
}

}  // namespace tessaro::xml
