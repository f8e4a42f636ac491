/*
 * Drives the folder helpers against the real file system, in a fresh temporary folder for each
 * test, and checks both the result and what is left on disk. ForceFolders is checked for creating
 * whole parent chains, accepting existing folders and trailing separators, and for its two
 * refusals. DeleteFolderTree is checked for removing read-only files, restoring the current
 * directory, sparing hidden folders and never following links out of the tree. The link tests run
 * only off Windows, and the last one races a second thread that swaps sub-folders for links while
 * the removal runs.
 */
#include "launcher/folder_tree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/files.h"
#include "support/fake_files.h"
#include "support/temp_folder.h"

namespace tessaro::launcher {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Tests that need no injected failure go through the platform's own file system.
platform::Files& Real() { return platform::SystemFiles(); }

TEST(ForceFoldersTest, CreatesEveryMissingParent) {
  TempFolder tmp;
  EXPECT_TRUE(ForceFolders(Real(), tmp / "a/b/c"));
  EXPECT_TRUE(fs::is_directory(tmp / "a/b/c"));
  // A trailing separator and an existing folder are both fine.
  EXPECT_TRUE(ForceFolders(Real(), (tmp / "a/b") + (Real().Style() == PathStyle::Windows ? "\\" : "/")));
}

// Below a regular file no folder can be made, so ForceFolders returns false instead of throwing;
// only the empty path raises FolderError.
TEST(ForceFoldersTest, FailsBelowARegularFileAndRefusesAnEmptyPath) {
  TempFolder tmp;
  tmp.WriteFile("file", "x");
  EXPECT_FALSE(ForceFolders(Real(), tmp / "file/sub/deeper"));
  EXPECT_THROW(ForceFolders(Real(), ""), FolderError);
}

TEST(DeleteFolderTreeTest, RemovesNestedFoldersAndReadOnlyFiles) {
  TempFolder tmp;
  const std::string book = tmp / "book";
  tmp.WriteFile("book/start.html", "x");
  tmp.WriteFile("book/pages/img/p1.png", "x");
  // WriteFile returns the full path it wrote, which is used to mark the file read-only, so the
  // removal has to get past that attribute.
  const std::string locked = tmp.WriteFile("book/pages/locked.swf", "x");
  Real().SetAttributes(locked, platform::kAttrReadOnly);
  ASSERT_TRUE(Real().GetAttributes(locked).value() & platform::kAttrReadOnly);

  // DeleteFolderTree changes the current directory while it works, so the directory is recorded
  // here and expected back afterwards.
  const std::string before = Real().CurrentDirectory();
  DeleteFolderTree(Real(), book);
  EXPECT_FALSE(fs::exists(book));
  EXPECT_TRUE(fs::exists(tmp.Path()));
  EXPECT_EQ(Real().CurrentDirectory(), before);
}

// Off Windows a dot-named folder counts as hidden; on Windows the attribute is set too. The hidden
// folder's parents book and pages must stay for kept.bin to survive, while the plain sibling other
// is removed.
TEST(DeleteFolderTreeTest, LeavesHiddenFoldersAndTheirParents) {
  TempFolder tmp;
  const std::string book = tmp / "book";
  const std::string hidden = tmp / "book/pages/.cache";
  tmp.WriteFile("book/pages/.cache/kept.bin", "x");
  tmp.WriteFile("book/pages/p1.swf", "x");
  tmp.WriteFile("book/other/o.txt", "x");
#ifdef _WIN32
  Real().SetAttributes(hidden, platform::kAttrHidden);
#endif
  DeleteFolderTree(Real(), book);
  EXPECT_TRUE(fs::exists(tmp / "book/pages/.cache/kept.bin"));
  EXPECT_FALSE(fs::exists(tmp / "book/pages/p1.swf"));
  EXPECT_FALSE(fs::exists(tmp / "book/other"));
}

TEST(DeleteFolderTreeTest, ACurrentDirectoryThatCantChangeRaises) {
  TempFolder tmp;
  tmp.WriteFile("book/a.txt", "x");
  // GuardedFiles wraps the real files so that one call can be made to fail; a current directory
  // that can't be changed must surface as FolderError.
  test::GuardedFiles files(Real());
  files.failSetCurrentDirectory = true;
  EXPECT_THROW(DeleteFolderTree(files, tmp / "book"), FolderError);
}

#ifndef _WIN32
TEST(DeleteFolderTreeTest, NeverFollowsALinkOutOfTheTree) {
  TempFolder tmp;
  const std::string outside = tmp.WriteFile("outside/precious.txt", "keep me");
  tmp.WriteFile("book/a.txt", "x");
  // Both a folder link and a file link sit inside the tree; the tree goes, and the file they reach
  // must keep its text.
  fs::create_directory_symlink(tmp / "outside", tmp / "book/link");
  fs::create_symlink(outside, tmp / "book/file-link");
  DeleteFolderTree(Real(), tmp / "book");
  EXPECT_FALSE(fs::exists(tmp / "book"));
  EXPECT_EQ(TempFolder::ReadFile(outside), "keep me");
}

TEST(DeleteFolderTreeTest, ATreeThatIsItselfALinkIsLeftAlone) {
  TempFolder tmp;
  const std::string outside = tmp.WriteFile("outside/precious.txt", "keep me");
  // Here the tree's own path is the link, and only the folder it points at is checked.
  fs::create_directory_symlink(tmp / "outside", tmp / "book");
  DeleteFolderTree(Real(), tmp / "book");
  EXPECT_EQ(TempFolder::ReadFile(outside), "keep me");
}
// A racer swaps the book's sub-folders for links to another folder while the removal runs, after
// they have been listed and before they are entered.
TEST(DeleteFolderTreeTest, AFolderSwappedForALinkDuringTheRemovalIsNeverFollowed) {
  TempFolder tmp;
  constexpr int kVictims = 50, kFolders = 20, kFilesEach = 100;
  for (int i = 0; i < kVictims; ++i) tmp.WriteFile("outside/deep/v" + std::to_string(i), "keep me");
  for (int d = 0; d < kFolders; ++d)
    for (int f = 0; f < kFilesEach; ++f)
      tmp.WriteFile("book/d" + std::to_string(d) + "/f" + std::to_string(f), "x");
  // done stops the racer once the removal has returned; the round number in each new name keeps a
  // rename from landing on an earlier one.
  std::atomic<bool> done{false};
  std::thread racer([&] {
    for (int round = 0; !done; ++round)
      for (int d = 0; d < kFolders && !done; ++d) {
        const std::string sub = tmp / ("book/d" + std::to_string(d));
        std::error_code ec;
        // When the rename fails, the folder is left as it is and no link is put in its place.
        fs::rename(sub, tmp / ("moved-" + std::to_string(round) + "-" + std::to_string(d)), ec);
        if (!ec) fs::create_directory_symlink(tmp / "outside", sub, ec);
      }
  });
  DeleteFolderTree(Real(), tmp / "book");
  done = true;
  racer.join();
  // Each of the 50 files under outside must still hold its text, whatever the timing was.
  for (int i = 0; i < kVictims; ++i)
    EXPECT_EQ(TempFolder::ReadFile(tmp / ("outside/deep/v" + std::to_string(i))), "keep me") << i;
}
#endif

}  // namespace
}  // namespace tessaro::launcher
