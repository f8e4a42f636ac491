// The real files port, on whichever platform the tests run (natively, or the Win32 port under Wine).
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/temp_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tessaro::platform {
namespace {

using test::TempFolder;

// Short access to the system files port, used by every test here.
Files& files() { return SystemFiles(); }

// True when any entry in a listing has exactly this name.
bool Listed(const std::vector<FolderEntry>& entries, const std::string& name) {
  return std::any_of(entries.begin(), entries.end(), [&](const FolderEntry& e) { return e.name == name; });
}

TEST(FilesPortTest, CreateAlwaysTruncatesAndReadsBack) {
  TempFolder temp;
  std::string path = temp.WriteFile("a.bin", "a much longer earlier content");
  // CreateAlways cuts the longer earlier content to nothing before the five bytes are written, so
  // Size reads 5 afterwards.
  auto out = files().Open(path, FileAccess::Write, FileShare::Read, FileDisposition::CreateAlways);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->Write("hello", 5), 5u);
  out.reset();

  auto in = files().Open(path, FileAccess::Read, FileShare::ReadWrite, FileDisposition::OpenExisting);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->Size(), 5);
  char buffer[16] = {};
  EXPECT_EQ(in->Read(buffer, sizeof buffer), 5u);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  EXPECT_EQ(in->Read(buffer, sizeof buffer), 0u) << "reads at the end move nothing";
  // Seek returns the new position: two before the end of a five-byte file is 3, which leaves "lo"
  // to read.
  EXPECT_EQ(in->Seek(-2, SeekOrigin::End), 3);
  EXPECT_EQ(in->Read(buffer, 2), 2u);
  EXPECT_EQ(std::string(buffer, 2), "lo");
}

TEST(FilesPortTest, TruncateEndsTheFileAtThePosition) {
  TempFolder temp;
  std::string path = temp.WriteFile("t.bin", "0123456789");
  auto f = files().Open(path, FileAccess::ReadWrite, FileShare::Read, FileDisposition::OpenExisting);
  ASSERT_NE(f, nullptr);
  // Truncate cuts at the current position, so after seeking to 4 the ten-digit file keeps "0123".
  EXPECT_EQ(f->Seek(4, SeekOrigin::Begin), 4);
  EXPECT_TRUE(f->Truncate());
  EXPECT_EQ(f->Size(), 4);
}

TEST(FilesPortTest, OpeningAMissingFileOrAFolderFails) {
  TempFolder temp;
  EXPECT_EQ(files().Open(temp / "none", FileAccess::Read, FileShare::Read, FileDisposition::OpenExisting),
            nullptr);
  // A folder is refused by Open even though it exists.
  EXPECT_EQ(files().Open(temp.Path(), FileAccess::Read, FileShare::Read, FileDisposition::OpenExisting),
            nullptr);
}

TEST(FilesPortTest, FoldersAreCreatedOneLevelAtATimeAndRemovedWhenEmpty) {
  TempFolder temp;
  EXPECT_FALSE(files().CreateFolder(temp / "a/b")) << "the parent is missing";
  EXPECT_TRUE(files().CreateFolder(temp / "a"));
  EXPECT_TRUE(files().CreateFolder(temp / "a/b"));
  EXPECT_TRUE(files().FolderExists(temp / "a/b"));
  EXPECT_FALSE(files().FileExists(temp / "a/b"));
  temp.WriteFile("a/b/f.txt", "x");
  EXPECT_FALSE(files().RemoveFolder(temp / "a/b")) << "not empty";
  EXPECT_FALSE(files().DeleteFile(temp / "a/b")) << "a folder is no file";
  EXPECT_TRUE(files().DeleteFile(temp / "a/b/f.txt"));
  EXPECT_TRUE(files().RemoveFolder(temp / "a/b"));
  EXPECT_FALSE(files().FolderExists(temp / "a/b"));
}

TEST(FilesPortTest, ReadOnlyAttributeIsReportedAndCleared) {
  TempFolder temp;
  std::string path = temp.WriteFile("ro.txt", "x");
  auto before = files().GetAttributes(path);
  ASSERT_TRUE(before.has_value());
  // Attributes are a bit set; the read-only bit is added and then removed without touching the
  // other bits.
  EXPECT_FALSE(*before & kAttrReadOnly);
  ASSERT_TRUE(files().SetAttributes(path, *before | kAttrReadOnly));
  EXPECT_TRUE(*files().GetAttributes(path) & kAttrReadOnly);
  ASSERT_TRUE(files().SetAttributes(path, *files().GetAttributes(path) & ~std::uint32_t{kAttrReadOnly}));
  EXPECT_FALSE(*files().GetAttributes(path) & kAttrReadOnly);
  // A missing path gives no value at all rather than zero attributes.
  EXPECT_FALSE(files().GetAttributes(temp / "missing").has_value());
}

