/*
 * Checks the places port against the running system: the program path names this test binary, the
 * temp folder ends in the file style's separator and exists, and three special folders give
 * non-empty paths. On Linux it also sets and then clears XDG_CACHE_HOME, XDG_DATA_HOME and TMPDIR,
 * to show which variable each answer comes from and which home-relative default takes its place.
 */
#include "platform/places.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/files.h"

namespace tessaro::platform {
namespace {

TEST(PlacesPortTest, ProgramPathNamesThisTestProgram) {
  std::string path = SystemPlaces().ProgramPath();
  EXPECT_TRUE(SystemFiles().FileExists(path)) << path;
  // Only the file name part is searched, so a folder called platform_tests higher up the path
  // can't make this pass.
  EXPECT_NE(ExtractFileName(SystemFiles().Style(), path).find("platform_tests"), std::string::npos);
}

TEST(PlacesPortTest, TempFolderEndsInASeparatorAndExists) {
  std::string temp = SystemPlaces().TempFolderPath();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), Separator(SystemFiles().Style()));
  EXPECT_TRUE(SystemFiles().FolderExists(temp));
}

TEST(PlacesPortTest, SpecialFoldersAreFound) {
  for (SpecialFolder f : {SpecialFolder::CommonAppData, SpecialFolder::AppData, SpecialFolder::Personal})
    EXPECT_FALSE(SystemPlaces().SpecialFolderPath(f).empty()) << static_cast<int>(f);
}

#ifndef _WIN32
// The Linux candidates follow the XDG variables and fall back to the home folder's defaults.
TEST(PlacesPortTest, LinuxFoldersFollowTheXdgVariables) {
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  std::string h = home;
  setenv("XDG_CACHE_HOME", "/x/cache", 1);
  setenv("XDG_DATA_HOME", "/x/data", 1);
  setenv("TMPDIR", "/x/tmp", 1);
  EXPECT_EQ(SystemPlaces().SpecialFolderPath(SpecialFolder::CommonAppData), "/x/cache");
  EXPECT_EQ(SystemPlaces().SpecialFolderPath(SpecialFolder::AppData), "/x/data");
  // TMPDIR is set without a trailing slash, and the answer gets one appended, as
  // TempFolderEndsInASeparatorAndExists requires.
  EXPECT_EQ(SystemPlaces().TempFolderPath(), "/x/tmp/");
  unsetenv("XDG_CACHE_HOME");
  unsetenv("XDG_DATA_HOME");
  unsetenv("TMPDIR");
  EXPECT_EQ(SystemPlaces().SpecialFolderPath(SpecialFolder::CommonAppData), h + "/.cache");
  EXPECT_EQ(SystemPlaces().SpecialFolderPath(SpecialFolder::AppData), h + "/.local/share");
  EXPECT_EQ(SystemPlaces().SpecialFolderPath(SpecialFolder::Personal), h);
  EXPECT_EQ(SystemPlaces().TempFolderPath(), "/tmp/");
}
#endif

}  // namespace
}  // namespace tessaro::platform
