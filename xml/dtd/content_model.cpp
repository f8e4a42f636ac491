/*
 * Builds content-model trees: root and group nodes have no name, leaves have one, and each model
 * owns its particles in a list whose owner node is itself. Occurrence lives in the node type, so
 * the untouched ContentParticle type reads as Once.
 */
#include "xml/dtd/content_model.h"

#include "xml/dom/dom_exception.h"

namespace tessaro::xml {

// For example, "*" gives ZeroOrMore, whose code is '+'; "**" matches no sign and gives Once.
TNodeType OccurrenceOfSign(std::string_view sign) {
  if (sign == "?") return Occurrence::Optional;
  if (sign == "*") return Occurrence::ZeroOrMore;
  if (sign == "+") return Occurrence::OneOrMore;
  return Occurrence::Once;
}

TIcContentModel::TIcContentModel(TContentKind kind, TIcXMLDocument* ownerDocument)
    : TIcXMLNode({}, ownerDocument, NodeType::ContentParticle),
      FKind(kind),
      FParticles(ownerDocument, this) {}

TIcContentModel::TIcContentModel(std::string name, TIcXMLDocument* ownerDocument, TContentKind kind)
    : TIcXMLNode(std::move(name), ownerDocument, NodeType::ContentParticle),
      FKind(kind),
      FParticles(ownerDocument, this) {}

TIcContentModel::~TIcContentModel() = default;

TNodeType TIcContentModel::occurrence() const {
  return nodeType() == NodeType::ContentParticle ? Occurrence::Once : nodeType();
}

TIcContentModel* TIcContentModel::AddParticle(std::unique_ptr<TIcContentModel> particle) {
  return FParticles.setNamedItem(std::move(particle));
}

TIcContentModel* TIcContentModel::AddNamedParticle(std::string name, TNodeType occurrence) {
  // getNamedItem walks only nodes whose type is this occurrence, so the same name with a different
  // occurrence is not found and is accepted.
  if (FKind == TContentKind::Mixed && FParticles.getNamedItem(name, occurrence) != nullptr) {
    throw EIcDOMException(DOMCode::DUPLICATE_MIXED_NAME,
                          "Duplicate typesdeclaration is not allowed in mixed content.");
  }
  auto leaf = std::make_unique<TIcContentModel>(std::move(name), ownerDocument(), FKind);
  leaf->SetOccurrence(occurrence);
  return AddParticle(std::move(leaf));
}

}  // namespace tessaro::xml
