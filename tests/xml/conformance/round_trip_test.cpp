// Documents written with WriteDocument and read again: every valid document of the W3C
// conformance suite (test data under $TESSARO_SHARED_DIR/xmlconf, read in place) that the reader
// accepts must come back as the same tree, but for the writers' known differences.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/paths.h"
#include "platform/files.h"
#include "support/rebased_files.h"
#include "xml/dom/document.h"
#include "xml/writer/document_writer.h"
#include "xml/conformance/conformance_catalog.h"
#include "xml/dom/dom_exception.h"
#include "xml/input/file_stream.h"
#include "xml/parser_error.h"
#include "xml/reader/tree_compare.h"
#include "xml/reader/xml_parser.h"

namespace tessaro::xml {
namespace {

// Every collection of the suite, the XML 1.1 ones too: whatever the reader accepts is written.
const std::vector<std::string> kCollections = {"xmltest",
                                               "japanese",
                                               "sun",
                                               "oasis",
                                               "ibm",
                                               "ibm/xml-1.1",
                                               "eduni/errata-2e",
                                               "eduni/errata-3e",
                                               "eduni/errata-4e",
                                               "eduni/xml-1.1",
                                               "eduni/namespaces/1.0",
                                               "eduni/namespaces/1.1",
                                               "eduni/namespaces/errata-1e",
                                               "eduni/misc"};

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads text as the document at path would be read (its folder for relative identifiers);
// the parser stays bound to the document.
bool Read(TIcXMLParser& parser, tessaro::test::RebasedFiles& files, const std::string& text,
          std::unique_ptr<TIcXMLDocument>& document) {
  parser.SetRetrieveInternetURI(false);
  TExternalAccess access;
  access.Files = &files;
  parser.SetExternalAccess(access);
  TXMLStringStream stream(text);
  return parser.ParseStream(stream, document);
}

TEST(DocumentRoundTripTest, ValidConformanceDocumentsComeBackAsTheSameTree) {
  const char* shared = std::getenv("TESSARO_SHARED_DIR");
  if (!shared) GTEST_SKIP() << "TESSARO_SHARED_DIR is not set";
  const std::string suite = std::string(shared) + "/xmlconf";
  std::vector<conformance::TConformanceCase> documents;
  for (conformance::TConformanceCase& c : conformance::ReadConformanceCatalog(suite, kCollections))
    if (c.Type == "valid") documents.push_back(std::move(c));
  ASSERT_GT(documents.size(), 300u) << "the suite's catalogs were not found under " << suite;
  int read = 0, refused = 0;
  for (const bool formatted : {true, false}) {
    for (const conformance::TConformanceCase& valid : documents) {
      SCOPED_TRACE(valid.Id + " " + valid.Path + (formatted ? "" : " (no formatting)"));
      tessaro::test::RebasedFiles files(ExtractFileDir(platform::SystemFiles().Style(), valid.Path));
      TIcXMLParser parser;
      parser.SetFormatedOutput(formatted);
      std::unique_ptr<TIcXMLDocument> original;
      try {
        Read(parser, files, ReadWholeFile(valid.Path), original);
      } catch (const std::exception&) {
        if (formatted) ++refused;  // only documents the reader accepts are written
        continue;
      }
      if (formatted) ++read;
      std::string written;
      ASSERT_NO_THROW(written = DocumentText(*original));
      TIcXMLParser again;
      std::unique_ptr<TIcXMLDocument> copy;
      try {
        Read(again, files, written, copy);
      } catch (const EIcXMLParserError& error) {
        ADD_FAILURE() << "the written text is refused at line " << error.Line() << ": " << error.Message()
                      << "\n"
                      << written;
        continue;
      } catch (const EIcDOMException& error) {
        ADD_FAILURE() << "the written text is refused: " << error.what() << "\n" << written;
        continue;
      }
      EXPECT_EQ(test::TreeDifference(*original, *copy), "") << written;
    }
  }
  std::cout << "[ round trip ] " << documents.size() << " valid documents, " << read << " read and written, "
            << refused << " refused by the reader\n";
}

}  // namespace
}  // namespace tessaro::xml
