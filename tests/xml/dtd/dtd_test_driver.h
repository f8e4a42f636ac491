#pragma once
// Runs arbitrary bytes through the DTD parser as the internal subset of a document type, on a
// position lent by another analyzer, as the document parser lends it. Shared by the corpus test
// and the fuzz target. No file is read and nothing is fetched: external entities find nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "support/unsupported_files.h"
#include "xml/entities/bound_parser.h"
#include "xml/dom/document.h"
#include "xml/dtd/document_type.h"
#include "xml/dom/dom_exception.h"
#include "xml/dtd/dtd_parser.h"
#include "xml/lexer/lex_test_driver.h"
#include "xml/parser_error.h"

namespace tessaro::xml::test {

// A file system with nothing in it.
class TNoFiles final : public tessaro::test::UnsupportedFiles {
 public:
  TNoFiles() : UnsupportedFiles(platform::SystemFiles().Style()) {}
  std::string CurrentDirectory() override { return "/"; }
};

class TDriverParser final : public TIcBoundParser {
 public:
  int ReaderLine() const override { return 1; }
  std::string ReaderSourceName() const override { return "driver"; }
  bool RetrieveInternetURI() const override { return false; }
  const TFileNotFoundEvent& OnFileNotFound() const override { return FNoEvent; }
  TExternalAccess ExternalAccess() const override {
    TExternalAccess access;
    access.Files = &FFiles;
    return access;
  }
  void ParseEntityText(const std::string&, TIcXMLDocument&) override {
    throw EIcXMLParserError("no entity parsing here", 1, "driver");
  }
  void AddValidationError(std::string, TIcXMLNode*) override {}

 private:
  TFileNotFoundEvent FNoEvent;
  mutable TNoFiles FFiles;
};

// The outcome of one run: whether the bytes were read up to a token that starts no declaration,
// and whether the node stack was left as it was lent (always, for a run without error).
struct TDTDRun {
  bool Completed = false;
  bool StackBalanced = true;
};

// Only EIcXMLParserError and EIcDOMException end a run early; anything else escapes.
inline TDTDRun DriveDTDParser(std::string_view bytes) {
  TDTDRun run;
  TDriverParser boundParser;
  TIcXMLDocument document;
  document.AssignParser(&boundParser);
  document.setDoctype(std::make_unique<TIcDocumentType>("root", &document));
  try {
    TTestAnalyzer lender{std::string(bytes), TScanner::DTD};
    lender.NextToken();
    TAnalyzerState state;
    lender.SaveState(state);
    TDTDParser parser;
    parser.ParseInternalSubset(state, document);
    lender.RestoreState(state);
    run.Completed = true;
    run.StackBalanced = lender.Stack()->Empty();
  } catch (const EIcXMLParserError&) {
  } catch (const EIcDOMException&) {
  }
  document.AssignParser(nullptr);
  return run;
}

}  // namespace tessaro::xml::test
