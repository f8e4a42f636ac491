#include "common/switches.h"

namespace tessaro {
namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
  return true;
}

}  // namespace

bool FindSwitchValue(const std::vector<std::string>& args, std::string_view sw, std::string& value) {
  value.clear();
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The command-line reader ends its list at an empty argument.
    if (arg.empty()) break;
    if (arg.size() > sw.size() && StartsWithIgnoringCase(arg, sw)) {
      value = arg.substr(sw.size());
      return true;
    }
  }
  return false;
}

}  // namespace tessaro
