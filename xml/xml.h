#pragma once
// The XML library as a program uses it: read a file or a stream into a document
// (TXMLParser, TXMLDocument), walk its elements, write it back as text, and the two
// exceptions it raises (EIcXMLParserError for malformed input, EIcDOMException for misuse of
// the model). The folders below xml/ are the library's layers; only its own code and its
// tests include them directly.

#include "xml/dom/dom_exception.h"
#include "xml/input/file_stream.h"
#include "xml/parser_error.h"
#include "xml/reader/xml_front.h"
#include "xml/writer/document_writer.h"
