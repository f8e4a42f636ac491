#pragma once
// xmlcheck: reads XML files with the library's document parser and reports, per file, "ok" or
// the parser's first error with its line (and, on request, the validation findings).

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tessaro::xml {
class TIdentifierResolver;
}

namespace tessaro::xmlcheck {

// Exit codes: every file ok, some file not ok, bad usage.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct TCheckOptions {
  bool Standard = false;    // the parser's StandardXML
  bool Validate = false;    // the validation step after the parse
  bool NoInternet = false;  // RetrieveInternetURI off: nothing is fetched from the network
  bool Write = false;       // print the document as the library writes it instead of "ok"
  bool NoFormat = false;    // with Write: the parser's FormatedOutput off
  // --catalog FILE, in the order given; consulted before the catalogs of the environment.
  std::vector<std::string> Catalogs{};
  bool NoCatalogs = false;  // no catalog is consulted
};

// The catalog consulted when XML_CATALOG_FILES is not set.
inline constexpr const char* kSystemCatalog = "/etc/xml/catalog";

struct TFileReport {
  bool Ok = false;
  // "FILE: warning: ..." for each external DTD or entity that was not read, printed first.
  std::vector<std::string> Notices;
  // "FILE: ok"; or "FILE:LINE: MESSAGE" ("FILE: MESSAGE" where no line applies) for the error
  // that ended the parse; or one "FILE: MESSAGE" per validation finding. FILE is the name the
  // error carries (an external subset's own name), else the file checked. Control bytes and
  // bytes above 127 in MESSAGE are written as \xNN.
  std::vector<std::string> Lines;
  // With Write, for a document that was read: the text WriteDocument made of it, printed in
  // place of the "ok" line (findings still follow it).
  std::string Written;
};

// Parses one file, external identifiers resolved through catalog first when there is one;
// never throws.
TFileReport CheckFile(const std::string& fileName, const TCheckOptions& options, platform::Files& files,
                      xml::TIdentifierResolver* catalog = nullptr);

// The catalog files a run consults, in order: the --catalog files, then those listed in
// catalogFiles (the value of XML_CATALOG_FILES, separated by blanks) or, when that is not set,
// kSystemCatalog; none with --no-catalogs.
std::vector<std::string> CatalogFiles(const TCheckOptions& options,
                                      const std::optional<std::string>& catalogFiles);

// xmlcheck [--standard] [--validate] [--no-internet] [--write [--no-format]]
// [--catalog FILE]... [--no-catalogs] FILE...; args exclude the program name; catalogFiles is
// the value of XML_CATALOG_FILES (nullopt: not set). The catalogs are read at most once per run,
// and only when a document names an external identifier; a catalog that can't be read is
// skipped with one warning on err.
// Reports go to out, one line each, in the order of the files; usage problems to err. Never
// throws.
int RunXmlcheck(const std::vector<std::string>& args, platform::Files& files, std::ostream& out,
                std::ostream& err, const std::optional<std::string>& catalogFiles = std::nullopt);

// The text printed for --help.
std::string UsageText();

}  // namespace tessaro::xmlcheck
