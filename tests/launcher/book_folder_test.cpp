/*
 * Tests BookFolderLife together with SweepBookFolders. BookFolderLife holds a book folder for one
 * launch, records each file the launch unpacks, and at End removes, keeps or hands on those files.
 * SweepBookFolders later clears folders whose records are older than kSweepAge and that no
 * launcher holds. Each Launch stands for one launcher: it reports the folder as ready, then
 * reports every file before writing it. The tests work on real files in a temporary folder and
 * pass the time in as seconds, so record ages can be set without waiting.
 */
#include "launcher/book_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace tessaro::launcher {
namespace {

namespace fs = std::filesystem;

// A fixed clock in seconds; tests move it by kSweepAge to make records old or young.
constexpr std::int64_t kNow = 1'800'000'000;

// One launch unpacking the named files into folder, as the extraction reports them.
struct Launch {
  Launch(const std::string& folder, std::vector<std::string> names, bool keep = false,
         std::int64_t now = kNow)
      : life(
            platform::SystemFiles(), platform::SystemFileLocks(), [keep] { return keep; }, now) {
    fs::create_directories(folder);
    life.BookFolderReady(folder);
    for (const std::string& name : names) {
      const std::string path = folder + "/" + name;
      // Each file is reported before it exists, so a launch killed mid-write still has it on
      // record.
      life.FileUnpacking(path);
      fs::create_directories(fs::path(path).parent_path());
      std::ofstream(path) << name;
    }
  }
  BookFolderLife life;
};

// Lists the record files directly in the folder, found by kJournalPrefix at the start of their
// names.
std::vector<std::string> Records(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(kJournalPrefix, 0) == 0)
      found.push_back(entry.path().string());
  return found;
}

TEST(BookFolderLifeTest, TwoLaunchesOfOneBookLeaveTheFilesUntilTheLastEnds) {
  test::TempFolder tmp;
  const std::string folder = tmp / "SE/book";
  Launch first(folder, {"start.html", "pages/1.swf"});
  Launch second(folder, {"start.html", "pages/1.swf"});
  ASSERT_TRUE(first.life.Holds());
  ASSERT_TRUE(second.life.Holds());

  first.life.End(BookEnding::Remove);
  EXPECT_TRUE(fs::exists(folder + "/pages/1.swf")) << "the second window still shows the book";
  second.life.End(BookEnding::Remove);
  EXPECT_FALSE(fs::exists(folder))
      << "the last launcher out removes the folder, lock file and records included";
}

TEST(BookFolderLifeTest, AnotherPackageWithTheSameIdLeavesTheFilesItDidNotUnpack) {
  test::TempFolder tmp;
  const std::string folder = tmp / "SE/book";
  {
    // With keep true and End(Keep), the files stay and no record is left behind.
    Launch kept(folder, {"start.html", "notes/kept.txt"}, /*keep=*/true);
    kept.life.End(BookEnding::Keep);
  }
  EXPECT_TRUE(Records(folder).empty()) << "a kept book leaves no record, so it is never swept";
  Launch other(folder, {"start.html", "notes/other.txt", "extra/more.txt"});
  other.life.End(BookEnding::Remove);
  EXPECT_TRUE(fs::exists(folder + "/notes/kept.txt"));
  EXPECT_FALSE(fs::exists(folder + "/notes/other.txt"));
  EXPECT_FALSE(fs::exists(folder + "/extra")) << "a folder left empty goes";
  EXPECT_FALSE(fs::exists(folder + "/start.html"))
      << "replaced by the other package, so it was its to remove";
  EXPECT_FALSE(fs::exists(folder + "/" + kBookLockName));
}

