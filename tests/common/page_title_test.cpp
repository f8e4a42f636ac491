#include "common/page_title.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

std::string RowName(const char* label) {
  std::string s = label;
  for (char& ch : s)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
}

struct DecodeCase {
  const char* label;
  std::string bytes;
  std::u16string text;
};

class Utf8ToWideTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8ToWideTest, DecodesOrReplaces) { EXPECT_EQ(Utf8ToWide(GetParam().bytes), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8ToWideTest,
    ::testing::Values(
        DecodeCase{"ascii", "Book 1", u"Book 1"},
        DecodeCase{"two three and four byte forms", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x93\x96", u"\u00E9\u20AC\U0001F4D6"},
        DecodeCase{"largest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        DecodeCase{"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        DecodeCase{"truncated at the end is one error", "x\xE2\x82", u"x\uFFFD"},
        DecodeCase{"truncated before ascii keeps the ascii", "\xE2\x82<", u"\uFFFD<"},
        DecodeCase{"overlong three byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"above the last code point", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"byte that never starts a sequence", "\xF5\xFF", u"\uFFFD\uFFFD"},
        DecodeCase{"nul is a character", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
    [](const auto& info) { return RowName(info.param.label); });

struct LinesCase {
  const char* label;
  std::string text;
  std::vector<std::string> lines;
};

class SplitPageLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SplitPageLinesTest, Splits) {
  const auto views = SplitPageLines(GetParam().text);
  EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitPageLinesTest,
    ::testing::Values(LinesCase{"three kinds of line end", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
                      LinesCase{"final line end adds no line", "a\r\n", {"a"}},
                      LinesCase{"lf cr is two line ends", "a\n\rb", {"a", "", "b"}},
                      LinesCase{"text ends at its first nul", std::string("a\nb\0c\nd", 7), {"a", "b"}},
                      LinesCase{"empty text", "", {}}),
    [](const auto& info) { return RowName(info.param.label); });

struct TitleCase {
  const char* label;
  std::string page;
  std::u16string title;
};

class ReadPageTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ReadPageTitleTest, ReadsTheTitle) { EXPECT_EQ(ReadPageTitle(GetParam().page), GetParam().title); }

std::string Lines(int blankLines, const std::string& last) {
  std::string page;
  for (int i = 0; i < blankLines; ++i) page += "<!-- filler -->\r\n";
  return page + last;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ReadPageTitleTest,
    ::testing::Values(
        TitleCase{"capitals on line 3", Lines(2, "<HEAD><TITLE>My Book</TITLE></HEAD>"), u"My Book"},
        TitleCase{"mixed case keeps the title's case", "<Title>Ab CD</tITle>", u"Ab CD"},
        TitleCase{"line 11 is read", Lines(10, "<title>Eleven</title>"), u"Eleven"},
        TitleCase{"line 12 is not", Lines(11, "<title>Twelve</title>"), u""},
        TitleCase{"split over two lines", "<title>My\nBook</title>", u""},
        TitleCase{"few lines and no title", "<html>\n<body>\n</body>", u""},
        TitleCase{"close tag first", "</title><title>X</title>", u""},
        TitleCase{"first line with both tags wins", "<title>only open\n<title>A</title>\n<title>B</title>", u"A"},
        TitleCase{"utf8 is decoded", "<title>K\xC3\xB6nyv \xE2\x80\x93 1</title>", u"K\u00F6nyv \u2013 1"},
        TitleCase{"bad utf8 is replaced", "<title>a\xFF" "b</title>", u"a\uFFFDb"},
        TitleCase{"utf16 page ends at its first nul", std::string("<\0t\0i\0t\0l\0e\0>\0X\0", 16), u""}),
    [](const auto& info) { return RowName(info.param.label); });

}  // namespace
}  // namespace tessaro
