#pragma once
// A notation declaration: a name with a public and a system identifier.

#include <string>

#include "xml/entities/external_node.h"

namespace tessaro::xml {

class TIcNotation : public TIcExternalNode {
 public:
  // The name must be an XML name (EIcDOMException code 5 otherwise).
  TIcNotation(const std::string& name, TIcXMLDocument* ownerDocument);

  // "<!NOTATION name", PUBLIC or SYSTEM with the identifiers after break(indent + 10), ">" at
  // the indent, then CR LF.
  void WriteToStream(TXMLStream& stream, int indent) override;

  // A notation only names its resource; nothing is read.
  void LoadExternal() override {}
};

}  // namespace tessaro::xml
