/*
 * Implements the element declaration node, which owns its content model and makes itself that
 * model's parent each time a non-null model is set.
 */
#include "xml/dtd/element_decl.h"

namespace tessaro::xml {

TIcElementDecl::TIcElementDecl(std::string name, TIcXMLDocument* ownerDocument)
    : TIcXMLNode(std::move(name), ownerDocument, NodeType::ElementDecl) {}

TIcElementDecl::~TIcElementDecl() = default;

TIcContentModel* TIcElementDecl::SetContentModel(std::unique_ptr<TIcContentModel> model) {
  FContentModel = std::move(model);
  // A null model is stored as is, so contentModel() then returns none.
  if (FContentModel) FContentModel->SetParentNode(this);
  return FContentModel.get();
}

}  // namespace tessaro::xml
