#pragma once
// An element declaration of a DTD: the element type's name and its content model.

#include <memory>
#include <string>

#include "xml/dtd/content_model.h"
#include "xml/dom/node.h"

namespace tessaro::xml {

class TIcXMLElement;
class TValidationContext;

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

  // "<!ELEMENT name model>" at the indent, then CR LF. A declaration without model is written
  // as allowing ANY content, which is how validation treats it.
  void WriteToStream(TXMLStream& stream, int indent) override;

  // Checks element's content against the content model and reports to the document's parser:
  // EMPTY allows only comments, MIXED no processing instruction and only the child elements it
  // names, CHILDREN no text, CDATA section or processing instruction and child elements that
  // match the model (TContentModelAnalyzer); ANY, or no model, allows everything.
  virtual void ValidateElement(TIcXMLElement& element);
  // The same, with the lookups of a validation in progress.
  void ValidateElement(TIcXMLElement& element, TValidationContext& context);

 private:
  std::unique_ptr<TIcContentModel> FContentModel;
};

}  // namespace tessaro::xml