TEST(FilesPortTest, ListingSkipsHiddenEntriesUnlessAsked) {
  TempFolder temp;
  temp.WriteFile("visible.txt", "v");
  files().CreateFolder(temp / "sub");
  // Hidden means a leading dot on POSIX but the hidden attribute on Windows, so both the name and
  // the setup differ by platform.
  std::string hidden = files().Style() == PathStyle::Windows ? "hid" : ".hid";
  files().CreateFolder(temp / hidden);
  if (files().Style() == PathStyle::Windows)
    files().SetAttributes(temp / hidden, kAttrDirectory | kAttrHidden);

  auto plain = files().List(temp.Path(), false);
  EXPECT_TRUE(Listed(plain, "visible.txt"));
  EXPECT_TRUE(Listed(plain, "sub"));
  EXPECT_FALSE(Listed(plain, hidden));
  EXPECT_FALSE(Listed(plain, ".")) << "the folder itself is never listed";

  auto all = files().List(temp.Path(), true);
  EXPECT_TRUE(Listed(all, hidden));
  for (const auto& e : all) {
    if (e.name == "sub") {
      EXPECT_TRUE(e.attributes & kAttrDirectory);
    }
  }
}

TEST(FilesPortTest, CurrentDirectoryChangesAndComesBack) {
  TempFolder temp;
  std::string before = files().CurrentDirectory();
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(files().SetCurrentDirectory(temp.Path()));
  // The paths are compared with equivalent rather than as strings, so a different spelling of the
  // same folder still matches.
  EXPECT_TRUE(std::filesystem::equivalent(files().CurrentDirectory(), temp.Path()));
  EXPECT_FALSE(files().SetCurrentDirectory(temp / "missing"));
  // Restoring the working directory keeps the change from leaking into later tests.
  ASSERT_TRUE(files().SetCurrentDirectory(before));
}

TEST(FilesPortTest, AFileIsFoundByANameInAnotherLetterCase) {
  TempFolder temp;
  std::filesystem::create_directory(temp.Path() + "/Sub");
  const std::string path = temp.WriteFile("Sub/Book.DTD", "x");
  for (const std::string& asked :
       {temp.Path() + "/Sub/Book.DTD", temp.Path() + "/sub/book.dtd", temp.Path() + "/SUB/BOOK.dtd"}) {
    // FindIgnoringCase matches each folder and file name against what exists, so all three
    // spellings open the same file.
    auto in = files().Open(files().FindIgnoringCase(asked), FileAccess::Read, FileShare::Read,
                           FileDisposition::OpenExisting);
    ASSERT_NE(in, nullptr) << asked;
    EXPECT_TRUE(in->IsRegular());
  }
  // When nothing matches, the path comes back exactly as it was asked.
  EXPECT_EQ(files().FindIgnoringCase(temp.Path() + "/sub/other.dtd"), temp.Path() + "/sub/other.dtd");
}

#ifndef _WIN32
// When two names differ only in case, the first in byte order wins ('B' is 0x42 and 'b' is 0x62,
// so Book.dtd comes first), yet a name spelled exactly as asked is found as it is.
TEST(FilesPortTest, ANameMatchingSeveralFilesTakesTheFirstInByteOrder) {
  TempFolder temp;
  temp.WriteFile("book.dtd", "lower");
  temp.WriteFile("Book.dtd", "capital");
  EXPECT_EQ(files().FindIgnoringCase(temp.Path() + "/BOOK.DTD"), temp.Path() + "/Book.dtd");
  EXPECT_EQ(files().FindIgnoringCase(temp.Path() + "/book.dtd"), temp.Path() + "/book.dtd");
}

TEST(FilesPortTest, APipeOpensWithoutWaitingAndIsNoRegularFile) {
  TempFolder temp;
  const std::string pipe = temp.Path() + "/pipe";
  // mkfifo with mode 0600 makes a named pipe that only its owner can read and write.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // No writer ever comes: opening must not wait for one.
  auto in = files().Open(pipe, FileAccess::Read, FileShare::Read, FileDisposition::OpenExisting);
  ASSERT_NE(in, nullptr);
  EXPECT_FALSE(in->IsRegular());
  // A device is not a regular file either.
  auto device = files().Open("/dev/null", FileAccess::Read, FileShare::Read, FileDisposition::OpenExisting);
  ASSERT_NE(device, nullptr);
  EXPECT_FALSE(device->IsRegular());
}

TEST(FilesPortTest, CreateAlwaysNeverFollowsAPlantedLink) {
  TempFolder temp;
  std::string outside = temp.WriteFile("outside.txt", "precious");
  std::filesystem::create_symlink(outside, temp / "link.txt");
  EXPECT_TRUE(files().IsSymbolicLink(temp / "link.txt"));
  // Opening for writing through a symbolic link fails rather than truncating the link's target, as
  // the unchanged file shows.
  EXPECT_EQ(
      files().Open(temp / "link.txt", FileAccess::Write, FileShare::None, FileDisposition::CreateAlways),
      nullptr);
  EXPECT_EQ(TempFolder::ReadFile(outside), "precious");
}

