/*
 * Checks the launcher's Flash detection with fakes of the components, files, processes and places
 * ports. Version texts are compared on their major part, and version text is read from a file's
 * version resource through its first translation. On machines with a registered player, the player
 * counts as installed only when its registry key, server file and version resource all check out.
 * Where the provision is a runtime folder, the order in which folders holding ruffle.js are
 * searched decides.
 */
#include "launcher/flash_version.h"

#include <gtest/gtest.h>

#include "launcher/fake_ports.h"
#include "launcher/flash_player.h"
#include "support/fake_places.h"

namespace tessaro::launcher {
namespace {

using test::ExistingFiles;
using test::FakeComponents;
using test::FakeProcesses;
using test::FakeVersionResource;

// Same mapping as for the other gtest names: every non-alphanumeric character becomes '_'.
std::string RowName(const char* label) {
  std::string s = label;
  for (char& ch : s)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
}

// A version text, the minimum major part, and whether the text should reach that minimum.
struct MajorCase {
  const char* label;
  const char* version;
  const char* minimum;
  bool atLeast;
};

class MajorVersionAtLeastTest : public ::testing::TestWithParam<MajorCase> {};

TEST_P(MajorVersionAtLeastTest, ComparesTheMajorPart) {
  EXPECT_EQ(MajorVersionAtLeast(GetParam().version, GetParam().minimum), GetParam().atLeast);
}

// The major part is taken up to a comma when there is one, otherwise up to a dot. So "1.5,3"
// yields 1.5 and fails, and "11", with neither separator, fails outright. The part must be a whole
// integer that fits 64 bits, with no blank before it, though a plus sign is accepted. A minimum
// that isn't an integer makes the comparison fail.
INSTANTIATE_TEST_SUITE_P(
    Versions, MajorVersionAtLeastTest,
    ::testing::Values(
        MajorCase{"10 with commas", "10,0,22,87", "9", true},
        MajorCase{"9 with commas", "9,0,28,0", "9", true}, MajorCase{"8 with commas", "8,0,24,0", "9", false},
        MajorCase{"dotted after replacement", "9.0.124.0", "9", true},
        MajorCase{"comma found before a dot", "1.5,3", "9", false},
        MajorCase{"unknown version", "????", "9", false}, MajorCase{"no comma or dot", "11", "9", false},
        MajorCase{"empty major part", ".9", "9", false}, MajorCase{"not an integer", "1O.0", "9", false},
        MajorCase{"blank in front", " 10.0", "9", false}, MajorCase{"plus sign", "+10.0", "9", true},
        MajorCase{"too big for 64 bits", "99999999999999999999.0", "9", false},
        MajorCase{"minimum not an integer", "10.0", "nine", false}),
    [](const auto& info) { return RowName(info.param.label); });

TEST(VersionTextFromResourceTest, ReadsTheFirstTranslationsFileVersion) {
  EXPECT_EQ(VersionTextFromResource(nullptr), "????");
  FakeVersionResource resource;
  resource.strings["\\StringFileInfo\\040904B0\\FileVersion"] = "9,0,124,0";
  EXPECT_EQ(VersionTextFromResource(&resource), "????");  // no translation table
  resource.translation = 0x04B00409;
  EXPECT_EQ(VersionTextFromResource(&resource), "9.0.124.0");
  resource.translation = 0x04E40407;
  EXPECT_EQ(VersionTextFromResource(&resource), "");  // no string for that translation
}

// A Windows machine with a registered player at C:\F\Flash.ocx of the given version.
struct RegisteredCase {
  const char* label;
  // keyExists, readOk and server make up the registry default value read for
  // kFlashPlayerServerKey.
  bool keyExists;
  bool readOk;
  const char* server;
  bool fileExists;
  std::optional<std::string> fileVersion;  // nullopt: no version resource
  bool installed;
};

class RegisteredPlayerTest : public ::testing::TestWithParam<RegisteredCase> {};

// RegisteredPlayer is the default provision in FakeComponents, so every row goes through the
// registry path with a minimum of 9.
TEST_P(RegisteredPlayerTest, ChecksKeyFileAndVersion) {
  const RegisteredCase& c = GetParam();
  FakeComponents components;
  components.classesRoot[kFlashPlayerServerKey] = {c.keyExists, c.readOk, c.server};
  if (c.fileVersion) {
    FakeVersionResource& r = components.resources["C:\\F\\Flash.ocx"];
    r.translation = 0x04B00409;
    r.strings[FileVersionSubBlock(0x04B00409)] = *c.fileVersion;
  }
  ExistingFiles files(PathStyle::Windows);
  if (c.fileExists) files.files.insert("C:\\F\\Flash.ocx");
  FakeProcesses processes;
  test::FakePlaces places;
  EXPECT_EQ(IsFlashPlayerInstalled("9", components, files, processes, places), c.installed);
}

// Installed needs the key present, the value readable, the server file present, a version
// resource, and a major part of at least 9 from a text with separators.
INSTANTIATE_TEST_SUITE_P(
    Machines, RegisteredPlayerTest,
    ::testing::Values(
        RegisteredCase{"version 10", true, true, "C:\\F\\Flash.ocx", true, "10,0,22,87", true},
        RegisteredCase{"version 9", true, true, "C:\\F\\Flash.ocx", true, "9,0,28,0", true},
        RegisteredCase{"version 8", true, true, "C:\\F\\Flash.ocx", true, "8,0,24,0", false},
        RegisteredCase{"no version resource", true, true, "C:\\F\\Flash.ocx", true, std::nullopt, false},
        RegisteredCase{"version without separators", true, true, "C:\\F\\Flash.ocx", true, "10", false},
        RegisteredCase{"key missing", false, false, "", true, "10,0,0,0", false},
        RegisteredCase{"value unreadable", true, false, "C:\\F\\Flash.ocx", true, "10,0,0,0", false},
        RegisteredCase{"file gone", true, true, "C:\\F\\Flash.ocx", false, "10,0,0,0", false}),
    [](const auto& info) { return RowName(info.param.label); });

// An optional value for the runtime variable, the files that exist, and the folder expected, which
// is empty when there is none.
struct RuntimeCase {
  const char* label;
  std::optional<std::string> variable;
  std::set<std::string> existing;
  std::string found;
};

class FlashRuntimeSearchTest : public ::testing::TestWithParam<RuntimeCase> {};

// With the RuntimeFolder provision, every row's installed answer matches whether a runtime folder
// was found.
TEST_P(FlashRuntimeSearchTest, FindsTheFirstFolderWithTheScript) {
  const RuntimeCase& c = GetParam();
  FakeComponents components;
  components.provision = platform::FlashProvision::RuntimeFolder;
  ExistingFiles files(PathStyle::Posix, c.existing);
  FakeProcesses processes;
  if (c.variable) processes.environment[kFlashRuntimeVariable] = *c.variable;
  test::FakePlaces places;
  // The program's folder is /book, so the runtime beside it is looked for in /book/ruffle.
  places.programPath = "/book/launcher";
  EXPECT_EQ(FindFlashRuntime(files, processes, places), c.found);
  EXPECT_EQ(IsFlashPlayerInstalled("9", components, files, processes, places), !c.found.empty());
}

// A set, non-empty variable is the only place looked at, even when it holds no ruffle.js, and an
// empty one counts as unset. Otherwise the folder beside the program comes before the installed
// /usr/local/share one. A folder counts only when ruffle.js is in it.
INSTANTIATE_TEST_SUITE_P(
    Machines, FlashRuntimeSearchTest,
    ::testing::Values(
        RuntimeCase{"variable first", "/opt/r", {"/opt/r/ruffle.js", "/book/ruffle/ruffle.js"}, "/opt/r"},
        RuntimeCase{"variable naming no runtime means none", "/opt/none", {"/book/ruffle/ruffle.js"}, ""},
        RuntimeCase{"installed folder last",
                    std::nullopt,
                    {"/usr/local/share/tessaro/ruffle/ruffle.js"},
                    "/usr/local/share/tessaro/ruffle"},
        RuntimeCase{"empty variable is not set", "", {"/book/ruffle/ruffle.js"}, "/book/ruffle"},
        RuntimeCase{
            "a folder without the script is no runtime", std::nullopt, {"/book/ruffle/other.js"}, ""}),
    [](const auto& info) { return RowName(info.param.label); });

// With the program in /usr/bin, the runtime under /usr/share wins over the one under
// /usr/local/share, although both exist.
TEST(FlashRuntimeSearchTest, AnInstalledLauncherFindsTheRuntimeInstalledWithIt) {
  ExistingFiles files(PathStyle::Posix,
                      {"/usr/share/tessaro/ruffle/ruffle.js", "/usr/local/share/tessaro/ruffle/ruffle.js"});
  FakeProcesses processes;
  test::FakePlaces places;
  places.programPath = "/usr/bin/Launcher";
  EXPECT_EQ(FindFlashRuntime(files, processes, places), "/usr/share/tessaro/ruffle");
}

}  // namespace
}  // namespace tessaro::launcher
