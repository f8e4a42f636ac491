#pragma once
// Processing instructions: the target is the node's name, the data its value.

#include <memory>
#include <string>

#include "xml/dom/node.h"

namespace tessaro::xml {

class TIcXMLPi : public TIcXMLNode {
 public:
  // The target must be a name other than "xml" in any letter case, else EIcDOMException code 5
  // ("TIcXMLDocument.createProcessingInstruction: invalid character for name"). The data goes
  // through the value step as plain text.
  TIcXMLPi(const std::string& target, TIcXMLDocument* ownerDocument, std::string data);

  const std::string& target() const { return nodeName(); }
  const std::string& data() const { return nodeValue(); }

  // "<?target data?>" ("<?target?>" for blank data), placed as a comment is. Needs the
  // document's parser.
  void WriteToStream(TXMLStream& stream, int indent) override;

  // A TIcXMLPi with name, owner document, type and value as they are.
  std::unique_ptr<TIcXMLNode> cloneNode() const override;
};

}  // namespace tessaro::xml
