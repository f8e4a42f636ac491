#pragma once
// The bookpack command line: create, list, verify and extract book packages.

#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tessaro::bookpack {

// Exit codes: success, a bad book or package (the message says which file and what), bad usage.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct Console {
  std::ostream& out;   // results
  std::ostream& err;   // messages and progress
  bool errIsTerminal;  // progress is drawn only on a terminal
};

// Runs one command; args exclude the program name. programPath is this bookpack's own file, which
// "--stub linux|windows" finds the launchers beside. Never throws: every problem becomes a
// one-line message on console.err ("bookpack: FILE: problem") and a non-zero exit code.
int RunBookpack(const std::vector<std::string>& args, platform::Files& files, const Console& console,
                const std::string& programPath);

// The text printed for --help.
std::string UsageText();

}  // namespace tessaro::bookpack
