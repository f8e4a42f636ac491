#pragma once
// The allowed values of an attribute definition: the notation names of a NOTATION type or the
// tokens of an enumerated type, in the order written.

#include <string>

#include "xml/dom/node.h"
#include "xml/dom/node_list.h"

namespace tessaro::xml {

class TIcEnumeration : public TIcXMLNode {
 public:
  explicit TIcEnumeration(TIcXMLDocument* ownerDocument);
  ~TIcEnumeration() override;

  // Appends a value node (type 24) named token; the token is not checked as a name.
  TIcXMLNode* AddValue(std::string token);
  // The value nodes; the list has no owner node.
  const TIcNodeList& values() const { return FValues; }
  // Whether a value is exactly token (letter case counting).
  bool Contains(std::string_view token) const;

  // ' (a |b |c )'. The indent is not used.
  void WriteToStream(TXMLStream& stream, int indent) override;

 private:
  TIcNodeList FValues;
};

}  // namespace tessaro::xml
