#pragma once
// The base of the nodes that may name an outside resource by public and system identifier:
// the document type (its external subset), notations and entity declarations.

#include <string>

#include "xml/node.h"

namespace tessaro::xml {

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

 protected:
  // The name must be an XML name (EIcDOMException code 5 otherwise).
  TIcExternalNode(const std::string& name, TIcXMLDocument* ownerDocument, TNodeType nodeType);

 private:
  std::string FSystemId;
  std::string FPublicId;
};

}  // namespace tessaro::xml
