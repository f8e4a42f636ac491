// Documents written with WriteDocument and read again: every valid document of the W3C
// conformance suite (test data under $TESSARO_SHARED_DIR/xmlconf, read in place) that the reader
// accepts must come back as the same tree, but for the writers' known differences.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/paths.h"
#include "platform/files.h"
#include "xml/document.h"
#include "xml/document_writer.h"
#include "xml/dom_exception.h"
#include "xml/file_stream.h"
#include "xml/parser_error.h"
#include "xml/tree_compare.h"
#include "xml/xml_parser.h"

namespace tessaro::xml {
namespace {

// The machine's files, with relative paths taken from one folder instead of the current
// directory, so a document's external subsets and entities are found beside it.
class TFolderFiles final : public platform::Files {
 public:
  // The folder is used as given; Full appends "/" after it, so a folder ending in a slash gives a
  // doubled slash.
  explicit TFolderFiles(std::string folder) : folder_(std::move(folder)) {}

  // The path style is the real system's, so callers split and join paths as they would for
  // SystemFiles.
  PathStyle Style() const override { return system_.Style(); }
  std::unique_ptr<platform::File> Open(const std::string& path, platform::FileAccess access,
                                       platform::FileShare share,
                                       platform::FileDisposition disposition) override {
    // Every read-side call forwards to the system files after Full has rebased a relative path.
    return system_.Open(Full(path), access, share, disposition);
  }
  bool FileExists(const std::string& path) override { return system_.FileExists(Full(path)); }
  bool FolderExists(const std::string& path) override { return system_.FolderExists(Full(path)); }
  bool IsSymbolicLink(const std::string& path) override {
    return system_.IsSymbolicLink(Full(path));
  }
  // Each operation that would change the disk returns false without acting, so parsing through
  // this object cannot create, remove or alter files.
  bool CreateFolder(const std::string&) override { return false; }
  bool RemoveFolder(const std::string&) override { return false; }
  bool DeleteFile(const std::string&) override { return false; }
  std::optional<std::uint32_t> GetAttributes(const std::string& path) override {
    return system_.GetAttributes(Full(path));
  }
  bool SetAttributes(const std::string&, std::uint32_t) override { return false; }
  std::vector<platform::FolderEntry> List(const std::string& folder, bool hidden) override {
    return system_.List(Full(folder), hidden);
  }
  // The reported current directory is the rebasing folder, matching what Full does;
  // SetCurrentDirectory is refused, so that folder stays fixed.
  std::string CurrentDirectory() override { return folder_; }
  bool SetCurrentDirectory(const std::string&) override { return false; }

 private:
  // A path counts as absolute when it starts with '/' or has a colon at index 1, as in "C:..."; an
  // empty path is returned unchanged. Example: folder "/s/xmltest" and path "ext.ent" give
  // "/s/xmltest/ext.ent".
  std::string Full(const std::string& path) const {
    if (path.empty() || path[0] == '/' || (path.size() > 1 && path[1] == ':')) return path;
    return folder_ + "/" + path;
  }

