#pragma once
// Writing a whole document: the XML declaration, then the document's children in order (the
// document type, comments and processing instructions of the prolog, the document element and
// what follows it), each by its own writer. Reading the text again gives the same tree, but for
// what the node writers leave out (see the round-trip tests' list of known differences).

#include <string>

namespace tessaro::xml {

class TIcXMLDocument;
class TXMLStream;

// Writes the XML declaration, '<?xml' with each attribute of the document in order (version,
// encoding, standalone; version="1.0" first when the document has no version), '?>' and CR LF,
// then every child of the document that is not an attribute at indent 0, then CR LF. The text flag starts
// cleared. Needs the document's parser (FormatedOutput): without one raises EIcXMLParserError "XMLParser
// component not assigned to XMLDocument. Use TIcXMLDocument.AssignParser method". Raises what the stream
// raises.
void WriteDocument(TIcXMLDocument& document, TXMLStream& stream);

// The same, into a string.
std::string DocumentText(TIcXMLDocument& document);

}  // namespace tessaro::xml
