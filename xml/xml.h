#pragma once
// The XML library as a program uses it: read a file or a stream into a document
// (TXMLParser, TXMLDocument), walk its elements, write it back as text, and the two
// exceptions it raises (EIcXMLParserError for malformed input, EIcDOMException for misuse of
// the model); XML catalogs (TXMLCatalog), a resolver a program may give its parsers
// (SetExternalAccess), and what a program asks of the document type and its entities after a
// parse. The folders below xml/ are the library's layers; only its own code and its
// tests include them directly.

#include "xml/catalog/catalog.h"
#include "xml/dom/dom_exception.h"
#include "xml/dtd/document_type.h"
#include "xml/input/file_stream.h"
#include "xml/parser_error.h"
#include "xml/reader/xml_front.h"
#include "xml/writer/document_writer.h"
