#pragma once
// Small string routines of the XML library: the 8-bit string functions (length, comparisons,
// trimming, character code, copying, upper-casing), the name tests of the XML grammar, escaping
// of the special characters, indentation and hexadecimal conversion. One byte is one character.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::xml {

// --- 8-bit string functions ---

std::size_t TextLength(std::string_view s);
// Byte-wise comparison: negative, zero or positive.
int CompareStr(std::string_view a, std::string_view b);
// Comparison that folds the ASCII letters only: negative, zero or positive.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
// Removes leading and trailing bytes of value 0x20 and below.
std::string Trim(std::string_view s);
// Whether Trim(s) is empty: s holds only bytes of 0x20 and below.
bool IsBlankText(std::string_view s);
// The byte value of c (0..255).
int CharCode(char c);
// Copies s into dest as a zero-terminated text of at most maxLength characters (dest holds at
// least maxLength + 1 bytes); returns dest.
char* CopyToBuffer(char* dest, std::string_view s, std::size_t maxLength);
// Changes a-z only.
std::string UpperCase(std::string_view s);

// --- name tests ---

// Not empty, the first character NameStart and all others NameChar.
bool IsName(std::string_view s);
// Not empty and every character NameChar.
bool IsNmtoken(std::string_view s);
// s is trimmed and split at spaces (runs of spaces give no empty tokens); each token is appended
// to list when one is given and tested. True when there is at least one token and all pass.
bool IsNames(std::string_view s, std::vector<std::string>* list = nullptr);
bool IsNmtokens(std::string_view s, std::vector<std::string>* list = nullptr);
// A name whose trimmed text is not empty and which is not "xml" in any letter case.
bool IsPITarget(std::string_view s);

// --- escaping and formatting ---

// "&quot;", "&amp;", "&apos;", "&lt;" or "&gt;" for the special characters, else empty.
std::string EscapeChar(char c);
// Every special character replaced by its escape; all other bytes pass unchanged.
std::string EscapeText(std::string_view s);
// Only the occurrences of c replaced by its escape (s is returned unchanged when c has none).
std::string EscapeOneChar(std::string_view s, char c);
// n spaces (none for n <= 0).
std::string IndentText(int n);
// s read as hexadecimal, the last character the lowest digit. A-F and a-f count 10-15; any
// other character counts as its byte value minus 48, unchecked. Overflow wraps around.
int HexToInt(std::string_view s);

}  // namespace tessaro::xml
