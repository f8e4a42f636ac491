#pragma once
// A document with a document type and a stand-in parser, into which DTD texts are read; shared
// by the DTD parser tests, the corpus test and the fuzz target.

#include <memory>
#include <string>
#include <string_view>

#include "xml/dom/document.h"
#include "xml/dtd/document_type.h"
#include "xml/dtd/dtd_parser.h"
#include "xml/input/file_stream.h"
#include "xml/parser_error.h"
#include "xml/fake_reader.h"

namespace tessaro::xml::test {

class TDTDDocument {
 public:
  explicit TDTDDocument(const std::string& rootName = "book") {
    document.AssignParser(&parser);
    doctype = document.setDoctype(std::make_unique<TIcDocumentType>(rootName, &document));
  }
  TDTDDocument(const TDTDDocument&) = delete;
  TDTDDocument& operator=(const TDTDDocument&) = delete;

  // Reads text as an external subset named source.
  void Read(std::string text, std::string source = "book.dtd") {
    TXMLStringStream stream(std::move(text));
    TDTDParser parser;
    parser.ParseExternalSubset(stream, document, std::move(source));
  }

  TFakeParser parser;
  TIcXMLDocument document;
  TIcDocumentType* doctype = nullptr;
};

}  // namespace tessaro::xml::test
