/*
 * Implements the document node, which is its own owner and keeps its XML declaration as attribute
 * children. Construction and Clear both end by appending the version attribute, so a fresh or
 * cleared document holds version = "1.0". Encoding is placed right after version. Parser raises
 * when none is assigned rather than returning null.
 */
#include "xml/dom/document.h"

#include "xml/dom/attr.h"
#include "xml/dom/dom_exception.h"
#include "xml/messages.h"
#include "xml/parser_error.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

TIcXMLDocument::TIcXMLDocument()
    : TIcContainer(std::string(), this, NodeType::Document),
      FImplementation(std::make_unique<TDOMImplementation>(this)) {
  AppendVersion();
}

TIcXMLDocument::~TIcXMLDocument() = default;

void TIcXMLDocument::AppendVersion() {
  childNodes().setNamedItem(std::make_unique<TIcXMLAttr>("version", this, "1.0"));
}

TIcXMLElement* TIcXMLDocument::documentElement() const {
  return dynamic_cast<TIcXMLElement*>(childNodes().FirstOfType(NodeType::Element));
}

TIcXMLElement* TIcXMLDocument::setDocumentElement(std::unique_ptr<TIcXMLElement>&& element) {
  // Any existing element child blocks it, including one added by some other means.
  if (HasChildOfType(NodeType::Element)) {
    throw EIcDOMException(DOMCode::INVALID_CHARACTER_ERR,
                          "TIcXMLDocument.setDocumentElement: DocumentElement alredy exists");
  }
  return childNodes().setNamedItem(std::move(element));
}

void TIcXMLDocument::setEncoding(const std::string& encoding) {
  if (TIcXMLAttr* attribute = getAttributeNode("encoding")) {
    // An existing encoding is overwritten with setNodeValue, not SetValue, so no value step runs.
    attribute->setNodeValue(encoding);
    return;
  }
  // The version attribute serves as the anchor, which keeps encoding ahead of standalone in the
  // list.
  childNodes().insertAfter(std::make_unique<TIcXMLAttr>("encoding", this, encoding),
                           getAttributeNode("version"));
}

bool TIcXMLDocument::standalone() const { return SameText(getAttribute("standalone"), "yes"); }

// This goes through setAttribute, so a new standalone attribute is appended at the end of the
// child list, after any elements already there.
void TIcXMLDocument::setStandalone(bool standalone) { setAttribute("standalone", standalone ? "yes" : "no"); }

void TIcXMLDocument::Clear() {
  childNodes().Clear();
  // The counters reset together with the children, so a reused document starts its expansion and
  // external-read limits afresh.
  FExpandedBytes = 0;
  FExternalCost = {};
  AppendVersion();
}

TIcBoundParser& TIcXMLDocument::Parser() const {
  if (!FParser) {
    throw EIcXMLParserError(std::string(MessageText(TXMLMessage::ParserNotAssigned)));
  }
  return *FParser;
}

}  // namespace tessaro::xml
