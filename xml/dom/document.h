#pragma once
// The document: a container with an empty name and type 13 that is its own owner document. Its
// child list starts with the attribute version = "1.0"; the XML declaration read later adds
// encoding and standalone attributes to the same list.

#include <chrono>
#include <concepts>
#include <cstddef>
#include <memory>
#include <string>

#include "xml/dom/container.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"

namespace tessaro::xml {

class TIcBoundParser;
class TIcDocumentType;
// The document type derives from it; the model needs only the name here.
class TIcExternalNode;

class TIcXMLDocument : public TIcContainer {
 public:
  TIcXMLDocument();
  ~TIcXMLDocument() override;

  // The first child of type 1; none when there is none.
  TIcXMLElement* documentElement() const;
  // Appends the element. A second one is refused with EIcDOMException code 5
  // ("TIcXMLDocument.setDocumentElement: DocumentElement alredy exists") and stays with the
  // caller. Returns the element.
  TIcXMLElement* setDocumentElement(std::unique_ptr<TIcXMLElement>&& element);

  // The first child of type 12, whatever its class.
  TIcXMLNode* doctypeNode() const { return childNodes().FirstOfType(NodeType::DocumentType); }
  // The document type; none when there is none. TIcDocumentType lives with the DTD
  // declarations, so callers include that header to use this.
  template <class DocumentType = TIcDocumentType>
  DocumentType* doctype() const {
    return dynamic_cast<DocumentType*>(doctypeNode());
  }
  // Links the document type in front of the document element (appends it when there is none).
  template <std::derived_from<TIcExternalNode> DocumentType>
  DocumentType* setDoctype(std::unique_ptr<DocumentType>&& documentType) {
    return childNodes().insertBefore(std::move(documentType), documentElement());
  }

  // The version attribute's value.
  std::string version() const { return getAttribute("version"); }
  // Replaces the encoding attribute's value as is, or inserts a new encoding attribute after the
  // version attribute (appends it when there is no version attribute).
  void setEncoding(const std::string& encoding);
  // The standalone attribute is "yes" (ASCII case ignored).
  bool standalone() const;
  // Sets the standalone attribute to "yes" or "no".
  void setStandalone(bool standalone);

  // Releases every child and starts again with the single attribute version = "1.0"; the count
  // of expanded entity text starts again at 0.
  void Clear();

  // The parser that filled the document or was assigned to it, as the model sees it. Without one
  // raises EIcXMLParserError "XMLParser component not assigned to XMLDocument. Use
  // TIcXMLDocument.AssignParser method".
  TIcBoundParser& Parser() const;
  void AssignParser(TIcBoundParser* parser) { FParser = parser; }
  // The parser, or none; never raises.
  TIcBoundParser* AssignedParser() const { return FParser; }

  // Adds to the measure of entity text this document has expanded (expansion_limits.h) and
  // returns the new total.
  std::size_t AddExpandedBytes(std::size_t bytes) { return FExpandedBytes += bytes; }

  // What the document's external reads have cost so far, kept within the bounds of
  // xml/limits.h by ReadExternalResource; Clear starts them again at 0.
  struct TExternalCost {
    std::size_t Bytes = 0;
    std::chrono::steady_clock::duration Time{};
  };
  TExternalCost& ExternalCost() { return FExternalCost; }

  TDOMImplementation& implementation() const { return *FImplementation; }

  // Whether character data was written last; the writers keep no whitespace inside it.
  bool TextJustWritten() const { return FTextJustWritten; }
  void SetTextJustWritten(bool written) { FTextJustWritten = written; }

  // Copies of all ID attributes, held only while the document is validated; none otherwise.
  TIcNodeList* IDAttributes() const { return FIDAttributes.get(); }
  void SetIDAttributes(std::unique_ptr<TIcNodeList> list) { FIDAttributes = std::move(list); }

 private:
  void AppendVersion();

  TIcBoundParser* FParser = nullptr;
  std::size_t FExpandedBytes = 0;
  TExternalCost FExternalCost;
  std::unique_ptr<TIcNodeList> FIDAttributes;
  bool FTextJustWritten = false;
  std::unique_ptr<TDOMImplementation> FImplementation;
};

}  // namespace tessaro::xml