  // Refers to the process-wide system file object; TFolderFiles does not own it.
  platform::Files& system_ = platform::SystemFiles();
  std::string folder_;
};

// Reads the bytes unchanged in binary mode; a file that cannot be opened yields an empty string
// rather than an error.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Only '/' is searched for. Example: "/s/a/b.xml" gives "/s/a", and "b.xml" gives ".".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// id is empty when the TEST tag has no ID attribute; path is the catalog's folder joined to the
// test's URI.
struct TValidDocument {
  std::string id;
  std::string path;
};

// The tests of type "valid" of every catalog that the suite's index names.
std::vector<TValidDocument> ValidDocuments(const std::string& suite) {
  std::vector<TValidDocument> documents;
  const std::string index = ReadWholeFile(suite + "/xmlconf.xml");
  // Catalogs are found by matching SYSTEM entity declarations in the index's raw text, not by
  // parsing it; each captured literal is taken as a path relative to the suite folder.
  const std::regex catalogEntity(R"re(<!ENTITY\s+\S+\s+SYSTEM\s+"([^"]+)")re");
  // A TEST start tag is matched as raw text up to the next '>'.
  const std::regex testTag(R"re(<TEST\b[^>]*>)re");
  // Group 1 is the attribute name; group 2 holds a double-quoted value and group 3 a single-quoted
  // one.
  const std::regex attribute(R"re((\w+)\s*=\s*(?:"([^"]*)"|'([^']*)'))re");
  for (std::sregex_iterator c(index.begin(), index.end(), catalogEntity), end; c != end; ++c) {
    const std::string catalogPath = suite + "/" + (*c)[1].str();
    const std::string catalog = ReadWholeFile(catalogPath);
    for (std::sregex_iterator t(catalog.begin(), catalog.end(), testTag); t != end; ++t) {
      const std::string tag = t->str();
      std::string type, uri, id;
      for (std::sregex_iterator a(tag.begin(), tag.end(), attribute); a != end; ++a) {
        // Only one of the two value groups takes part in a match, so the one that matched supplies
        // the value.
        const std::string value = (*a)[2].matched ? (*a)[2].str() : (*a)[3].str();
        if ((*a)[1] == "TYPE") type = value;
        if ((*a)[1] == "URI") uri = value;
        if ((*a)[1] == "ID") id = value;
      }
      // A catalog that cannot be read gives empty text and so adds no documents.
      if (type == "valid" && !uri.empty())
        documents.push_back({id, FolderOf(catalogPath) + "/" + uri});
    }
  }
  return documents;
}

// Reads text as the document at path would be read (its folder for relative identifiers);
// the parser stays bound to the document.
bool Read(TIcXMLParser& parser, TFolderFiles& files, const std::string& text,
          std::unique_ptr<TIcXMLDocument>& document) {
  // Each call configures the parser again; parsing from a string stream means relative identifiers
  // resolve through files and its folder, not through any path of the text.
  parser.SetRetrieveInternetURI(false);
  TExternalAccess access;
  access.Files = &files;
  parser.SetExternalAccess(access);
  TXMLStringStream stream(text);
  // The result goes into the document out-parameter; callers ignore the returned flag and rely on
  // exceptions.
  return parser.ParseStream(stream, document);
}

TEST(DocumentRoundTripTest, ValidConformanceDocumentsComeBackAsTheSameTree) {
  const char* shared = std::getenv("TESSARO_SHARED_DIR");
  if (!shared) GTEST_SKIP() << "TESSARO_SHARED_DIR is not set";
  const std::string suite = std::string(shared) + "/xmlconf";
  const std::vector<TValidDocument> documents = ValidDocuments(suite);
  // Fewer than 301 valid documents is taken to mean the catalogs were not found.
  ASSERT_GT(documents.size(), 300u) << "the suite's catalogs were not found under " << suite;
  int read = 0, refused = 0;
  // The same documents are run twice, with formatted output on and then off; read and refused are
  // counted only in the first pass, so each document is counted once.
  for (const bool formatted : {true, false}) {
    for (const TValidDocument& valid : documents) {
      SCOPED_TRACE(valid.id + " " + valid.path + (formatted ? "" : " (no formatting)"));
      // Each document gets its own file view and parser, so nothing carries over from one document
      // to the next.
      TFolderFiles files(FolderOf(valid.path));
      TIcXMLParser parser;
      parser.SetFormatedOutput(formatted);
      std::unique_ptr<TIcXMLDocument> original;
      try {
        Read(parser, files, ReadWholeFile(valid.path), original);
      } catch (const std::exception&) {
        if (formatted) ++refused;  // only documents the reader accepts are written
        continue;
      }
      if (formatted) ++read;
      std::string written;
      // ASSERT_NO_THROW ends the whole test at the first exception from the writer, not just this
      // document.
      ASSERT_NO_THROW(written = DocumentText(*original));
      // A second parser reads the written text through the same files object, so its entity
      // references resolve from the original document's folder.
      TIcXMLParser again;
      std::unique_ptr<TIcXMLDocument> copy;
      try {
        Read(again, files, written, copy);
      } catch (const EIcXMLParserError& error) {
        ADD_FAILURE() << "the written text is refused at line " << error.Line() << ": "
                      << error.Message() << "\n" << written;
        continue;
      } catch (const EIcDOMException& error) {
        ADD_FAILURE() << "the written text is refused: " << error.what() << "\n" << written;
        continue;
      }
      // An empty difference means the trees match; on a mismatch the written text is shown for
      // inspection.
      EXPECT_EQ(test::TreeDifference(*original, *copy), "") << written;
    }
  }
  // The counts come from the first pass only.
  std::cout << "[ round trip ] " << documents.size() << " valid documents, " << read
            << " read and written, " << refused << " refused by the reader\n";
}

}  // namespace
}  // namespace tessaro::xml
