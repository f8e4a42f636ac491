/*
 * Tests the XML string helpers: the name, name-token and PI-target predicates, space-separated
 * list checks that also split, escaping of the five special characters, hexadecimal parsing,
 * indentation, and byte-based comparison, trimming and copying. Most tests are parameterized
 * tables. Each row carries a label that RowName turns into the gtest parameter name. The rows pin
 * down byte-level behaviour, such as which Latin-1 bytes count as name characters and that case
 * folding touches ASCII letters only.
 */
#include "xml/input/xml_strings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace tessaro::xml {
namespace {

// gtest accepts only letters, digits and underscores in parameter names, so every other byte
// becomes '_'; for example "plain name" becomes "plain_name".
std::string RowName(const char* label) {
  std::string name = label;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// --- name tests ---

struct NameCase {
  const char* label;
  std::string text;
  // Expected results of IsName, IsNmtoken and IsPITarget for the same text.
  bool name;
  bool nmtoken;
  bool piTarget;
};

class NameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameTest, IsNameIsNmtokenIsPITarget) {
  const NameCase& c = GetParam();
  EXPECT_EQ(IsName(c.text), c.name);
  EXPECT_EQ(IsNmtoken(c.text), c.nmtoken);
  EXPECT_EQ(IsPITarget(c.text), c.piTarget);
}

// A digit, '-' or '.' may start a name token but not a name. Latin-1 bytes such as 0xC0 and 0xE9
// count as letters, while 0xD7, 0xF7 and 0xB7 are refused even inside. The single byte 0xEF is
// accepted. A PI target may not be "xml" in any letter case, but a longer name that begins with
// xml is accepted.
INSTANTIATE_TEST_SUITE_P(Names, NameTest,
                         ::testing::Values(NameCase{"empty", "", false, false, false},
                                           NameCase{"letter", "a", true, true, true},
                                           NameCase{"plain name", "chapter", true, true, true},
                                           NameCase{"underscore start", "_id", true, true, true},
                                           NameCase{"colon start", ":x", true, true, true},
                                           NameCase{"prefixed", "xsl:template", true, true, true},
                                           NameCase{"dot dash digits inside", "a.b-c9", true, true, true},
                                           NameCase{"digit start", "9lives", false, true, false},
                                           NameCase{"dash start", "-x", false, true, false},
                                           NameCase{"dot start", ".x", false, true, false},
                                           NameCase{"digits only", "2024", false, true, false},
                                           NameCase{"latin1 letters", "\xC0\xE9t\xE9", true, true, true},
                                           NameCase{"multiplication sign", "a\xD7", false, false, false},
                                           NameCase{"division sign", "\xF7", false, false, false},
                                           NameCase{"middle dot",
                                                    "a\xB7"
                                                    "b",
                                                    false, false, false},
                                           NameCase{"utf8 mark byte", "\xEF", true, true, true},
                                           NameCase{"inner space", "a b", false, false, false},
                                           NameCase{"leading space", " a", false, false, false},
                                           NameCase{"tab", "a\t", false, false, false},
                                           NameCase{"xml lower", "xml", true, true, false},
                                           NameCase{"xml upper", "XML", true, true, false},
                                           NameCase{"xml mixed", "xMl", true, true, false},
                                           NameCase{"xml stylesheet", "xml-stylesheet", true, true, true},
                                           NameCase{"xmlfoo", "xmlfoo", true, true, true},
                                           NameCase{"blank", "   ", false, false, false}),
                         [](const auto& info) { return RowName(info.param.label); });

struct NamesCase {
  const char* label;
  std::string text;
  bool names;
  bool nmtokens;
  // The tokens the text should be split into; they are expected whether or not the whole list is
  // valid.
  std::vector<std::string> tokens;
};

class NamesTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(NamesTest, IsNamesIsNmtokensSplitAtSpaces) {
  const NamesCase& c = GetParam();
  // The names list starts with one entry so the test can show that IsNames appends its tokens
  // rather than replacing the list.
  std::vector<std::string> names{"kept"};
  std::vector<std::string> tokens;
  // For "a 1b" IsNames returns false but still fills the list with {"a", "1b"}, so splitting does
  // not stop at the first bad token.
  EXPECT_EQ(IsNames(c.text, &names), c.names);
  EXPECT_EQ(IsNmtokens(c.text, &tokens), c.nmtokens);
  std::vector<std::string> expectedNames{"kept"};
  expectedNames.insert(expectedNames.end(), c.tokens.begin(), c.tokens.end());
  EXPECT_EQ(names, expectedNames) << "tokens are appended to the list";
  EXPECT_EQ(tokens, c.tokens);
  // The overloads without a list must give the same verdict as those that split.
  EXPECT_EQ(IsNames(c.text), c.names) << "without a list";
  EXPECT_EQ(IsNmtokens(c.text), c.nmtokens) << "without a list";
}

// Only the space character separates tokens, and runs of spaces count as one separator. A tab
// between two words stays inside the token ("a\tb") and makes it invalid, yet tabs, CR and LF at
// either end are trimmed away. Empty and blank texts give no tokens and are rejected.
INSTANTIATE_TEST_SUITE_P(
    Lists, NamesTest,
    ::testing::Values(NamesCase{"empty", "", false, false, {}}, NamesCase{"blank", "  \t ", false, false, {}},
                      NamesCase{"one", "a", true, true, {"a"}},
                      NamesCase{"padded with runs", " a  b ", true, true, {"a", "b"}},
                      NamesCase{"trimmed control bytes", "\t\r\na b\n", true, true, {"a", "b"}},
                      NamesCase{"three", "id1 id2 id3", true, true, {"id1", "id2", "id3"}},
                      NamesCase{"token not a name", "a 1b", false, true, {"a", "1b"}},
                      NamesCase{"bad token first", "1b a", false, true, {"1b", "a"}},
                      NamesCase{"tab does not separate", "a\tb c", false, false, {"a\tb", "c"}},
                      NamesCase{"bad character", "a b&c", false, false, {"a", "b&c"}}),
    [](const auto& info) { return RowName(info.param.label); });

// --- escaping ---

struct EscapeCharCase {
  char c;
  // An empty string means the character has no entity.
  const char* escaped;
};

class EscapeCharTest : public ::testing::TestWithParam<EscapeCharCase> {};

TEST_P(EscapeCharTest, GivesTheEntityOfSpecialCharactersOnly) {
  EXPECT_EQ(EscapeChar(GetParam().c), GetParam().escaped);
}

// Only the five characters " & ' < > map to entities; every other row, including the zero byte and
// the high byte 0xE9, expects an empty result.
INSTANTIATE_TEST_SUITE_P(Characters, EscapeCharTest,
                         ::testing::Values(EscapeCharCase{'"', "&quot;"}, EscapeCharCase{'&', "&amp;"},
                                           EscapeCharCase{'\'', "&apos;"}, EscapeCharCase{'<', "&lt;"},
                                           EscapeCharCase{'>', "&gt;"}, EscapeCharCase{'a', ""},
                                           EscapeCharCase{';', ""}, EscapeCharCase{'\0', ""},
                                           EscapeCharCase{'\xE9', ""}));

struct EscapeTextCase {
  const char* label;
  std::string text;
  std::string escaped;
};

class EscapeTextTest : public ::testing::TestWithParam<EscapeTextCase> {};

TEST_P(EscapeTextTest, ReplacesEverySpecialCharacter) {
  EXPECT_EQ(EscapeText(GetParam().text), GetParam().escaped);
}

// "&amp;" becomes "&amp;amp;": existing entities are not recognised, so every '&' is escaped
// again. Control bytes and high bytes pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeTextTest,
    ::testing::Values(EscapeTextCase{"empty", "", ""}, EscapeTextCase{"plain", "plain text", "plain text"},
                      EscapeTextCase{"all five", "\"&'<>", "&quot;&amp;&apos;&lt;&gt;"},
                      EscapeTextCase{"mixed", "a<b & c>\"d\"", "a&lt;b &amp; c&gt;&quot;d&quot;"},
                      EscapeTextCase{"already escaped", "&amp;", "&amp;amp;"},
                      EscapeTextCase{"high bytes pass", "caf\xE9 \xFF<", "caf\xE9 \xFF&lt;"},
                      EscapeTextCase{"control bytes pass", "\t\r\n", "\t\r\n"}),
    [](const auto& info) { return RowName(info.param.label); });

