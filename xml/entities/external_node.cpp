/*
 * Reads the resource named by a node's public and system identifiers, using the bound parser's
 * options and the document's running external cost. Limit breaches and non-regular files become
 * parser errors with the reader's line and source. A missing resource is reported only through the
 * parser's optional not-found handler.
 */
#include "xml/entities/external_node.h"

#include "xml/entities/bound_parser.h"
#include "xml/entities/external_resource.h"
#include "xml/input/file_stream.h"
#include "xml/messages.h"
#include "xml/parser_error.h"
#include "xml/entities/value_rules.h"
#include "xml/parser_error.h"

namespace tessaro::xml {

TIcExternalNode::TIcExternalNode(const std::string& name, TIcXMLDocument* ownerDocument, TNodeType nodeType)
    : TIcXMLNode(CheckedName(name), ownerDocument, nodeType) {}

bool TIcExternalNode::ReadExternal(TXMLStream& stream) {
  // The parser is obtained first, so a node without document or parser raises before anything is
  // read.
  TIcBoundParser& parser = ParserOf(ownerDocument());
  TIcXMLDocument::TExternalCost ownCost;
  TIcXMLDocument::TExternalCost& cost = ownerDocument() ? ownerDocument()->ExternalCost() : ownCost;
  const TExternalResource resource =
      ReadExternalResource(FPublicId, FSystemId, parser.RetrieveInternetURI(), parser.ExternalAccess(), cost);
  // Limit errors are checked first because an exceeded resource is returned with Found false and
  // its content cleared.
  if (resource.Exceeded) {
    throw EIcXMLParserError(FormatMessage(*resource.Exceeded, resource.TriedName), parser.ReaderLine(),
                            parser.ReaderSourceName());
  }
  if (resource.Found) {
    stream.WriteString(resource.Content);
    return true;
  }
  // A path that exists but is no regular file is an error, unlike a missing one.
  if (resource.NotARegularFile) {
    throw EIcXMLParserError(FormatMessage(TXMLMessage::NotARegularFile, resource.TriedName),
                            parser.ReaderLine(), parser.ReaderSourceName());
  }
  if (resource.OfferNotFound && parser.OnFileNotFound()) {
    parser.OnFileNotFound()(*this, resource.TriedName);
  }
  return false;
}

}  // namespace tessaro::xml
