#pragma once
// An element declaration of a DTD: the element type's name and its content model.

#include <memory>
#include <string>

#include "xml/content_model.h"
#include "xml/node.h"

namespace tessaro::xml {

class TIcXMLElement;

class TIcElementDecl : public TIcXMLNode {
 public:
  // A declaration without content model. The name is kept as written.
  TIcElementDecl(std::string name, TIcXMLDocument* ownerDocument);
  ~TIcElementDecl() override;

  // Releases the previous model and takes this one; the declaration becomes its parent. A null
  // model leaves the declaration without one. Returns the model.
  TIcContentModel* SetContentModel(std::unique_ptr<TIcContentModel> model);
  // None until the allowed content was read.
  TIcContentModel* contentModel() const { return FContentModel.get(); }

  // The check of element against this declaration's content model, run by the validation step.
  // The content checks are not built yet: until they are, this reports nothing.
  virtual void ValidateElement(TIcXMLElement& element);

 private:
  std::unique_ptr<TIcContentModel> FContentModel;
};

}  // namespace tessaro::xml
