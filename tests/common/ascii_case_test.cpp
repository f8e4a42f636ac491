#include "common/ascii_case.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

struct CaseRow {
  const char* label;
  std::string text;
  std::string lower;
  std::string upper;
};

class AsciiCaseTest : public ::testing::TestWithParam<CaseRow> {};

// Only ASCII letters change: the letters' neighbours and every byte from 0x80 (UTF-8 and
// code-page text alike) keep their value, so lengths and positions stay.
TEST_P(AsciiCaseTest, FoldsAsciiLettersOnly) {
  const CaseRow& row = GetParam();
  EXPECT_EQ(AsciiLowerCase(row.text), row.lower);
  EXPECT_EQ(AsciiUpperCase(row.text), row.upper);
  EXPECT_TRUE(EqualsIgnoringAsciiCase(row.lower, row.upper));
}

INSTANTIATE_TEST_SUITE_P(Texts, AsciiCaseTest,
                         ::testing::Values(CaseRow{"letters", "LinkToId:A1", "linktoid:a1", "LINKTOID:A1"},
                                           CaseRow{"neighbours_of_the_letters", "@[`{", "@[`{", "@[`{"},
                                           CaseRow{"utf8_and_latin1_bytes", "\xC3\x89t\xE9", "\xC3\x89t\xE9",
                                                   "\xC3\x89T\xE9"},
                                           CaseRow{"nul_is_kept", std::string("A\0b", 3),
                                                   std::string("a\0b", 3), std::string("A\0B", 3)}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(AsciiCaseTest, ComparesIgnoringAsciiCaseOnly) {
  EXPECT_TRUE(EqualsIgnoringAsciiCase("DocType", "DOCTYPE"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("\xC3\xA9", "\xC3\x89"));  // é and É are different bytes
  EXPECT_FALSE(EqualsIgnoringAsciiCase("[", "{"));                // 0x5B and 0x7B differ by 0x20 too
  EXPECT_FALSE(EqualsIgnoringAsciiCase("pn", "pn="));
  EXPECT_TRUE(StartsWithIgnoringAsciiCase("/PN=12", "/pn="));
  EXPECT_FALSE(StartsWithIgnoringAsciiCase("/pn", "/pn="));
  EXPECT_EQ(AsciiLower(u'Q'), u'q');
  EXPECT_EQ(AsciiLower(u'\u00C9'), u'\u00C9');
}

}  // namespace
}  // namespace tessaro
