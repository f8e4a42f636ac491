/*
 * Serialises a whole document to a stream. It writes an XML declaration built from the document's
 * version, encoding and standalone attributes, then each non-attribute top-level child at indent
 * 0, then a final line break. DocumentText runs the same writer into a string stream and returns
 * its text.
 */
#include "xml/document_writer.h"

#include "xml/attr.h"
#include "xml/document.h"
#include "xml/file_stream.h"
#include "xml/write_format.h"

namespace tessaro::xml {

namespace {

void AppendPseudoAttribute(std::string& text, const TIcXMLDocument& document,
                           std::string_view name) {
  const TIcXMLAttr* attribute = document.getAttributeNode(name);
  // An absent attribute adds nothing, so a document without encoding or standalone gets only
  // version in its declaration.
  if (!attribute) return;
  text += ' ';
  text += name;
  text += '=';
  text += QuotedLiteral(attribute->nodeValue());
}

}  // namespace

void WriteDocument(TIcXMLDocument& document, TXMLStream& stream) {
  // Fail before anything is written, not at the first element.
  FormatedOutputOf(document);
  // Resetting the text flag keeps the first child's placement independent of any earlier write; it
  // is reset again at the end for the next writer.
  document.SetTextJustWritten(false);
  std::string declaration = "<?xml version=";
  const std::string version = document.version();
  // An empty version attribute falls back to "1.0", so the declaration always carries a version.
  declaration += QuotedLiteral(version.empty() ? "1.0" : version);
  AppendPseudoAttribute(declaration, document, "encoding");
  AppendPseudoAttribute(declaration, document, "standalone");
  declaration += "?>";
  declaration += kLineBreak;
  stream.WriteString(declaration);
  for (TIcXMLNode* node = document.firstChild(); node; node = node->nextSibling()) {
    // Attributes share the document's child chain but already went into the declaration, so they
    // are skipped here.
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
