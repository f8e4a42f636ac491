#pragma once
// What the document model asks of the parser bound to a document (the one that filled it or was
// assigned to it): where the reading stands, for errors found while values are normalised; the
// options of external retrieval; the parsing of entity texts that hold markup; and the list of
// validation findings. The document parser implements it.

#include <functional>
#include <string>

#include "xml/entities/external_resource.h"

namespace tessaro::xml {

class TIcExternalNode;
class TIcXMLDocument;
class TIcXMLNode;

// Offered when an external resource can't be read: the node that names it, and the file name
// or address that was tried.
using TFileNotFoundEvent = std::function<void(TIcExternalNode& sender, const std::string& fileName)>;

class TIcBoundParser {
 public:
  virtual ~TIcBoundParser() = default;

  // The line and source name of the input being read.
  virtual int ReaderLine() const = 0;
  virtual std::string ReaderSourceName() const = 0;

  // Whether resources named by http, https or ftp addresses (and public identifiers, through the
  // resolver) are fetched.
  virtual bool RetrieveInternetURI() const = 0;
  // Empty when no handler is assigned.
  virtual const TFileNotFoundEvent& OnFileNotFound() const = 0;
  // Whether the writers of the model indent nested markup (on by default).
  virtual bool FormatedOutput() const { return true; }
  // Where the resolver of public identifiers is, and the ports that read files and addresses.
  virtual TExternalAccess ExternalAccess() const { return {}; }

  // Reads text as an external parsed entity with a new parser of default options into document:
  // its content becomes the children of a document element named "_root". Raises
  // EIcXMLParserError (with the line in text) when text is malformed.
  virtual void ParseEntityText(const std::string& text, TIcXMLDocument& document) = 0;

  // Records a validation finding about node.
  virtual void AddValidationError(std::string message, TIcXMLNode* node) = 0;
};

}  // namespace tessaro::xml
