/*
 * Tests GetCacheRoot and ProbeCacheRoot. GetCacheRoot tries the places commonAppData, temp,
 * appData and personal in that order and returns the first one whose probe passes, with Tessaro/SE
 * appended; ProbeCacheRoot tests a single candidate. A candidate is made unusable by placing it
 * below a regular file, or on POSIX by a Tessaro folder that others can write or that is a link.
 * GuardedFiles wraps the real files so a test can deny folders or make a call fail.
 */
#include "launcher/cache_root.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fake_files.h"
#include "support/fake_places.h"
#include "support/temp_folder.h"

namespace tessaro::launcher {
namespace {

namespace fs = std::filesystem;
using test::FakePlaces;
using test::TempFolder;

// Which candidates can hold folders; an unwritable one lies below a regular file, which no
// user, root included, can create folders in.
struct FallbackCase {
  const char* label;
  // Whether each candidate can hold folders, in the order GetCacheRoot tries them.
  bool commonAppData, temp, appData, personal;
  const char* chosen;
};

class CacheRootFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(CacheRootFallbackTest, TakesTheFirstCandidateThatPassesTheProbe) {
  const FallbackCase& c = GetParam();
  TempFolder tmp;
  tmp.WriteFile("file", "not a folder");
  auto candidate = [&](const char* name, bool writable) {
    // An unwritable candidate's path runs through the regular file tmp/file, so no folder can be
    // created under it.
    const std::string path = writable ? tmp / name : tmp / (std::string("file/") + name);
    if (writable) fs::create_directories(path);
    return path;
  };
  FakePlaces places;
  places.commonAppData = candidate("common", c.commonAppData);
  places.temp = candidate("temp", c.temp);
  places.appData = candidate("appdata", c.appData);
  places.personal = candidate("personal", c.personal);
  platform::Files& files = platform::SystemFiles();

  const std::string root = GetCacheRoot(files, places);

  // chosen is relative to tmp, so "temp" expects tmp/temp/Tessaro/SE.
  const std::string expected = tmp / (std::string(c.chosen) + "/Tessaro/SE");
  EXPECT_EQ(root, expected);
  // No candidate keeps its probe folder.
  for (const char* name : {"common", "temp", "appdata", "personal"})
    EXPECT_FALSE(fs::exists(tmp / (std::string(name) + "/" + kProbeFolderName))) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, CacheRootFallbackTest,
    ::testing::Values(FallbackCase{"all writable", true, true, true, true, "common"},
                      FallbackCase{"common data unwritable", false, true, true, true, "temp"},
                      FallbackCase{"only app data writable", false, false, true, true, "appdata"},
                      FallbackCase{"only documents writable", false, false, false, true, "personal"},
                      FallbackCase{"documents taken untested", false, false, false, false, "file/personal"}),
    [](const auto& info) {
      std::string s = info.param.label;
      // gtest parameter names allow only letters, digits and underscores, so "all writable"
      // becomes "all_writable".
      for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

TEST(CacheRootTest, ATemporaryFolderEndingInASeparatorIsJoinedAsItIs) {
  TempFolder tmp;
  test::GuardedFiles files(platform::SystemFiles());
  // Denying the common folder sends GetCacheRoot on to temp.
  files.deniedFolders = {tmp / "denied"};
  const char sep = Separator(files.Style());
  FakePlaces places;
  places.commonAppData = tmp / "denied";
  places.temp = tmp.Path() + sep;
  // The separator is not normalised: a temp of /t/ gives /t//Tessaro/SE.
  EXPECT_EQ(GetCacheRoot(files, places), tmp.Path() + sep + sep + "Tessaro" + sep + "SE");
}

#ifndef _WIN32
// In a temporary folder all users share, another user may have made the Tessaro folder first.
class UntrustedTessaroTest : public ::testing::TestWithParam<const char*> {};

TEST_P(UntrustedTessaroTest, MakesTheCandidateUnusable) {
  TempFolder tmp;
  const std::string kind = GetParam();
  fs::create_directories(tmp / "common");
  fs::create_directories(tmp / "temp");
  if (kind == "writable by others") {
    fs::create_directories(tmp / "common/Tessaro/SE");
    // Adding others_write on Tessaro alone, or on SE alone, is enough to reject the candidate.
    fs::permissions(tmp / "common/Tessaro", fs::perms::others_write, fs::perm_options::add);
  } else if (kind == "SE writable by others") {
    fs::create_directories(tmp / "common/Tessaro/SE");
    fs::permissions(tmp / "common/Tessaro/SE", fs::perms::others_write, fs::perm_options::add);
  } else {
    fs::create_directories(tmp / "elsewhere");
    // Here Tessaro is a link to a folder outside the candidate.
    fs::create_directory_symlink(tmp / "elsewhere", tmp / "common/Tessaro");
  }
  FakePlaces places;
  places.commonAppData = tmp / "common";
  places.temp = tmp / "temp";
  EXPECT_FALSE(ProbeCacheRoot(platform::SystemFiles(), places.commonAppData));
  // With common rejected, the root falls back to temp.
  EXPECT_EQ(GetCacheRoot(platform::SystemFiles(), places), tmp / "temp/Tessaro/SE");
}

INSTANTIATE_TEST_SUITE_P(Kinds, UntrustedTessaroTest,
                         ::testing::Values("writable by others", "SE writable by others", "a link"),
                         [](const auto& info) {
                           std::string s = info.param;
                           for (char& ch : s)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return s;
                         });
#endif

TEST(CacheRootTest, AProbeWhoseRemovalRaisesFails) {
  TempFolder tmp;
  test::GuardedFiles files(platform::SystemFiles());
  // GuardedFiles makes SetCurrentDirectory fail. Per the test's name, this makes removing the
  // probe raise, and ProbeCacheRoot must return false rather than let that through.
  files.failSetCurrentDirectory = true;
  EXPECT_FALSE(ProbeCacheRoot(files, tmp.Path()));
}

}  // namespace
}  // namespace tessaro::launcher
