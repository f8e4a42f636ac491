/*
 * Implements the byte-wise string helpers: comparisons that order by unsigned byte value and then
 * by length, trimming of bytes up to 0x20, the name and token tests built on the NameStart and
 * NameChar classes, escaping of the five special characters, and hexadecimal parsing. Each
 * function takes string_view input and returns a new value; no state is shared between calls.
 */
#include "xml/input/xml_strings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/ascii_case.h"
#include "xml/input/char_classes.h"

namespace tessaro::xml {

namespace {

// The unsigned cast keeps bytes 0x80 and above out; as signed chars they would be negative and so
// count as trimmed.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// Splits the trimmed text at spaces, appends the tokens to list and tests each.
template <typename Test>
bool AllTokensPass(std::string_view s, std::vector<std::string>* list, Test test) {
  const std::string trimmed = Trim(s);
  bool allPass = true;
  bool any = false;
  std::size_t start = 0;
  // Only the space byte separates tokens; a tab or line break inside the trimmed text stays part
  // of a token. Example: "  a  b " trims to "a  b" and gives the tokens a and b.
  while (start < trimmed.size()) {
    if (trimmed[start] == ' ') {
      ++start;
      continue;
    }
    std::size_t end = trimmed.find(' ', start);
    if (end == std::string::npos) end = trimmed.size();
    const std::string_view token(trimmed.data() + start, end - start);
    if (list != nullptr) list->emplace_back(token);
    // The test runs before the &&, so every token is tested and appended, even after one has
    // failed.
    allPass = test(token) && allPass;
    any = true;
    start = end;
  }
  // Empty or blank text yields no token and therefore fails.
  return any && allPass;
}

}  // namespace

std::size_t TextLength(std::string_view s) { return s.size(); }

int CompareStr(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Bytes compare as 0..255, so bytes above 0x7F sort after ASCII.
    const int d = CharCode(a[i]) - CharCode(b[i]);
    if (d != 0) return d;
  }
  // On a common prefix the shorter text is less: "ab" against "abc" gives -1.
  return static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size());
}

int CompareText(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Letters fold to upper case before subtracting, so '_' (0x5F) sorts after 'a', which folds to
    // 0x41.
    const int d = CharCode(AsciiUpper(a[i])) - CharCode(AsciiUpper(b[i]));
    if (d != 0) return d;
  }
  return static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size());
}

bool SameText(std::string_view a, std::string_view b) { return EqualsIgnoringAsciiCase(a, b); }

std::string Trim(std::string_view s) {
  std::size_t first = 0;
  std::size_t last = s.size();
  while (first < last && IsTrimmed(s[first])) ++first;
  while (last > first && IsTrimmed(s[last - 1])) --last;
  return std::string(s.substr(first, last - first));
}

bool IsBlankText(std::string_view s) { return std::all_of(s.begin(), s.end(), IsTrimmed); }

int CharCode(char c) { return static_cast<unsigned char>(c); }

char* CopyToBuffer(char* dest, std::string_view s, std::size_t maxLength) {
  const std::size_t count = std::min(s.size(), maxLength);
  // memcpy is skipped for zero bytes, because an empty view may have a null data pointer; the
  // terminator is written in every case.
  if (count != 0) std::memcpy(dest, s.data(), count);
  dest[count] = '\0';
  return dest;
}

std::string UpperCase(std::string_view s) { return AsciiUpperCase(s); }

bool IsName(std::string_view s) {
  return !s.empty() && IsNameStart(s.front()) &&
         std::all_of(s.begin() + 1, s.end(), [](char c) { return IsNameChar(c); });
}

bool IsNmtoken(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return IsNameChar(c); });
}

bool IsNames(std::string_view s, std::vector<std::string>* list) { return AllTokensPass(s, list, IsName); }

bool IsNmtokens(std::string_view s, std::vector<std::string>* list) {
  return AllTokensPass(s, list, IsNmtoken);
}

// Only the emptiness test uses the trimmed text; SameText and IsName see s as given.
bool IsPITarget(std::string_view s) { return !Trim(s).empty() && !SameText(s, "xml") && IsName(s); }

std::string EscapeChar(char c) {
  switch (c) {
    case '"':
      return "&quot;";
    case '&':
      return "&amp;";
    case '\'':
      return "&apos;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    default:
      return {};
  }
}

std::string EscapeText(std::string_view s) {
  std::string result;
  result.reserve(s.size());
  for (const char c : s) {
    if (IsSpecial(c)) {
      result += EscapeChar(c);
    } else {
      result += c;
    }
  }
  return result;
}

std::string EscapeOneChar(std::string_view s, char c) {
  const std::string escape = EscapeChar(c);
  // Example: EscapeOneChar("a<\"", '"') gives a<&quot; and leaves the '<' alone.
  if (escape.empty()) return std::string(s);
  std::string result;
  result.reserve(s.size());
  for (const char x : s) {
    if (x == c) {
      result += escape;
    } else {
      result += x;
    }
  }
  return result;
}

// Clamping to zero keeps a negative n from converting to a huge size.
std::string IndentText(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

int HexToInt(std::string_view s) {
  std::uint32_t value = 0;
  for (const char c : s) {
    // Each byte starts as its code minus '0', and only the two letter ranges replace that value.
    int digit = CharCode(c) - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    // Unsigned arithmetic makes overflow wrap without undefined behaviour: "1F" gives 31, and
    // "FFFFFFFF" gives 4294967295, which converts to -1.
    value = value * 16u + static_cast<std::uint32_t>(digit);
  }
  return static_cast<int>(value);
}

}  // namespace tessaro::xml
