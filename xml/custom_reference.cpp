/*
 * Classifies a reference name against the owner document's type declaration and builds reference
 * nodes that keep that kind. ReferenceKindOf settles character references from the name alone,
 * then asks the declaration lookup. The budget-taking constructor classifies the stored node name.
 * Budget lends the given budget, or else one it makes for the owner document.
 */
#include "xml/custom_reference.h"

#include "xml/declaration_lookup.h"
#include "xml/entity_decl.h"

namespace tessaro::xml {

TReferenceKind ReferenceKindOf(std::string_view name, const TIcXMLDocument* document) {
  // A leading '#', as in "#65", marks a character reference and skips the declaration lookup
  // entirely.
  if (name.starts_with('#')) return TReferenceKind::CharacterReference;
  const TIcDeclarationLookup* declarations = DeclarationsOf(document);
  const TIcCustomEntityDecl* declaration =
      declarations ? declarations->getEntityDecl(name) : nullptr;
  // Parameter declarations are tested before general ones; a null declaration (no lookup, or no
  // entity of that name) fails both casts and ends as Undeclared.
  if (dynamic_cast<const TIcPEntityDecl*>(declaration)) return TReferenceKind::ParameterEntity;
  if (const auto* general = dynamic_cast<const TIcGEntityDecl*>(declaration)) {
    // Unparsed is checked first, so an unparsed general entity is never reported as external
    // parsed.
    if (general->IsUnparsed()) return TReferenceKind::UnparsedEntity;
    return general->IsInternal() ? TReferenceKind::InternalGeneralEntity
                                 : TReferenceKind::ExternalParsedEntity;
  }
  return TReferenceKind::Undeclared;
}

TIcCustomReference::TIcCustomReference(std::string name, TIcXMLDocument* ownerDocument,
                                       TReferenceKind kind)
    : TIcXMLNode(std::move(name), ownerDocument, NodeType::Reference), FKind(kind) {}

TIcCustomReference::TIcCustomReference(std::string name, TIcXMLDocument* ownerDocument,
                                       TExpansionBudget* budget)
    : TIcXMLNode(std::move(name), ownerDocument, NodeType::Reference),
      FKind(ReferenceKindOf(nodeName(), ownerDocument)),
      FBudget(budget) {}

TExpansionBudget& TIcCustomReference::Budget() {
  if (FBudget) return *FBudget;
  // With no shared budget, one is made for the owner document on the first call and reused after,
  // so later calls count against the same budget.
  if (!FOwnBudget) FOwnBudget.emplace(ownerDocument());
  return *FOwnBudget;
}

}  // namespace tessaro::xml
