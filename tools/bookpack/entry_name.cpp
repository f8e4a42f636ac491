/*
 * Checks and produces package entry names and makes stored text safe to print. EntryNameProblem
 * runs its checks in a fixed order and reports the first one that fails: empty, too long, bad
 * byte, separator placement, and finally SplitEntryName refusing the name.
 */
#include "tools/bookpack/entry_name.h"

#include <string>
#include <vector>

#include "common/paths.h"
#include "launcher/extract_book.h"

namespace tessaro::bookpack {

std::optional<std::string> EntryNameProblem(std::string_view name) {
  if (name.empty()) return "empty name";
  // The length is counted in bytes. Since later checks allow only ASCII, bytes and characters are
  // the same for any name that passes.
  if (name.size() > launcher::TExtractBook::kMaxEntryNameLength)
    return "name of " + std::to_string(name.size()) + " characters; the launcher accepts at most " +
           std::to_string(launcher::TExtractBook::kMaxEntryNameLength);
  for (unsigned char c : name) {
    if (c < 0x20 || c >= 0x7F) return "name holds a byte that is not printable ASCII";
    // '/' is in this list, so '\' is the only separator an entry name can hold.
    if (std::string_view("<>:\"/|?*").find(static_cast<char>(c)) != std::string_view::npos)
      return std::string("name holds '") + static_cast<char>(c) + "', which Windows file names can't";
  }
  if (name.front() == '\\') return "name begins with a separator";
  if (name.back() == '\\') return "name ends with a separator";
  if (name.find("\\\\") != std::string_view::npos) return "name holds an empty folder component";
  std::vector<std::string> components;
  // The components are not used here. Only a false result matters, and it is reported as leaving
  // the book folder.
  if (!SplitEntryName(name, components)) return "name would leave the book folder";
  return std::nullopt;
}

std::string ToEntryName(std::string_view relativePath) {
  std::string name;
  std::size_t start = 0;
  // Using <= lets the text after the last separator form a component. Empty and "." components are
  // dropped, while ".." is kept. For example, "./pages//a.html" yields ".", "pages", "", "a.html",
  // which becomes "pages\a.html".
  while (start <= relativePath.size()) {
    std::size_t end = relativePath.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = relativePath.size();
    const std::string_view component = relativePath.substr(start, end - start);
    if (!component.empty() && component != ".") {
      if (!name.empty()) name += '\\';
      name += component;
    }
    start = end + 1;
  }
  return name;
}

std::string Printable(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string shown;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else {
      // Byte 0x1B is shown as "\x1b".
      shown += "\\x";
      shown += kDigits[c >> 4];
      shown += kDigits[c & 0x0F];
    }
  }
  return shown;
}

}  // namespace tessaro::bookpack