TEST(FilesPortTest, LinksToFoldersAreListedWithoutTheFolderBit) {
  TempFolder temp;
  files().CreateFolder(temp / "real");
  std::filesystem::create_directory_symlink(temp / "real", temp / "alias");
  for (const auto& e : files().List(temp.Path(), true)) {
    if (e.name == "alias") {
      // A link to a folder is listed without kAttrDirectory, so a walk over the listing treats it
      // as a file.
      EXPECT_FALSE(e.attributes & kAttrDirectory);
    }
  }
  EXPECT_TRUE(files().DeleteFile(temp / "alias")) << "a link is removed as a file, never entered";
  EXPECT_TRUE(files().FolderExists(temp / "real"));
}
#endif

// What stands at a name decides whether an open folder creates a new file there; nothing that
// exists is opened, so a FIFO can't block and a hard link can't be written through.
enum class Planted { Nothing, File, Fifo, HardLink, LinkToFile };

class FolderCreateNewFileTest : public ::testing::TestWithParam<Planted> {};

TEST_P(FolderCreateNewFileTest, CreatesOnlyWhereNothingStandsAndRenamesOverIt) {
  TempFolder temp;
  const std::string victim = temp.WriteFile("victim.txt", "precious");
  const std::string target = temp / "book/start.html";
  std::filesystem::create_directories(temp / "book");
  const Planted planted = GetParam();
  if (planted == Planted::File) temp.WriteFile("book/start.html", "old");
  // The hard link makes the target name share the victim's data.
  if (planted == Planted::HardLink) std::filesystem::create_hard_link(victim, target);
#ifndef _WIN32
  if (planted == Planted::Fifo) {
    ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
  }
  if (planted == Planted::LinkToFile) std::filesystem::create_symlink(victim, target);
#else
  if (planted == Planted::Fifo || planted == Planted::LinkToFile)
    GTEST_SKIP() << "no FIFOs or file links here";
#endif
  std::unique_ptr<Folder> book = files().OpenFolder(temp / "book");
  ASSERT_NE(book, nullptr);
  // CreateNewFile succeeds only where nothing stands under the name, whatever kind of entry is
  // there.
  EXPECT_EQ(book->CreateNewFile("start.html") != nullptr, planted == Planted::Nothing);

  // A file written under a new name and renamed over start.html replaces whatever stood there,
  // whether file, pipe or link, without writing through it; the victim keeps its text.
  auto part = book->CreateNewFile("part");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->Write("new", 3), 3u);
  part.reset();
  EXPECT_TRUE(book->Rename("part", "start.html"));
  EXPECT_EQ(TempFolder::ReadFile(target), "new");
  EXPECT_EQ(TempFolder::ReadFile(victim), "precious");
}

INSTANTIATE_TEST_SUITE_P(Planted, FolderCreateNewFileTest,
                         ::testing::Values(Planted::Nothing, Planted::File, Planted::Fifo, Planted::HardLink,
                                           Planted::LinkToFile));

TEST(FolderTest, NeverEntersOrFollowsALinkAndRemovesItAsItself) {
  TempFolder temp;
  const std::string victim = temp.WriteFile("outside/precious.txt", "keep me");
  temp.WriteFile("book/sub/a.txt", "x");
  // Calls on a Folder take names relative to the opened folder.
  std::unique_ptr<Folder> book = files().OpenFolder(temp / "book");
  ASSERT_NE(book, nullptr);
  EXPECT_FALSE(book->RemoveFolder("sub")) << "not empty";
  EXPECT_FALSE(book->Rename("sub", "sub")) << "never over a folder";
  std::unique_ptr<Folder> sub = book->OpenFolder("sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(Listed(sub->List(true), "a.txt"));
  EXPECT_TRUE(sub->DeleteFile("a.txt"));
  sub.reset();
  EXPECT_TRUE(book->RemoveFolder("sub"));
  // The test's own new folder reports private until others are given write permission on it below.
  EXPECT_TRUE(book->IsPrivate());
#ifndef _WIN32
  std::filesystem::create_directory_symlink(temp / "outside", temp / "book/link");
  // A link to a folder can be neither opened nor removed as a folder, but DeleteFile removes the
  // link itself and leaves its target alone.
  EXPECT_EQ(book->OpenFolder("link"), nullptr);
  EXPECT_FALSE(book->RemoveFolder("link"));
  EXPECT_TRUE(book->DeleteFile("link"));
  EXPECT_EQ(TempFolder::ReadFile(victim), "keep me");
  std::filesystem::permissions(temp / "book", std::filesystem::perms::others_write,
                               std::filesystem::perm_options::add);
  EXPECT_FALSE(book->IsPrivate()) << "others may write to it";
#endif
}

}  // namespace
}  // namespace tessaro::platform
