/*
 * Checks the path helpers. SplitEntryName accepts an entry name only when every component stays
 * below the folder. The join and extract functions are run in both Windows and Posix style. Entry
 * names are rows of a parameterised suite; the other helpers get plain tests against exact
 * strings.
 */
#include "common/paths.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

// The components field is what the output vector must hold after the call; it is empty for every
// rejected name.
struct EntryNameCase {
  const char* label;
  const char* name;
  bool accepted;
  std::vector<std::string> components;
};

class SplitEntryNameTest : public ::testing::TestWithParam<EntryNameCase> {};

TEST_P(SplitEntryNameTest, AcceptsOnlyNamesThatStayBelowTheFolder) {
  const EntryNameCase& c = GetParam();
  // The "stale" seed proves that SplitEntryName replaces the vector's contents on both outcomes: a
  // rejected name leaves it empty, and an accepted one keeps no old element.
  std::vector<std::string> components{"stale"};
  EXPECT_EQ(SplitEntryName(c.name, components), c.accepted);
  EXPECT_EQ(components, c.components);
}

// Backslash and slash both separate, and doubled separators yield no empty component. Rejected
// names are absolute, UNC, drive and drive-relative paths, any colon, and any component made only
// of dots and blanks, such as ".", "..", ". ." or "...". Dots inside a longer name are kept.
INSTANTIATE_TEST_SUITE_P(
    Names, SplitEntryNameTest,
    ::testing::Values(
        EntryNameCase{"plain", "start.html", true, {"start.html"}},
        EntryNameCase{"backslash folders", "pages\\img\\p1.png", true, {"pages", "img", "p1.png"}},
        EntryNameCase{"slash folders", "pages/p1.swf", true, {"pages", "p1.swf"}},
        EntryNameCase{"doubled separator", "a\\\\b", true, {"a", "b"}},
        EntryNameCase{"dots inside a name", "a..b\\...txt", true, {"a..b", "...txt"}},
        EntryNameCase{"empty", "", false, {}},
        EntryNameCase{"leading backslash", "\\windows\\win.ini", false, {}},
        EntryNameCase{"leading slash", "/etc/passwd", false, {}},
        EntryNameCase{"UNC", "\\\\server\\share\\x", false, {}},
        EntryNameCase{"drive", "C:\\x.txt", false, {}}, EntryNameCase{"drive relative", "C:x.txt", false, {}},
        EntryNameCase{"stream", "a.txt:hidden", false, {}}, EntryNameCase{"dot dot", "..\\x", false, {}},
        EntryNameCase{"dot dot inside", "a\\..\\..\\x", false, {}},
        EntryNameCase{"dot dot last", "a/..", false, {}}, EntryNameCase{"dot", ".\\x", false, {}},
        EntryNameCase{"dots and blanks", "a\\. .\\x", false, {}},
        EntryNameCase{"trailing dots", "...\\x", false, {}},
        EntryNameCase{"only separators", "\\\\", false, {}}),
    [](const auto& info) {
      // gtest accepts only letters, digits and underscores in test names, so every other character
      // becomes '_'. The cast keeps isalnum away from negative char values, which it does not
      // accept. Labels must still differ after this change.
      std::string s = info.param.label;
      for (char& c : s)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return s;
    });

// The separator is added even when the base already ends in one, so "C:\Temp\" gives a doubled
// backslash. An empty base yields the name alone, with no separator.
TEST(PathsTest, JoinKeepsASeparatorThatTheBaseEndsIn) {
  EXPECT_EQ(JoinPath(PathStyle::Windows, "C:\\Temp\\", "Tessaro"), "C:\\Temp\\\\Tessaro");
  EXPECT_EQ(JoinPath(PathStyle::Posix, "/tmp", "x"), "/tmp/x");
  EXPECT_EQ(JoinPath(PathStyle::Posix, "", "x"), "x");
}

// ExtractFileDir drops the trailing separator except a root's, as in "C:\" and "/". Posix style
// treats backslash as an ordinary character, so "a\b" has no folder. ExtractFileExt keeps only the
// part from the last dot of the file name, ".htm" from "x.tar.htm", and ignores dots in folder
// names.
TEST(PathsTest, FolderNameAndExtensionInBothStyles) {
  EXPECT_EQ(ExtractFileDir(PathStyle::Windows, "C:\\B\\start.html"), "C:\\B");
  EXPECT_EQ(ExtractFileDir(PathStyle::Windows, "C:\\start.html"), "C:\\");
  EXPECT_EQ(ExtractFileDir(PathStyle::Windows, "start.html"), "");
  EXPECT_EQ(ExtractFileDir(PathStyle::Posix, "/b/start.html"), "/b");
  EXPECT_EQ(ExtractFileDir(PathStyle::Posix, "/start.html"), "/");
  EXPECT_EQ(ExtractFileDir(PathStyle::Posix, "a\\b"), "");
  EXPECT_EQ(ExtractFileName(PathStyle::Windows, "C:\\B\\book.OPF"), "book.OPF");
  EXPECT_EQ(ExtractFileName(PathStyle::Windows, "C:book.opf"), "book.opf");
  EXPECT_EQ(ExtractFileExt(PathStyle::Windows, "C:\\B.d\\book.OPF"), ".OPF");
  EXPECT_EQ(ExtractFileExt(PathStyle::Windows, "C:\\B.d\\book"), "");
  EXPECT_EQ(ExtractFileExt(PathStyle::Posix, "/b.d/x.tar.htm"), ".htm");
}

// Unlike ExtractFileDir, ExtractFilePath keeps the trailing separator. ExtractFileDrive gives a
// drive letter with its colon, or a UNC server and share; a lone server counts too. It gives an
// empty string for relative paths and for any Posix-style path.
TEST(PathsTest, FolderWithItsSeparatorAndDrive) {
  EXPECT_EQ(ExtractFilePath(PathStyle::Windows, "C:\\Books\\VelloraQuint.exe"), "C:\\Books\\");
  EXPECT_EQ(ExtractFilePath(PathStyle::Posix, "/books/VelloraQuint"), "/books/");
  EXPECT_EQ(ExtractFilePath(PathStyle::Posix, "VelloraQuint"), "");
  EXPECT_EQ(ExtractFileDrive(PathStyle::Windows, "C:\\Books\\v.exe"), "C:");
  EXPECT_EQ(ExtractFileDrive(PathStyle::Windows, "\\\\server\\share\\Books\\v.exe"), "\\\\server\\share");
  EXPECT_EQ(ExtractFileDrive(PathStyle::Windows, "\\\\server"), "\\\\server");
  EXPECT_EQ(ExtractFileDrive(PathStyle::Windows, "Books\\v.exe"), "");
  EXPECT_EQ(ExtractFileDrive(PathStyle::Posix, "/books/v"), "");
}

}  // namespace
}  // namespace tessaro