struct EscapeOneCase {
  const char* label;
  std::string text;
  char c;
  std::string escaped;
};

class EscapeOneCharTest : public ::testing::TestWithParam<EscapeOneCase> {};

TEST_P(EscapeOneCharTest, ReplacesOnlyThatCharacter) {
  EXPECT_EQ(EscapeOneChar(GetParam().text, GetParam().c), GetParam().escaped);
}

// Only the named character is replaced, and only when it is one of the five specials. In the quote
// row the apostrophes stay, and asking for 'b' leaves the text unchanged.
INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeOneCharTest,
    ::testing::Values(EscapeOneCase{"ampersand", "a&b<c&", '&', "a&amp;b<c&amp;"},
                      EscapeOneCase{"less than", "a&b<c<", '<', "a&b&lt;c&lt;"},
                      EscapeOneCase{"quote", "say \"hi\" 'x'", '"', "say &quot;hi&quot; 'x'"},
                      EscapeOneCase{"apostrophe", "it's", '\'', "it&apos;s"},
                      EscapeOneCase{"greater than", "a>b", '>', "a&gt;b"},
                      EscapeOneCase{"absent", "abc", '&', "abc"},
                      EscapeOneCase{"not special", "abc", 'b', "abc"}, EscapeOneCase{"empty", "", '<', ""}),
    [](const auto& info) { return RowName(info.param.label); });

