#include "xml/writer/document_writer.h"

#include "xml/dom/attr.h"
#include "xml/dom/document.h"
#include "xml/input/file_stream.h"
#include "xml/writer/write_format.h"

namespace tessaro::xml {

void WriteDocument(TIcXMLDocument& document, TXMLStream& stream) {
  // Fail before anything is written, not at the first element.
  FormatedOutputOf(document);
  document.SetTextJustWritten(false);
  // The XML declaration holds the document's attributes in their order (version, encoding,
  // standalone, and whatever else a lenient reading of the declaration kept).
  std::string declaration = "<?xml";
  if (!document.getAttributeNode("version")) declaration += " version=\"1.0\"";
  for (const TIcXMLNode* node = document.firstAttribute(); node; node = node->NextSameType()) {
    declaration += ' ';
    declaration += node->nodeName();
    declaration += '=';
    declaration += QuotedLiteral(node->nodeValue());
  }
  declaration += "?>";
  declaration += kLineBreak;
  stream.WriteString(declaration);
  for (TIcXMLNode* node = document.firstChild(); node; node = node->nextSibling()) {
    if (node->nodeType() != NodeType::Attribute) node->WriteToStream(stream, 0);
  }
  stream.WriteString(kLineBreak);
  document.SetTextJustWritten(false);
}

std::string DocumentText(TIcXMLDocument& document) {
  TXMLStringStream stream;
  WriteDocument(document, stream);
  return stream.DataString();
}

}  // namespace tessaro::xml
