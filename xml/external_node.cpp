/*
 * Reads the resource named by a node's public and system identifiers into a stream; the owner
 * document's parser supplies the access settings, the error position and the not-found handler.
 */
#include "xml/external_node.h"

#include "xml/bound_parser.h"
#include "xml/external_resource.h"
#include "xml/file_stream.h"
#include "xml/parser_error.h"
#include "xml/value_rules.h"

namespace tessaro::xml {

TIcExternalNode::TIcExternalNode(const std::string& name, TIcXMLDocument* ownerDocument,
                                 TNodeType nodeType)
    : TIcXMLNode(CheckedName(name), ownerDocument, nodeType) {}

bool TIcExternalNode::ReadExternal(TXMLStream& stream) {
  TIcBoundParser& parser = ParserOf(ownerDocument());
  const TExternalResource resource = ReadExternalResource(
      FPublicId, FSystemId, parser.RetrieveInternetURI(), parser.ExternalAccess());
  if (resource.Found) {
    stream.WriteString(resource.Content);
    return true;
  }
  // A name that exists but is not a regular file raises an error at the parser's reader line
  // instead of counting as a miss.
  if (resource.NotARegularFile) {
    throw EIcXMLParserError(FormatMessage(kNotARegularFileMessage, resource.TriedName),
                            parser.ReaderLine(), parser.ReaderSourceName());
  }
  // A miss reaches the handler only when the resource offers it and a handler is set; either way
  // the caller gets false.
  if (resource.OfferNotFound && parser.OnFileNotFound()) {
    parser.OnFileNotFound()(*this, resource.TriedName);
  }
  return false;
}

}  // namespace tessaro::xml
