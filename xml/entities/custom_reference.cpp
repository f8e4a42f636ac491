#include "xml/entities/custom_reference.h"

#include "xml/dom/declaration_lookup.h"
#include "xml/entities/entity_decl.h"

namespace tessaro::xml {

namespace {

const TIcCustomEntityDecl* DeclarationNamed(std::string_view name, const TIcXMLDocument* document) {
  if (name.starts_with('#')) return nullptr;
  const TIcDeclarationLookup* declarations = DeclarationsOf(document);
  return declarations ? declarations->getEntityDecl(name) : nullptr;
}

TReferenceKind KindOf(std::string_view name, const TIcCustomEntityDecl* declaration) {
  if (name.starts_with('#')) return TReferenceKind::CharacterReference;
  if (dynamic_cast<const TIcPEntityDecl*>(declaration)) return TReferenceKind::ParameterEntity;
  if (const auto* general = dynamic_cast<const TIcGEntityDecl*>(declaration)) {
    if (general->IsUnparsed()) return TReferenceKind::UnparsedEntity;
    return general->IsInternal() ? TReferenceKind::InternalGeneralEntity
                                 : TReferenceKind::ExternalParsedEntity;
  }
  return TReferenceKind::Undeclared;
}

}  // namespace

TReferenceKind ReferenceKindOf(std::string_view name, const TIcXMLDocument* document) {
  return KindOf(name, DeclarationNamed(name, document));
}

TIcCustomReference::TIcCustomReference(std::string name, TIcXMLDocument* ownerDocument, TReferenceKind kind)
    : TIcXMLNode(std::move(name), ownerDocument, NodeType::Reference), FKind(kind) {}

TIcCustomReference::TIcCustomReference(std::string name, TIcXMLDocument* ownerDocument,
                                       TExpansionBudget* budget)
    : TIcXMLNode(std::move(name), ownerDocument, NodeType::Reference),
      FKind(TReferenceKind::Undeclared),
      FDeclaration(DeclarationNamed(nodeName(), ownerDocument)),
      FBudget(budget) {
  FKind = KindOf(nodeName(), FDeclaration);
}

bool TIcCustomReference::ExpandDeclaredValue() {
  if (!FDeclaration) {
    setNodeValue(std::string());  // normalising nothing gives nothing
    return false;
  }
  setNodeValue(FDeclaration->nodeValue());
  {
    TExpansionLevel level(Budget(), nodeName());
    NormalizeValue();
  }
  Budget().Spend(nodeName(), nodeValue().size());
  return true;
}

TExpansionBudget& TIcCustomReference::Budget() {
  if (FBudget) return *FBudget;
  if (!FOwnBudget) FOwnBudget.emplace(ownerDocument());
  return *FOwnBudget;
}

}  // namespace tessaro::xml