// --- hexadecimal, indentation ---

struct HexCase {
  const char* label;
  std::string text;
  int value;
};

class HexToIntTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexToIntTest, ReadsHexadecimal) { EXPECT_EQ(HexToInt(GetParam().text), GetParam().value); }

// "aB" gives 10 * 16 + 11 = 171. Characters outside 0-9, a-f and A-F are not rejected; the rows
// expect their code minus 48. For example 'g' gives 103 - 48 = 55, "G1" gives 23 * 16 + 1 = 369,
// and a space gives 32 - 48 = -16. The last two rows expect 32-bit results: 16^8 comes back as 0
// and eight F digits as -1.
INSTANTIATE_TEST_SUITE_P(
    Values, HexToIntTest,
    ::testing::Values(HexCase{"empty", "", 0}, HexCase{"zero", "0", 0}, HexCase{"digit", "9", 9},
                      HexCase{"upper", "FF", 255}, HexCase{"lower", "ff", 255}, HexCase{"mixed", "aB", 171},
                      HexCase{"leading zeros", "0041", 65}, HexCase{"code point", "10FFFF", 0x10FFFF},
                      HexCase{"unchecked g", "g", 'g' - 48},
                      HexCase{"unchecked G then 1", "G1", ('G' - 48) * 16 + 1},
                      HexCase{"unchecked space", " ", -16}, HexCase{"wraps", "100000000", 0},
                      HexCase{"all bits", "FFFFFFFF", -1}),
    [](const auto& info) { return RowName(info.param.label); });

// A negative count gives an empty string, like zero.
TEST(IndentTextTest, GivesThatManySpaces) {
  EXPECT_EQ(IndentText(0), "");
  EXPECT_EQ(IndentText(1), " ");
  EXPECT_EQ(IndentText(4), "    ");
  EXPECT_EQ(IndentText(-3), "");
}

// --- 8-bit string functions ---

struct CompareCase {
  const char* label;
  std::string a;
  std::string b;
  int str;   // sign of CompareStr
  int text;  // sign of CompareText
};

