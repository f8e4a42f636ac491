/*
 * Checks Utf8ToWide and Utf16ToUtf8 against exact outputs. This includes how many U+FFFD
 * replacement characters each produces for malformed input. A final round trip checks that
 * well-formed text reads back unchanged.
 */
#include "common/utf8.h"

#include <gtest/gtest.h>

#include "support/row_name.h"

namespace tessaro {
namespace {

using test::RowName;

// The bytes field is the UTF-8 input, and text is the UTF-16 result expected from Utf8ToWide.
struct DecodeCase {
  const char* label;
  std::string bytes;
  std::u16string text;
};

class Utf8ToWideTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8ToWideTest, DecodesOrReplaces) { EXPECT_EQ(Utf8ToWide(GetParam().bytes), GetParam().text); }

// A sequence cut off at the end gives one replacement character, and a cut-off sequence followed
// by ASCII keeps the ASCII. Overlong forms, encoded surrogates, values above U+10FFFF and bytes
// that never start a sequence give one replacement per byte. For example, the four bytes above the
// last code point give four. Four-byte forms come out as surrogate pairs. A nul decodes like any
// other character, so that row uses explicit lengths.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8ToWideTest,
    ::testing::Values(DecodeCase{"ascii", "Book 1", u"Book 1"},
                      DecodeCase{"two three and four byte forms", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x93\x96",
                                 u"\u00E9\u20AC\U0001F4D6"},
                      DecodeCase{"largest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                      DecodeCase{"stray continuation byte", "a\x80z", u"a\uFFFDz"},
                      DecodeCase{"truncated at the end is one error", "x\xE2\x82", u"x\uFFFD"},
                      DecodeCase{"truncated before ascii keeps the ascii", "\xE2\x82<", u"\uFFFD<"},
                      DecodeCase{"overlong three byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"above the last code point", "\xF4\x90\x80\x80",
                                 u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"byte that never starts a sequence", "\xF5\xFF", u"\uFFFD\uFFFD"},
                      DecodeCase{"nul is a character", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
    [](const auto& info) { return RowName(info.param.label); });

struct EncodeCase {
  const char* label;
  std::u16string text;
  std::string bytes;
};

class Utf16ToUtf8Test : public ::testing::TestWithParam<EncodeCase> {};

// Each row's UTF-16 text must encode to exactly the expected bytes.
TEST_P(Utf16ToUtf8Test, Encodes) { EXPECT_EQ(Utf16ToUtf8(GetParam().text), GetParam().bytes); }

// The rows test each side of the one-, two-, three- and four-byte boundaries, and that a surrogate
// pair becomes a single four-byte form. A lone surrogate, whether high or low, at the end or
// before a non-surrogate, becomes the UTF-8 replacement character. The unit after it is still
// encoded on its own.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16ToUtf8Test,
    ::testing::Values(EncodeCase{"ascii and nul", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
                      EncodeCase{"last one and first two byte forms", u"\u007F\u0080", "\x7F\xC2\x80"},
                      EncodeCase{"last two and first three byte forms", u"\u07FF\u0800",
                                 "\xDF\xBF\xE0\xA0\x80"},
                      EncodeCase{"last three byte form", u"\uFFFF", "\xEF\xBF\xBF"},
                      EncodeCase{"surrogate pair is one four byte form", u"\U0001F4D6", "\xF0\x9F\x93\x96"},
                      EncodeCase{"largest code point", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
                      EncodeCase{"lone high surrogate at the end", u"x\xD800", "x\xEF\xBF\xBD"},
                      EncodeCase{"lone low surrogate", std::u16string{0xDC00, u'y'},
                                 "\xEF\xBF\xBD"
                                 "y"},
                      EncodeCase{"high surrogate before a non surrogate", std::u16string{0xD83D, u'z'},
                                 "\xEF\xBF\xBD"
                                 "z"},
                      EncodeCase{"empty", u"", ""}),
    [](const auto& info) { return RowName(info.param.label); });

// The text holds a surrogate pair and a literal U+FFFD, so the test shows that a real replacement
// character survives both directions like any other character.
TEST(Utf8RoundTripTest, WellFormedTextReadsBack) {
  const std::u16string text = u"K\u00F6nyv \u2013 \U0001F4D6 \uFFFD end";
  EXPECT_EQ(Utf8ToWide(Utf16ToUtf8(text)), text);
}

}  // namespace
}  // namespace tessaro