TEST(BookFolderLifeTest, AHandedOnBookStaysWithItsRecordUntilASweepADayLater) {
  test::TempFolder tmp;
  const std::string root = tmp / "SE";
  {
    Launch handed(root + "/reader", {"OEBPS/book.opf"});
    // HandOn leaves both the files and the launch's record in place.
    handed.life.End(BookEnding::HandOn);
  }
  ASSERT_TRUE(fs::exists(root + "/reader/OEBPS/book.opf"));
  ASSERT_EQ(Records(root + "/reader").size(), 1u);

  // A record exactly kSweepAge old is not swept yet; one second later it is.
  SweepBookFolders(platform::SystemFiles(), platform::SystemFileLocks(), root, kNow + kSweepAge, "");
  EXPECT_TRUE(fs::exists(root + "/reader/OEBPS/book.opf")) << "not older than a day yet";
  SweepBookFolders(platform::SystemFiles(), platform::SystemFileLocks(), root, kNow + kSweepAge + 1, "");
  EXPECT_FALSE(fs::exists(root + "/reader"));
}

struct SweepCase {
  const char* label;
  bool record;       // left by a launch whose files were not to stay
  std::int64_t age;  // of the record, in seconds
  bool held;         // a launcher uses the folder now
  bool swept;
};

class SweepTest : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SweepTest, OnlyOldUnheldLeftoversGo) {
  const SweepCase& c = GetParam();
  test::TempFolder tmp;
  const std::string root = tmp / "SE";
  const std::string folder = root + "/left";
  { Launch(folder, {"a/b.txt"}, /*keep=*/!c.record, kNow - c.age).life.End(BookEnding::HandOn); }
  std::unique_ptr<platform::FileLock> hold;
  // A shared hold on the lock file is what a running launcher keeps, and the sweep must leave such
  // a folder alone.
  if (c.held) hold = platform::SystemFileLocks().HoldShared(folder + "/" + kBookLockName);
  SweepBookFolders(platform::SystemFiles(), platform::SystemFileLocks(), root, kNow, "");
  EXPECT_EQ(!fs::exists(folder + "/a/b.txt"), c.swept);
}

// The records are 60 seconds either side of kSweepAge; the kept book is 30 times older than
// kSweepAge and still stays.
INSTANTIATE_TEST_SUITE_P(Folders, SweepTest,
                         ::testing::Values(SweepCase{"old_record", true, kSweepAge + 60, false, true},
                                           SweepCase{"young_record", true, kSweepAge - 60, false, false},
                                           SweepCase{"old_but_held", true, kSweepAge + 60, true, false},
                                           SweepCase{"kept_book_without_record", false, kSweepAge * 30, false,
                                                     false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(BookFolderLifeTest, ARecordIsWrittenBeforeEachFileSoALaunchThatDiedIsSweptToo) {
  test::TempFolder tmp;
  const std::string root = tmp / "SE";
  // The launch never reaches its end (the program was killed): its hold goes with it, nothing else.
  { Launch died(root + "/died", {"one.txt", "sub/two.txt"}); }
  ASSERT_TRUE(fs::exists(root + "/died/sub/two.txt"));
  // Only the age of the record decides here; the launch never ended.
  SweepBookFolders(platform::SystemFiles(), platform::SystemFileLocks(), root, kNow + kSweepAge + 1, "");
  EXPECT_FALSE(fs::exists(root + "/died"));
}

TEST(BookFolderLifeTest, ASweepFollowsNoNameOutOfTheFolder) {
  test::TempFolder tmp;
  const std::string root = tmp / "SE";
  const std::string outside = tmp.WriteFile("outside/victim.txt", "mine");
  fs::create_directories(root + "/bad");
#ifndef _WIN32  // links need privileges there
  fs::create_directory_symlink(tmp / "outside", root + "/bad/link");
#endif
  // A hand-written record names one file above the root through .. and one through the link. Its
  // time 0 makes it older than kSweepAge at kNow.
  std::ofstream(root + "/bad/" + kJournalPrefix + "0")
      << "tessaro unpacked\ntime 0\nfile ../../outside/victim.txt\n"
      << "file link/victim.txt\n";
  SweepBookFolders(platform::SystemFiles(), platform::SystemFileLocks(), root, kNow, "");
  EXPECT_TRUE(fs::exists(outside));
}

}  // namespace
}  // namespace tessaro::launcher
