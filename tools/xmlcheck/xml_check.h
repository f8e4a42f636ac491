#pragma once
// xmlcheck: reads XML files with the library's document parser and reports, per file, "ok" or
// the parser's first error with its line (and, on request, the validation findings).

#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"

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
};

struct TFileReport {
  bool Ok = false;
  // "FILE: ok"; or "FILE:LINE: MESSAGE" ("FILE: MESSAGE" where no line applies) for the error
  // that ended the parse; or one "FILE: MESSAGE" per validation finding. FILE is the name the
  // error carries (an external subset's own name), else the file checked. Control bytes and
  // bytes above 127 in MESSAGE are written as \xNN.
  std::vector<std::string> Lines;
  // With Write, for a document that was read: the text WriteDocument made of it, printed in
  // place of the "ok" line (findings still follow it).
  std::string Written;
};

// Parses one file; never throws.
TFileReport CheckFile(const std::string& fileName, const TCheckOptions& options,
                      platform::Files& files);

// xmlcheck [--standard] [--validate] [--no-internet] [--write [--no-format]] FILE...; args
// exclude the program name.
// Reports go to out, one line each, in the order of the files; usage problems to err. Never
// throws.
int RunXmlcheck(const std::vector<std::string>& args, platform::Files& files, std::ostream& out,
                std::ostream& err);

// The text printed for --help.
std::string UsageText();

}  // namespace tessaro::xmlcheck
