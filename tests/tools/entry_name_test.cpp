/*
 * Checks the rules for package entry names, the conversion of relative paths to backslash entry
 * form, and escaping of names for display. An accepted name must yield no problem, a refused one
 * its exact reason.
 */
#include "tools/bookpack/entry_name.h"

#include <gtest/gtest.h>

namespace tessaro::bookpack {
namespace {

struct NameCase {
  const char* label;
  std::string name;
  const char* problem;  // nullptr: accepted
};
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.label; }

class EntryNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(EntryNameTest, AcceptsOrSaysWhy) {
  const auto problem = EntryNameProblem(GetParam().name);
  if (GetParam().problem == nullptr) {
    EXPECT_EQ(problem, std::nullopt);
  } else {
    // value_or("accepted") lets a wrongly accepted name fail this comparison with a readable value
    // instead of throwing from an empty optional.
    EXPECT_EQ(problem.value_or("accepted"), GetParam().problem);
  }
}

// 4096 characters is the longest name accepted and 4097 is refused; a component of dots and blanks
// only, such as ". .", is refused as leaving the book folder.
INSTANTIATE_TEST_SUITE_P(
    Names, EntryNameTest,
    ::testing::Values(
        NameCase{"plain name", "start.html", nullptr},
        NameCase{"sub-folders and a hidden file", "pages\\img\\.keep", nullptr},
        NameCase{"blanks inside", "my pages\\a b.html", nullptr}, NameCase{"empty", "", "empty name"},
        NameCase{"leading separator", "\\start.html", "name begins with a separator"},
        NameCase{"trailing separator", "pages\\", "name ends with a separator"},
        NameCase{"doubled separator", "pages\\\\a.html", "name holds an empty folder component"},
        NameCase{"climbs out", "pages\\..\\..\\a.html", "name would leave the book folder"},
        NameCase{"dots and blanks only", "pages\\. .\\a.html", "name would leave the book folder"},
        NameCase{"drive", "C:a.html", "name holds ':', which Windows file names can't"},
        NameCase{"slash", "pages/a.html", "name holds '/', which Windows file names can't"},
        NameCase{"control character", "a\tb.html", "name holds a byte that is not printable ASCII"},
        NameCase{"longest the launcher takes", std::string(4096, 'n'), nullptr},
        NameCase{"longer than the launcher takes", std::string(4097, 'n'),
                 "name of 4097 characters; the launcher accepts at most 4096"},
        NameCase{"NUL", std::string("a\0b", 3), "name holds a byte that is not printable ASCII"}));

TEST(EntryNameTest, RelativePathsTakeEntryForm) {
  EXPECT_EQ(ToEntryName("pages/img/a.png"), "pages\\img\\a.png");
  // A leading "./" and doubled slashes are dropped, and backslashes already in entry form pass
  // through unchanged.
  EXPECT_EQ(ToEntryName("./pages//a.html"), "pages\\a.html");
  EXPECT_EQ(ToEntryName("pages\\a.html"), "pages\\a.html");
  EXPECT_EQ(ToEntryName("../a.html"), "..\\a.html");  // left for the caller to refuse
}

TEST(EntryNameTest, PrintableEscapesWhatCouldDriveATerminal) {
  EXPECT_EQ(Printable("pages\\x.html"), "pages\\x.html");
  // The escape byte and 0xFF become lowercase \x escapes, while a backslash already in a name
  // stays one character.
  EXPECT_EQ(Printable("a\x1b[2Jb\xff"), "a\\x1b[2Jb\\xff");
}

}  // namespace
}  // namespace tessaro::bookpack
