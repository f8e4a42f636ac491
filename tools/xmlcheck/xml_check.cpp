/*
 * Checks XML files from the command line. RunXmlcheck reads the arguments into TCheckOptions and a
 * list of files. It builds at most one catalog resolver for the whole run from CatalogFiles, then
 * calls CheckFile for each file in order and prints its report. CheckFile sets up a fresh parser
 * for each file and turns the parse result, or any thrown error, into report lines. It also
 * collects notices about unread external resources through a TResourceNotices handler that the
 * parser calls. Printable and Located shape every message so that bytes outside printable ASCII
 * show as \xNN.
 */
#include "tools/xmlcheck/xml_check.h"

#include <exception>
#include <memory>
#include <string_view>

#include "tools/xmlcheck/resource_notices.h"
#include "xml/xml.h"

namespace tessaro::xmlcheck {

namespace {

// A message may quote bytes of the document; control bytes would act on the terminal.
std::string Printable(std::string_view message) {
  // Hex digits indexed by a nibble; for example byte 0x1B becomes "\x1B".
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  // Reserving the input size covers the all-printable case; each escaped byte adds three more
  // characters.
  text.reserve(message.size());
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    // Only 0x20 through 0x7E pass unchanged; tab, newline, DEL and each byte of a UTF-8 sequence
    // are escaped, so "é" (C3 A9) prints as \xC3\xA9.
    if (byte >= 0x20 && byte < 0x7F) {
      text += c;
    } else {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 0x0F];
    }
  }
  return text;
}

std::string Located(const std::string& file, int line, const std::string& message) {
  // A line of zero or less means the error carries no position, so the line field is left out
  // instead of printing 0.
  if (line <= 0) return file + ": " + Printable(message);
  return file + ":" + std::to_string(line) + ": " + Printable(message);
}

}  // namespace

std::string UsageText() {
  return "Usage: xmlcheck [--standard] [--validate] [--no-internet] [--write [--no-format]]\n"
         "                [--catalog FILE]... [--no-catalogs] FILE...\n"
         "\n"
         "Reads each XML file with the library's document parser and prints one line per file:\n"
         "  FILE: ok                 the file was read (and, with --validate, found valid)\n"
         "  FILE:LINE: MESSAGE       the first error, with the parser's message and line\n"
         "  FILE: MESSAGE            an error without a line, or a validation finding\n"
         "An external DTD or entity that could not be read is told first, on a line of its own:\n"
         "  FILE: warning: external DTD \"ID\" was not read (looked at PATH)\n"
         "\n"
         "Options:\n"
         "  --standard     strict XML declaration and end tags that must name their element\n"
         "  --validate     check the document against its document type declaration; each\n"
         "                 finding is one line FILE: MESSAGE, in the order found (findings\n"
         "                 concern nodes of the document, which carry no line numbers)\n"
         "  --no-internet  read no external DTD or entity from the network\n"
         "  --write        print each document that was read as the library writes it (XML\n"
         "                 declaration, document type, document element; CR LF line breaks),\n"
         "                 in place of its ok line\n"
         "  --no-format    with --write: no indentation, nested elements start at the left\n"
         "  --catalog FILE consult this XML catalog first (repeatable, in the order given)\n"
         "  --no-catalogs  consult no XML catalog\n"
         "  --help         show this text\n"
         "\n"
         "External DTDs and entities are looked up in XML catalogs first: those listed in\n"
         "XML_CATALOG_FILES (separated by spaces), else " +
         std::string(kSystemCatalog) +
         ";\n"
         "then by the file path, the resolver of public identifiers and the network.\n"
         "External subsets and entities named by a relative system identifier are read from\n"
         "the folder of the document. Control bytes and bytes above 127 that a message quotes\n"
         "are written as \\xNN. The exit code is 0 when every file is ok, 1 when some file is\n"
         "not, 2 for a wrong command line.\n";
}

std::vector<std::string> CatalogFiles(const TCheckOptions& options,
                                      const std::optional<std::string>& catalogFiles) {
  // --no-catalogs wins over both the --catalog files and the environment.
  if (options.NoCatalogs) return {};
  std::vector<std::string> catalogs = options.Catalogs;
  // An empty but set XML_CATALOG_FILES yields no environment catalogs; only an unset value falls
  // back to the system catalog.
  const std::string listed = catalogFiles ? *catalogFiles : kSystemCatalog;
  std::size_t start = 0;
  while (start < listed.size()) {
    // Blanks, tabs and newlines separate names; runs of separators give empty ranges that the next
    // check skips, so "a.xml  b.xml" yields two entries.
    std::size_t end = listed.find_first_of(" \t\n", start);
    if (end == std::string::npos) end = listed.size();
    if (end > start) catalogs.push_back(listed.substr(start, end - start));
    // After the last name, start may pass the size; the loop condition then ends the scan.
    start = end + 1;
  }
  return catalogs;
}

