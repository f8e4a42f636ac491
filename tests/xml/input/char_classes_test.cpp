/*
 * Checks the reader's byte classes against hand-written member lists. For each class, both its
 * predicate and its bit in the shared class table must agree with the list on all 256 byte values.
 * A parameterised suite supplies one row per class, built from byte ranges. A separate test shows
 * that the table and the predicates can be evaluated at compile time, and pins two bytes whose
 * class is easy to mistake.
 */
#include "xml/input/char_classes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tessaro::xml {
namespace {

// Each row lists a class's members as byte ranges; every one of the 256 bytes is checked.
struct ClassCase {
  const char* label;
  bool (*test)(char);
  std::uint16_t bit;
  std::vector<std::pair<int, int>> members;
};

class CharClassTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(CharClassTest, HoldsExactlyItsMembers) {
  const ClassCase& c = GetParam();
  for (int b = 0; b < 256; ++b) {
    bool expected = false;
    // A byte is expected in the class when any inclusive range covers it; for Digit, {'0', '9'}
    // makes 0x30 through 0x39 members and nothing else.
    for (const auto& [first, last] : c.members) expected = expected || (b >= first && b <= last);
    const char ch = static_cast<char>(b);
    EXPECT_EQ(c.test(ch), expected) << "byte 0x" << std::hex << b;
    // The table bit must give the same answer as the predicate, so the two can't drift apart.
    EXPECT_EQ(HasCharClass(ch, c.bit), expected) << "byte 0x" << std::hex << b;
  }
}

std::pair<int, int> One(char c) { return {c, c}; }

const std::vector<std::pair<int, int>> kLetters = {
    {'A', 'Z'}, {'a', 'z'}, {0xC0, 0xD6}, {0xD8, 0xF6}, {0xF8, 0xFF}};

// Takes the extra ranges by value and appends the letter ranges, so NameStart and NameChar are the
// letters plus their own additions.
std::vector<std::pair<int, int>> LettersAnd(std::vector<std::pair<int, int>> more) {
  more.insert(more.end(), kLetters.begin(), kLetters.end());
  return more;
}

INSTANTIATE_TEST_SUITE_P(
    Classes, CharClassTest,
    ::testing::Values(
        ClassCase{"Char", IsXMLChar, kClassChar, {One('\t'), One('\n'), One('\r'), {0x20, 0xFF}}},
        ClassCase{"S", IsSpace, kClassSpace, {One(' '), One('\t'), One('\n'), One('\r')}},
        ClassCase{"Letter", IsLetter, kClassLetter, kLetters},
        ClassCase{"Digit", IsDigit, kClassDigit, {{'0', '9'}}},
        ClassCase{"NameStart", IsNameStart, kClassNameStart, LettersAnd({One('_'), One(':')})},
        ClassCase{"NameChar", IsNameChar, kClassNameChar,
                  LettersAnd({One('_'), One(':'), {'0', '9'}, One('.'), One('-')})},
        ClassCase{"CharData",
                  IsCharData,
                  kClassCharData,
                  {One('\t'), One('\n'), One('\r'), {0x20, '<' - 1}, {'<' + 1, 0xFF}}},
        ClassCase{
            "CloseStart", IsCloseStart, kClassCloseStart, {One('-'), One('/'), One('>'), One('?'), One(']')}},
        ClassCase{"Special", IsSpecial, kClassSpecial, {One('"'), One('&'), One('\''), One('<'), One('>')}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CharClassTableTest, IsUsableAtCompileTime) {
  static_assert(IsNameStart('A') && !IsNameStart('1') && IsNameChar('1'));
  static_assert(kCharClasses.size() == 256);
  EXPECT_FALSE(IsNameChar('\xB7')) << "middle dot is no name character here";
  EXPECT_TRUE(IsLetter('\xEF')) << "first byte of a UTF-8 byte-order mark reads as a letter";
}

}  // namespace
}  // namespace tessaro::xml
