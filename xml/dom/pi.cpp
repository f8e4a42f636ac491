/*
 * Builds processing-instruction nodes: the target is checked before the base node exists, the data
 * is stored as a plain-text value, and a clone copies fields onto a new node.
 */
#include "xml/dom/pi.h"

#include "xml/dom/dom_exception.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

namespace {

// Returns its argument so that the check runs inside the base-class initializer; an invalid target
// throws before any node is built.
const std::string& CheckedTarget(const std::string& target) {
  if (!IsPITarget(target)) {
    throw EIcDOMException(DOMCode::INVALID_CHARACTER_ERR,
                          "TIcXMLDocument.createProcessingInstruction: invalid character for name");
  }
  return target;
}

}  // namespace

TIcXMLPi::TIcXMLPi(const std::string& target, TIcXMLDocument* ownerDocument, std::string data)
    : TIcXMLNode(CheckedTarget(target), ownerDocument, NodeType::ProcessingInstruction) {
  AssignValue(std::move(data), TValueForm::PlainText);
}

std::unique_ptr<TIcXMLNode> TIcXMLPi::cloneNode() const {
  auto clone = std::make_unique<TIcXMLPi>(nodeName(), ownerDocument(), std::string());
  CopyFieldsTo(*clone);
  return clone;
}

}  // namespace tessaro::xml
