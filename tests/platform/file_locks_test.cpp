// The real file-locks port (natively, or the Win32 port under Wine): holders in one process stand
// for launchers in several, as each hold is a file opened on its own.
#include "platform/file_locks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace tessaro::platform {
namespace {

namespace fs = std::filesystem;

// Two shared holds on one path can exist at the same time. TakeSole, given one of them, succeeds
// only when no other hold remains, and dropping the sole lock deletes the file.
TEST(FileLocksPortTest, TheLastHolderAloneMayTakeTheFileAndItsReleaseDeletesIt) {
  test::TempFolder temp;
  const std::string path = temp / "book.lock";
  FileLocks& locks = SystemFileLocks();
  std::unique_ptr<FileLock> first = locks.HoldShared(path);
  std::unique_ptr<FileLock> second = locks.HoldShared(path);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(fs::exists(path));

  EXPECT_EQ(locks.TakeSole(path, std::move(first)), nullptr) << "the second holder still uses it";
  std::unique_ptr<FileLock> sole = locks.TakeSole(path, std::move(second));
  ASSERT_NE(sole, nullptr);
  // Once the file is taken, even a call that hands in no hold fails.
  EXPECT_EQ(locks.TakeSole(path, nullptr), nullptr) << "taken already";
  sole.reset();
  EXPECT_FALSE(fs::exists(path));
}

TEST(FileLocksPortTest, AHoldWaitsWhileTheFileIsTakenAloneAndThenHoldsANewOne) {
  test::TempFolder temp;
  const std::string path = temp / "book.lock";
  FileLocks& locks = SystemFileLocks();
  // TakeSole needs no earlier hold; given nullptr, it takes the file directly.
  std::unique_ptr<FileLock> sole = locks.TakeSole(path, nullptr);
  ASSERT_NE(sole, nullptr);
  // The thread drops the sole lock after 200 ms, and HoldShared must block until then.
  std::thread remover([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sole.reset();
  });
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<FileLock> hold = locks.HoldShared(path);
  const auto waited = std::chrono::steady_clock::now() - start;
  remover.join();
  ASSERT_NE(hold, nullptr);
  // The bound is 150 ms rather than 200 to allow for timer slack.
  EXPECT_GE(waited, std::chrono::milliseconds(150));
  EXPECT_TRUE(fs::exists(path)) << "the hold is on a file that is there, not on the deleted one";
  // The new hold keeps the recreated file from being taken.
  EXPECT_EQ(locks.TakeSole(path, nullptr), nullptr);
}

TEST(FileLocksPortTest, HoldsTakenAtTheSameInstantAllSucceedAndKeepOthersFromTakingIt) {
  test::TempFolder temp;
  const std::string path = temp / "book.lock";
  FileLocks& locks = SystemFileLocks();
  // Eight threads take their holds at the same moment; each writes only its own slot, so the
  // vector needs no lock.
  std::vector<std::unique_ptr<FileLock>> holds(8);
  std::vector<std::thread> threads;
  for (auto& hold : holds) threads.emplace_back([&] { hold = locks.HoldShared(path); });
  for (auto& thread : threads) thread.join();
  for (auto& hold : holds) EXPECT_NE(hold, nullptr);
  // Each hold but the last is handed in and fails while others remain; the last one finally gets
  // the sole lock.
  for (std::size_t i = 0; i + 1 < holds.size(); ++i)
    EXPECT_EQ(locks.TakeSole(path, std::move(holds[i])), nullptr);
  EXPECT_NE(locks.TakeSole(path, std::move(holds.back())), nullptr);
}

TEST(FileLocksPortTest, NoHoldInAFolderThatIsMissing) {
  test::TempFolder temp;
  // HoldShared does not create a missing folder and returns null instead.
  EXPECT_EQ(SystemFileLocks().HoldShared(temp / "missing/book.lock"), nullptr);
}

}  // namespace
}  // namespace tessaro::platform