class CompareTest : public ::testing::TestWithParam<CompareCase> {};

// Maps any result to -1, 0 or 1, because only the sign of the compare functions is checked.
int Sign(int v) { return (v > 0) - (v < 0); }

// Each pair is also checked with its arguments swapped, which must flip the sign. SameText must
// agree with CompareText giving zero.
TEST_P(CompareTest, ComparesBytesAndFoldsAsciiLettersOnly) {
  const CompareCase& c = GetParam();
  EXPECT_EQ(Sign(CompareStr(c.a, c.b)), c.str);
  EXPECT_EQ(Sign(CompareText(c.a, c.b)), c.text);
  EXPECT_EQ(SameText(c.a, c.b), c.text == 0);
  EXPECT_EQ(Sign(CompareStr(c.b, c.a)), -c.str);
  EXPECT_EQ(Sign(CompareText(c.b, c.a)), -c.text);
}

// 'o' (0x6F) is above 'O' (0x4F), so "DocType" sorts after "DOCTYPE" byte by byte. 0xE9 above 'z'
// shows that bytes compare as unsigned values. '_' (0x5F) is below 'a' (0x61) as raw bytes but
// above it in CompareText, so letters fold to upper case, where 'A' is 0x41.
INSTANTIATE_TEST_SUITE_P(Pairs, CompareTest,
                         ::testing::Values(CompareCase{"equal", "abc", "abc", 0, 0},
                                           CompareCase{"case only", "DocType", "DOCTYPE", 1, 0},
                                           CompareCase{"prefix", "ab", "abc", -1, -1},
                                           CompareCase{"both empty", "", "", 0, 0},
                                           CompareCase{"latin1 not folded", "\xC9", "\xE9", -1, -1},
                                           CompareCase{"high byte above ascii", "\xE9", "z", 1, 1},
                                           CompareCase{"bracket between cases", "_", "a", -1, 1}),
                         [](const auto& info) { return RowName(info.param.label); });

// Every byte from 0x00 to 0x20 is trimmed at both ends, including 0x01 and 0x1F; inner spaces
// stay.
TEST(StringFunctionsTest, TrimRemovesBytesUpToSpace) {
  EXPECT_EQ(Trim(""), "");
  EXPECT_EQ(Trim(" \t\r\n\x01 a b \x1F"), "a b");
  EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0") << "non-breaking space is above 0x20";
  EXPECT_EQ(Trim(std::string("\0x\0", 3)), "x");
}

TEST(StringFunctionsTest, UpperCaseChangesAsciiLettersOnly) {
  // Only a to z change; 0xE9 is left as it is.
  EXPECT_EQ(UpperCase("doctype #pcdata \xE9t\xE9"), "DOCTYPE #PCDATA \xE9T\xE9");
}

TEST(StringFunctionsTest, LengthCharCodeAndCopy) {
  // The length counts the embedded zero, so it is the byte count, not a C-string length.
  EXPECT_EQ(TextLength(std::string("a\0b", 3)), 3u);
  EXPECT_EQ(CharCode('A'), 65);
  // CharCode reads the byte as unsigned, so 0xFF gives 255 rather than a negative value.
  EXPECT_EQ(CharCode('\xFF'), 255);
  // The buffer is prefilled with 'z' so a missing terminator after the copied bytes would show up
  // as trailing z's.
  char buffer[6] = "zzzzz";
  // At most 3 bytes are copied and then terminated, and the destination pointer is returned.
  EXPECT_EQ(CopyToBuffer(buffer, "abcdefgh", 3), buffer);
  EXPECT_STREQ(buffer, "abc");
  // A source shorter than the limit stops at its own end.
  CopyToBuffer(buffer, "xy", 5);
  EXPECT_STREQ(buffer, "xy");
  CopyToBuffer(buffer, "", 5);
  EXPECT_STREQ(buffer, "");
}

}  // namespace
}  // namespace tessaro::xml
