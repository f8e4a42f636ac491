#include "common/switches.h"

#include "common/ascii_case.h"

namespace tessaro {

bool FindSwitchValue(const std::vector<std::string>& args, std::string_view sw, std::string& value) {
  value.clear();
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The command-line reader ends its list at an empty argument.
    if (arg.empty()) break;
    if (arg.size() > sw.size() && StartsWithIgnoringAsciiCase(arg, sw)) {
      value = arg.substr(sw.size());
      return true;
    }
  }
  return false;
}

}  // namespace tessaro

namespace tessaro {
namespace {

// Everything up to the blank separates arguments; bytes from 0x80 up are characters.
bool IsArgumentSeparator(char c) { return c != '\0' && static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  const std::string_view text(commandLine.c_str());  // up to the first NUL
  std::vector<std::string> args;
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && IsArgumentSeparator(text[i])) ++i;
    std::string arg;
    while (i < text.size() && !IsArgumentSeparator(text[i])) {
      if (text[i] == '"') {
        ++i;
        while (i < text.size() && text[i] != '"') arg += text[i++];
        if (i < text.size()) ++i;  // the closing quote
      } else {
        arg += text[i++];
      }
    }
    if (arg.empty()) break;
    args.push_back(std::move(arg));
  }
  return args;
}

std::vector<std::string> CommandLineArguments(const RawCommandLine& raw) {
  if (const auto* text = std::get_if<std::string>(&raw)) return SplitCommandLine(*text);
  return std::get<std::vector<std::string>>(raw);
}

}  // namespace tessaro
