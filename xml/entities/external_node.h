#pragma once
// The base of the nodes that may name an outside resource by public and system identifier:
// the document type (its external subset), notations and entity declarations.

#include <string>

#include "xml/dom/node.h"

namespace tessaro::xml {

class TXMLStream;

class TIcExternalNode : public TIcXMLNode {
 public:
  // Either may be empty.
  const std::string& systemId() const { return FSystemId; }
  const std::string& publicId() const { return FPublicId; }
  // The reader sets them as it meets the identifiers.
  void SetSystemId(std::string systemId) { FSystemId = std::move(systemId); }
  void SetPublicId(std::string publicId) { FPublicId = std::move(publicId); }

  // Reads the resource the identifiers name into the node.
  virtual void LoadExternal() = 0;

  // Copies the resource the identifiers name into stream (ReadExternalResource of
  // external_resource.h, with the options of the document's parser) and returns whether
  // something was read. When nothing was, the parser's OnFileNotFound handler, if any, is called
  // with this node and the name tried (except for an address skipped because internet retrieval
  // is off). Raises the document's "not assigned" error without document or parser; a missing or
  // unreadable resource is no error.
  bool ReadExternal(TXMLStream& stream);

 protected:
  // The name must be an XML name (EIcDOMException code 5 otherwise).
  TIcExternalNode(const std::string& name, TIcXMLDocument* ownerDocument, TNodeType nodeType);

 private:
  std::string FSystemId;
  std::string FPublicId;
};

}  // namespace tessaro::xml
