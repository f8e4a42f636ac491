/*
 * Table-driven checks of two page helpers. SplitPageLines must break text at CR, LF or CRLF and
 * stop at the first nul. ReadPageTitle must find a title only within the first eleven lines, and
 * only on a line that holds both tags in that order; it returns UTF-16 decoded from UTF-8. Each
 * row goes through a parameterised suite, and RowName turns the row's label into the test's name,
 * so labels must stay distinct.
 */
#include "common/page_title.h"

#include <gtest/gtest.h>

#include "support/row_name.h"

namespace tessaro {
namespace {

using test::RowName;

struct LinesCase {
  const char* label;
  std::string text;
  std::vector<std::string> lines;
};

class SplitPageLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SplitPageLinesTest, Splits) {
  // The result is copied into strings so that it compares against the expected vector whatever
  // element type SplitPageLines returns.
  const auto views = SplitPageLines(GetParam().text);
  EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), GetParam().lines);
}

// The nul row needs the length-taking string constructor, because a literal would stop at the nul.
// Of its 7 bytes only "a" and "b" come before the nul. CRLF counts as one line end, but LF
// followed by CR counts as two and leaves an empty line between. A final line end adds no empty
// line.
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

// Tag matching ignores letter case, but the title keeps its own. A title split over two lines, or
// a close tag before the open tag, gives nothing. The literal "a\xFF" "b" is split so that b is
// not read as part of the hex escape. In the UTF-16 row a nul follows every character, so the text
// ends after the first "<".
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
        TitleCase{"first line with both tags wins", "<title>only open\n<title>A</title>\n<title>B</title>",
                  u"A"},
        TitleCase{"utf8 is decoded", "<title>K\xC3\xB6nyv \xE2\x80\x93 1</title>", u"K\u00F6nyv \u2013 1"},
        TitleCase{"bad utf8 is replaced",
                  "<title>a\xFF"
                  "b</title>",
                  u"a\uFFFDb"},
        TitleCase{"utf16 page ends at its first nul", std::string("<\0t\0i\0t\0l\0e\0>\0X\0", 16), u""}),
    [](const auto& info) { return RowName(info.param.label); });

}  // namespace
}  // namespace tessaro