TFileReport CheckFile(const std::string& fileName, const TCheckOptions& options, platform::Files& files,
                      xml::TIdentifierResolver* catalog) {
  TFileReport report;
  // Constructed outside the try so that notices gathered before a thrown error are still collected
  // afterwards.
  TResourceNotices notices(fileName, files, options.NoInternet, catalog);
  // Declared outside the try so that AddUnfetched can still look at whatever the parser built when
  // an exception ended the parse.
  xml::TXMLDocument document;
  try {
    xml::TXMLParser parser;
    parser.SetStandardXML(options.Standard);
    parser.SetValidateDocument(options.Validate);
    parser.SetRetrieveInternetURI(!options.NoInternet);
    xml::TExternalAccess access;
    access.Files = &files;
    // A document's relative system identifiers name files beside it, wherever xmlcheck runs.
    access.BaseFolder = ExtractFileDir(files.Style(), fileName);
    access.Resolver = catalog;
    parser.SetExternalAccess(access);
    // The parser calls this handler when it cannot find an external resource, and the notices
    // object records a warning line for it.
    parser.SetOnFileNotFound(notices.Handler());
    parser.SetFormatedOutput(!options.NoFormat);
    // A false result is reported through the parser's collected messages, one line each; errors
    // that stop the parse arrive as exceptions and are handled below.
    const bool valid = parser.ParseFile(fileName, document);
    // Written is taken even when validation failed, so the findings print after the document; an
    // exception skips this step and leaves Written empty.
    if (options.Write) report.Written = xml::DocumentText(document);
    if (valid) {
      report.Ok = true;
      report.Lines.push_back(fileName + ": ok");
    } else {
      for (const std::string& finding : parser.Errors().Messages())
        report.Lines.push_back(fileName + ": " + Printable(finding));
    }
  } catch (const xml::EIcXMLParserError& error) {
    // An error inside an external subset carries that file's name; without one the checked file is
    // named.
    const std::string& source = error.FileName().empty() ? fileName : error.FileName();
    report.Lines.push_back(Located(source, error.Line(), error.Message()));
  } catch (const std::exception& error) {
    // The file could not be opened, or the model refused a node (EIcDOMException's full text).
    report.Lines.push_back(fileName + ": " + Printable(error.what()));
  }
  // Runs on both the normal and the exceptional path, so notices are complete whichever way the
  // parse ended.
  notices.AddUnfetched(document);
  report.Notices = notices.Lines();
  return report;
}

int RunXmlcheck(const std::vector<std::string>& args, platform::Files& files, std::ostream& out,
                std::ostream& err, const std::optional<std::string>& catalogFiles) {
  TCheckOptions options;
  std::vector<std::string> fileNames;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The empty argument, a lone "-", anything not starting with '-', and everything after "--"
    // count as file names.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      fileNames.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      out << UsageText();
      // --help prints the usage text and ends the run at once, even when file names or other
      // options came before it.
      return kExitOk;
    } else if (arg == "--standard") {
      options.Standard = true;
    } else if (arg == "--validate") {
      options.Validate = true;
    } else if (arg == "--no-internet") {
      options.NoInternet = true;
    } else if (arg == "--write") {
      options.Write = true;
    } else if (arg == "--no-format") {
      options.NoFormat = true;
    } else if (arg == "--catalog") {
      // A --catalog given as the last argument has no file to take.
      if (i + 1 == args.size()) {
        err << "xmlcheck: --catalog needs a file (see xmlcheck --help)\n";
        return kExitUsage;
      }
      // The pre-increment consumes the next argument unconditionally, so "--catalog --validate"
      // takes "--validate" as a catalog file.
      options.Catalogs.push_back(args[++i]);
    } else if (arg == "--no-catalogs") {
      options.NoCatalogs = true;
    } else {
      err << "xmlcheck: unknown option \"" << arg << "\" (see xmlcheck --help)\n";
      return kExitUsage;
    }
  }
  if (fileNames.empty()) {
    err << "xmlcheck: no file given (see xmlcheck --help)\n";
    return kExitUsage;
  }
  // One catalog for the whole run: its files are read the first time an identifier is asked.
  const std::vector<std::string> catalogs = CatalogFiles(options, catalogFiles);
  std::unique_ptr<xml::TXMLCatalog> catalog;
  if (!catalogs.empty()) {
    // Catalog warnings go to err, not out, so the reports on out keep their one-line-per-item
    // form.
    catalog = std::make_unique<xml::TXMLCatalog>(catalogs, files, [&err](const std::string& message) {
      err << "xmlcheck: warning: " << message << '\n';
    });
  }
  bool allOk = true;
  for (const std::string& fileName : fileNames) {
    // catalog.get() is null when no catalog files were collected, and CheckFile then resolves
    // identifiers without a catalog.
    const TFileReport report = CheckFile(fileName, options, files, catalog.get());
    for (const std::string& line : report.Notices) out << line << '\n';
    // Without --write, or after an exception, Written is empty and every report line is printed.
    if (!report.Written.empty()) {
      out << report.Written;
      // For a valid document Lines[0] is "FILE: ok", which the written text replaces; for an
      // invalid one all findings follow the text.
      for (std::size_t i = report.Ok ? 1 : 0; i < report.Lines.size(); ++i) out << report.Lines[i] << '\n';
    } else {
      for (const std::string& line : report.Lines) out << line << '\n';
    }
    // Every file is checked even after a failure; one failed file makes the exit code
    // kExitFailure.
    allOk = allOk && report.Ok;
  }
  // Flushing here makes any failed write show in the stream state before the exit code is used.
  out.flush();
  return allOk ? kExitOk : kExitFailure;
}

}  // namespace tessaro::xmlcheck
