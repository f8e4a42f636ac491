// Link requests resolved to files, in both path styles, and handed to the shell.

#include "viewer/link_opening.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "viewer/viewer_fakes.h"

namespace tessaro::viewer {
namespace {

// Two entries with id "intro" in file order a.pdf, b.pdf: the list holds b.pdf first.
std::unique_ptr<TUrlDefinition> Definitions() {
  // Each definition is placed in front of the list it is given. The result is clip, then intro →
  // b.pdf, then intro → a.pdf, and the lookup takes the first match.
  auto first = std::make_unique<TUrlDefinition>("intro", "a.pdf", "", nullptr);
  first = std::make_unique<TUrlDefinition>("intro", "b.pdf", "", std::move(first));
  return std::make_unique<TUrlDefinition>("clip", "media/clip.avi", "", std::move(first));
}

// path is the expected result; an empty path means the link names no file.
struct ResolveCase {
  const char* name;
  PathStyle style;
  const char* link;
  const char* path;
};

class ResolveLinkPathTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveLinkPathTest, GivesThePath) {
  const ResolveCase& c = GetParam();
  // The Windows base ends in a backslash and carries the drive "C:", which a rooted URL such as
  // "/docs/guide.pdf" takes. The Posix base has no drive.
  const LinkBase base = c.style == PathStyle::Windows
                            ? LinkBase{PathStyle::Windows, "C:\\Books\\Tides\\", "C:"}
                            : LinkBase{PathStyle::Posix, "/books/tides/", ""};
  // The list stays owned here for the call; ResolveLinkPath only gets a raw pointer to its head.
  const auto definitions = Definitions();
  EXPECT_EQ(ResolveLinkPath(c.link, definitions.get(), base), c.path);
}

// Short aliases keep each row of the table on one line.
constexpr PathStyle W = PathStyle::Windows;
constexpr PathStyle P = PathStyle::Posix;

// The rows show that ids and markers are trimmed and compared without regard to case, while the
// URL text is kept exactly, blanks included. An undefined id lets a later LinkToUrl answer. A web
// address is not fetched but joined to the base like any relative path. On Posix, both separators
// are accepted and a drive form is relative.
INSTANTIATE_TEST_SUITE_P(
    Requests, ResolveLinkPathTest,
    ::testing::Values(
        ResolveCase{"last_definition_wins", W, "LinkToId:intro", "C:\\Books\\Tides\\b.pdf"},
        ResolveCase{"markers_and_ids_ignore_case_and_blanks", W, "linktoid: INTRO \t",
                    "C:\\Books\\Tides\\b.pdf"},
        ResolveCase{"text_before_the_marker_is_ignored", W, "open LinkToId:clip",
                    "C:\\Books\\Tides\\media\\clip.avi"},
        ResolveCase{"relative_url", W, "LinkToUrl:docs/guide.pdf", "C:\\Books\\Tides\\docs\\guide.pdf"},
        ResolveCase{"rooted_url_takes_the_drive", W, "LinkToUrl:/docs/guide.pdf", "C:\\docs\\guide.pdf"},
        ResolveCase{"drive_url", W, "LINKTOURL:D:/media/clip.avi", "D:\\media\\clip.avi"},
        ResolveCase{"network_url", W, "LinkToUrl://server/share/clip.avi", "\\\\server\\share\\clip.avi"},
        ResolveCase{"url_is_not_trimmed", W, "LinkToUrl: a.pdf", "C:\\Books\\Tides\\ a.pdf"},
        ResolveCase{"undefined_id_falls_through_to_a_url", W, "LinkToId:none LinkToUrl:x.pdf",
                    "C:\\Books\\Tides\\x.pdf"},
        ResolveCase{"web_address_becomes_a_local_path", W, "LinkToUrl:http://host/a.pdf",
                    "C:\\Books\\Tides\\http:\\\\host\\a.pdf"},
        ResolveCase{"undefined_id", W, "LinkToId:none", ""},
        ResolveCase{"no_marker", W, "docs/guide.pdf", ""}, ResolveCase{"empty_url", W, "LinkToUrl:", ""},
        ResolveCase{"posix_relative_with_either_separator", P, "LinkToUrl:docs\\sub/guide.pdf",
                    "/books/tides/docs/sub/guide.pdf"},
        ResolveCase{"posix_absolute", P, "LinkToUrl:/srv/media/clip.avi", "/srv/media/clip.avi"},
        ResolveCase{"posix_drive_form_is_relative", P, "LinkToUrl:D:/clip.avi", "/books/tides/D:/clip.avi"},
        ResolveCase{"posix_definition", P, "LinkToId:clip", "/books/tides/media/clip.avi"}),
    [](const auto& info) { return std::string(info.param.name); });

// ResolveLink also requires the path to be an existing regular file: a folder and a missing file
// both give false.
TEST(ResolveLinkTest, OnlyAnExistingFileCounts) {
  test::TempFolder folder;
  folder.WriteFile("docs/guide.pdf", "%PDF");
  // The base takes the real file system's path style, so the same test runs under either style.
  const LinkBase base{platform::SystemFiles().Style(), folder.Path() + "/", ""};
  std::string path;
  EXPECT_TRUE(ResolveLink(platform::SystemFiles(), "LinkToUrl:docs/guide.pdf", nullptr, base, path));
  EXPECT_FALSE(ResolveLink(platform::SystemFiles(), "LinkToUrl:docs", nullptr, base, path));  // a folder
  EXPECT_FALSE(ResolveLink(platform::SystemFiles(), "LinkToUrl:docs/none.pdf", nullptr, base, path));
}

// Each attempt is recorded as "verb|argument"; the empty verb means the shell's default action.
struct ShellCase {
  const char* name;
  PathStyle style;
  std::vector<std::string> accepted;
  const char* path;
  std::vector<std::string> attempts;
  bool result;
};

class OpenWithShellTest : public ::testing::TestWithParam<ShellCase> {};

// OpenWithShell tries the default action, then "open", then "play", and stops at the first verb
// the shell accepts. result is false only when all three were refused.
TEST_P(OpenWithShellTest, TriesTheVerbsInOrder) {
  const ShellCase& c = GetParam();
  test::FakeShell shell;
  shell.acceptedVerbs = c.accepted;
  EXPECT_EQ(OpenWithShell(shell, c.style, c.path, nullptr), c.result);
  EXPECT_EQ(shell.attempts, c.attempts);
}

// Quoting applies on Windows only. A path holding a blank is wrapped in double quotes, an already
// quoted path is left as it is, and a path whose only blank is the leading one stays unquoted.
INSTANTIATE_TEST_SUITE_P(
    Attempts, OpenWithShellTest,
    ::testing::Values(
        ShellCase{"default_action", W, {""}, "C:\\a.pdf", {"|C:\\a.pdf"}, true},
        ShellCase{"then_open", W, {"open"}, "C:\\a.pdf", {"|C:\\a.pdf", "open|C:\\a.pdf"}, true},
        ShellCase{
            "then_play", W, {"play"}, "C:\\a.wav", {"|C:\\a.wav", "open|C:\\a.wav", "play|C:\\a.wav"}, true},
        ShellCase{"none", W, {}, "C:\\a.xyz", {"|C:\\a.xyz", "open|C:\\a.xyz", "play|C:\\a.xyz"}, false},
        ShellCase{"blank_is_quoted", W, {""}, "C:\\My Files\\a.pdf", {"|\"C:\\My Files\\a.pdf\""}, true},
        ShellCase{"quoted_stays", W, {""}, "\"C:\\My Files\\a.pdf\"", {"|\"C:\\My Files\\a.pdf\""}, true},
        ShellCase{"leading_blank_only_is_not_quoted", W, {""}, " a.pdf", {"| a.pdf"}, true},
        ShellCase{"posix_is_never_quoted", P, {""}, "/my files/a.pdf", {"|/my files/a.pdf"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// shellCallsItAProgram makes the fake shell report the path as a program; opened is the expected
// result of OpenWithShell.
struct ProgramCase {
  const char* name;
  PathStyle style;
  const char* path;
  bool shellCallsItAProgram;
  bool opened;
};

class LinkToAProgramTest : public ::testing::TestWithParam<ProgramCase> {};

// A link that would run a program is never offered to the shell, so the window answers it with
// the "no proper application" message.
TEST_P(LinkToAProgramTest, IsNotOffered) {
  const ProgramCase& c = GetParam();
  test::FakeShell shell;
  // The fake shell treats a path as a program only when it is listed in programs.
  if (c.shellCallsItAProgram) shell.programs.push_back(c.path);
  EXPECT_EQ(OpenWithShell(shell, c.style, c.path, nullptr), c.opened);
  // A refused link never reaches the shell, so no verb is attempted at all.
  EXPECT_EQ(shell.attempts.empty(), !c.opened);
}

// On Posix, a file name ending in .desktop, in any case, is refused on the name alone, while a
// folder with that ending is not. Other programs are refused when the shell reports them as such.
// On Windows even a path the shell calls a program is passed on.
INSTANTIATE_TEST_SUITE_P(
    Refusals, LinkToAProgramTest,
    ::testing::Values(ProgramCase{"posix_desktop_entry", P, "/book/app.desktop", false, false},
                      ProgramCase{"posix_desktop_entry_in_capitals", P, "/book/APP.DESKTOP", false, false},
                      ProgramCase{"posix_program", P, "/book/run.bin", true, false},
                      ProgramCase{"posix_document", P, "/book/guide.pdf", false, true},
                      ProgramCase{"posix_desktop_in_a_folder_name", P, "/book/x.desktop/a.pdf", false, true},
                      ProgramCase{"windows_leaves_it_to_the_shell", W, "C:\\book\\app.desktop", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessaro::viewer
