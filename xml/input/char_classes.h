#pragma once
// The character classes of the XML grammar as this reader sees them: one byte is one character,
// so each class is a bit in one table of 256 entries (Latin-1 letters, ASCII digits).

#include <array>
#include <cstdint>

namespace tessaro::xml {

enum TCharClass : std::uint16_t {
  kClassChar = 1 << 0,        // TAB, LF, CR and 0x20..0xFF
  kClassSpace = 1 << 1,       // space, TAB, LF, CR
  kClassLetter = 1 << 2,      // A-Z, a-z, 0xC0-0xD6, 0xD8-0xF6, 0xF8-0xFF
  kClassDigit = 1 << 3,       // 0-9
  kClassNameStart = 1 << 4,   // Letter, "_", ":"
  kClassNameChar = 1 << 5,    // NameStart, Digit, ".", "-" (0xB7 is not one)
  kClassCharData = 1 << 6,    // Char other than "<"
  kClassCloseStart = 1 << 7,  // "-", "/", ">", "?", "]": first byte of a markup end
  kClassSpecial = 1 << 8,     // '"', "&", "'", "<", ">": escaped on output
};

namespace detail {

constexpr void MarkRange(std::array<std::uint16_t, 256>& table, int first, int last, std::uint16_t bits) {
  for (int c = first; c <= last; ++c) table[static_cast<std::size_t>(c)] |= bits;
}

constexpr void MarkBytes(std::array<std::uint16_t, 256>& table, const char* bytes, std::uint16_t bits) {
  for (; *bytes != 0; ++bytes) table[static_cast<unsigned char>(*bytes)] |= bits;
}

constexpr std::array<std::uint16_t, 256> MakeCharClassTable() {
  std::array<std::uint16_t, 256> table{};
  const std::uint16_t letter = kClassLetter | kClassNameStart | kClassNameChar;
  MarkRange(table, 'A', 'Z', letter);
  MarkRange(table, 'a', 'z', letter);
  MarkRange(table, 0xC0, 0xD6, letter);
  MarkRange(table, 0xD8, 0xF6, letter);
  MarkRange(table, 0xF8, 0xFF, letter);
  MarkRange(table, '0', '9', kClassDigit | kClassNameChar);
  MarkBytes(table, "_:", kClassNameStart | kClassNameChar);
  MarkBytes(table, ".-", kClassNameChar);
  MarkBytes(table, " \t\n\r", kClassSpace);
  MarkBytes(table, "\t\n\r", kClassChar | kClassCharData);
  MarkRange(table, 0x20, 0xFF, kClassChar | kClassCharData);
  table['<'] &= static_cast<std::uint16_t>(~kClassCharData);
  MarkBytes(table, "-/>?]", kClassCloseStart);
  MarkBytes(table, "\"&'<>", kClassSpecial);
  return table;
}

}  // namespace detail

inline constexpr std::array<std::uint16_t, 256> kCharClasses = detail::MakeCharClassTable();

constexpr bool HasCharClass(char c, std::uint16_t classes) {
  return (kCharClasses[static_cast<unsigned char>(c)] & classes) != 0;
}

constexpr bool IsXMLChar(char c) { return HasCharClass(c, kClassChar); }
constexpr bool IsSpace(char c) { return HasCharClass(c, kClassSpace); }
constexpr bool IsLetter(char c) { return HasCharClass(c, kClassLetter); }
constexpr bool IsDigit(char c) { return HasCharClass(c, kClassDigit); }
constexpr bool IsNameStart(char c) { return HasCharClass(c, kClassNameStart); }
constexpr bool IsNameChar(char c) { return HasCharClass(c, kClassNameChar); }
constexpr bool IsCharData(char c) { return HasCharClass(c, kClassCharData); }
constexpr bool IsCloseStart(char c) { return HasCharClass(c, kClassCloseStart); }
constexpr bool IsSpecial(char c) { return HasCharClass(c, kClassSpecial); }

}  // namespace tessaro::xml
