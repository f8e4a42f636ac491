#include "tools/xmlcheck/xml_check.h"

#include <exception>
#include <memory>
#include <string_view>

#include "xml/xml.h"

namespace tessaro::xmlcheck {

namespace {

// A message may quote bytes of the document; control bytes would act on the terminal.
std::string Printable(std::string_view message) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(message.size());
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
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
  if (line <= 0) return file + ": " + Printable(message);
  return file + ":" + std::to_string(line) + ": " + Printable(message);
}

}  // namespace

std::string UsageText() {
  return "Usage: xmlcheck [--standard] [--validate] [--no-internet] [--write [--no-format]] "
         "FILE...\n"
         "\n"
         "Reads each XML file with the library's document parser and prints one line per file:\n"
         "  FILE: ok                 the file was read (and, with --validate, found valid)\n"
         "  FILE:LINE: MESSAGE       the first error, with the parser's message and line\n"
         "  FILE: MESSAGE            an error without a line, or a validation finding\n"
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
         "  --help         show this text\n"
         "\n"
         "External subsets and entities named by a relative system identifier are read from\n"
         "the folder of the document. Control bytes and bytes above 127 that a message quotes\n"
         "are written as \\xNN. The exit code is 0 when every file is ok, 1 when some file is\n"
         "not, 2 for a wrong command line.\n";
}

TFileReport CheckFile(const std::string& fileName, const TCheckOptions& options,
                      platform::Files& files) {
  TFileReport report;
  try {
    xml::TXMLParser parser;
    parser.SetStandardXML(options.Standard);
    parser.SetValidateDocument(options.Validate);
    parser.SetRetrieveInternetURI(!options.NoInternet);
    xml::TExternalAccess access;
    access.Files = &files;
    // A document's relative system identifiers name files beside it, wherever xmlcheck runs.
    access.BaseFolder = ExtractFileDir(files.Style(), fileName);
    parser.SetExternalAccess(access);
    parser.SetFormatedOutput(!options.NoFormat);
    xml::TXMLDocument document;
    const bool valid = parser.ParseFile(fileName, document);
    if (options.Write) report.Written = xml::DocumentText(document);
    if (valid) {
      report.Ok = true;
      report.Lines.push_back(fileName + ": ok");
    } else {
      for (const std::string& finding : parser.Errors().Messages())
        report.Lines.push_back(fileName + ": " + Printable(finding));
    }
  } catch (const xml::EIcXMLParserError& error) {
    const std::string& source = error.FileName().empty() ? fileName : error.FileName();
    report.Lines.push_back(Located(source, error.Line(), error.Message()));
  } catch (const std::exception& error) {
    // The file could not be opened, or the model refused a node (EIcDOMException's full text).
    report.Lines.push_back(fileName + ": " + Printable(error.what()));
  }
  return report;
}

int RunXmlcheck(const std::vector<std::string>& args, platform::Files& files, std::ostream& out,
                std::ostream& err) {
  TCheckOptions options;
  std::vector<std::string> fileNames;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      fileNames.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      out << UsageText();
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
    } else {
      err << "xmlcheck: unknown option \"" << arg << "\" (see xmlcheck --help)\n";
      return kExitUsage;
    }
  }
  if (fileNames.empty()) {
    err << "xmlcheck: no file given (see xmlcheck --help)\n";
    return kExitUsage;
  }
  bool allOk = true;
  for (const std::string& fileName : fileNames) {
    const TFileReport report = CheckFile(fileName, options, files);
    if (!report.Written.empty()) {
      out << report.Written;
      for (std::size_t i = report.Ok ? 1 : 0; i < report.Lines.size(); ++i)
        out << report.Lines[i] << '\n';
    } else {
      for (const std::string& line : report.Lines) out << line << '\n';
    }
    allOk = allOk && report.Ok;
  }
  out.flush();
  return allOk ? kExitOk : kExitFailure;
}

}  // namespace tessaro::xmlcheck
