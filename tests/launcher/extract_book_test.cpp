/*
 * Drives TExtractBook over package files built by a test writer and checks what lands in a
 * temporary cache folder. ExtractFixture writes the bytes as book.exe, calls Extract and folds its
 * three endings into Outcome. Meanwhile a guard over the files port collects violations, and
 * ScriptedProgress records the dialog's caption, range, positions, creation, destruction and
 * scripted abort presses in log_. Parameter tables cover malformed layouts, unsafe entry names and
 * book ids, files held by another launcher, and aborts. Single tests cover field widths, large
 * entries, full disks, and links or FIFOs planted in the cache on non-Windows systems.
 */
#include "launcher/extract_book.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/package_format.h"
#include "support/fake_files.h"
#include "support/fake_places.h"
#include "support/fake_progress.h"
#include "support/package_writer.h"
#include "support/temp_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tessaro::launcher {
namespace {

namespace fs = std::filesystem;
using test::PackageEntry;
using test::PackageLayout;
using test::TempFolder;

// The three ways Extract can end: returning true, returning false, or throwing ExtractError. Any
// other exception passes through Unpack and fails the test.
enum class Outcome { Unpacked, Refused, Raised };

// Lets gtest print an Outcome by name when an EXPECT_EQ fails, rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, Outcome o) {
  return out << (o == Outcome::Unpacked ? "Unpacked" : o == Outcome::Refused ? "Refused" : "Raised");
}

// gtest parameter names may only hold letters, digits and underscores, so every other character
// becomes '_'. The cast keeps isalnum defined for bytes above 127. Example: "tail of 7999 bytes"
// becomes tail_of_7999_bytes.
std::string Label(std::string s) {
  for (char& ch : s)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
}

// The baseline package has two entries, the second with a backslash in its name. The tests expect
// that entry to land as pages/p1.swf under the book folder.
PackageLayout TwoPages() {
  PackageLayout layout;
  layout.entries = {{"start.html", "<html>start</html>", {}}, {"pages\\p1.swf", "FWS-movie", {}}};
  return layout;
}

// A package file, a cache folder that every candidate points at, and a guard that refuses and
// records every change outside that cache folder.
class ExtractFixture : public ::testing::Test {
 protected:
  // Members are built in declaration order, so tmp_ exists before cache_ is derived from it, and
  // log_ exists before book_ takes the progress factory over it. Every place points at cache_, and
  // the guard lets changes through only below it.
  ExtractFixture()
      : cache_(tmp_ / "cache"),
        places_(test::FakePlaces::AllAt(cache_)),
        files_(platform::SystemFiles(), cache_),
        book_(files_, places_, test::ScriptedProgress::Factory(log_)) {
    fs::create_directories(cache_);
  }

  // Maps Extract's result: true becomes Unpacked, false becomes Refused, and ExtractError becomes
  // Raised. The package is always written as book.exe in the temporary folder.
  Outcome Unpack(const std::string& bytes) {
    const std::string package = tmp_.WriteFile("book.exe", bytes);
    try {
      return book_.Extract(package) ? Outcome::Unpacked : Outcome::Refused;
    } catch (const ExtractError&) {
      return Outcome::Raised;
    }
  }
  Outcome Unpack(const PackageLayout& layout) { return Unpack(test::WritePackage(layout)); }

  // The book folder is cache/Tessaro/SE/<book id>, using the id PackageLayout carries unless a
  // test sets another. BookPath("") gives the folder itself with a trailing slash.
  std::string BookPath(const std::string& name) const {
    return tmp_ / ("cache/Tessaro/SE/0123456789abcdef0123456789abcdef/" + name);
  }
  std::string Read(const std::string& name) const { return TempFolder::ReadFile(BookPath(name)); }

  TempFolder tmp_;
  std::string cache_;
  test::FakePlaces places_;
  // Besides collecting violations, tests set writeBudget and filesInUse on it to force write and
  // replace failures.
  test::GuardedFiles files_;
  // Filled by the scripted progress dialogs: creation and destruction counts, caption, maximum,
  // positions, and the entry during which an abort is pressed.
  test::ProgressLog log_;
  TExtractBook book_;
};

// One row of the reader table: a gtest name, the package to write and the outcome expected.
struct ReaderCase {
  const char* label;
  PackageLayout layout;
  Outcome outcome;
};

// Starts from TwoPages, so each row differs from the plain package only in what its lambda
// changes.
PackageLayout With(std::function<void(PackageLayout&)> change) {
  PackageLayout layout = TwoPages();
  change(layout);
  return layout;
}

class PackageReaderTest : public ExtractFixture, public ::testing::WithParamInterface<ReaderCase> {};

// No row may cause a change outside the cache. Contents are checked only for rows that unpack.
TEST_P(PackageReaderTest, AcceptsOnlyWellFormedPackages) {
  const ReaderCase& c = GetParam();
  EXPECT_EQ(Unpack(c.layout), c.outcome);
  if (c.outcome == Outcome::Unpacked) {
    EXPECT_EQ(Read("start.html"), "<html>start</html>");
    EXPECT_EQ(Read("pages/p1.swf"), "FWS-movie");
  }
  EXPECT_TRUE(files_.violations.empty());
}

// The rows pin the reader's bounds. The footer is still found behind 7999 trailing bytes but not
// behind 8000. A header size of 1023, a table offset one byte off, or a header or table file count
// that differs from the entries are refused. A wrong per-entry index and missing leading bytes are
// accepted. Offsets and lengths reaching past the end of the file raise, while a zero or negative
// data length is refused.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PackageReaderTest,
    ::testing::Values(
        ReaderCase{"plain", TwoPages(), Outcome::Unpacked},
        ReaderCase{"tail of 7999 bytes", With([](auto& l) { l.tail.assign(7999, 'x'); }), Outcome::Unpacked},
        ReaderCase{"tail of 8000 bytes", With([](auto& l) { l.tail.assign(8000, 'x'); }), Outcome::Refused},
        // The highest end position wins, so the word in front of the last six is not the size.
        ReaderCase{"trailer words repeated past six",
                   With([](auto& l) { l.tail = std::string("\xE5\xE5\x2A\x02", 4); }), Outcome::Refused},
        ReaderCase{"header size 1023", With([](auto& l) { l.headerSizeField = 1023; }), Outcome::Refused},
        ReaderCase{"table offset off by one", With([](auto& l) { l.tableOffset = 25; }), Outcome::Refused},
        ReaderCase{"header count differs", With([](auto& l) { l.headerFileCount = 3; }), Outcome::Refused},
        ReaderCase{"table count differs", With([](auto& l) { l.tableFileCount = 1; }), Outcome::Refused},
        ReaderCase{"wrong entry index", With([](auto& l) { l.garbleIndex = true; }), Outcome::Unpacked},
        ReaderCase{"no leading bytes", With([](auto& l) { l.leading.clear(); }), Outcome::Unpacked},
        ReaderCase{"table offset past the end", With([](auto& l) { l.tableOffset = 0x7FFFFFF0; }),
                   Outcome::Raised},
        ReaderCase{"data length 0", With([](auto& l) { l.entries[1].dataLength = 0; }), Outcome::Refused},
        ReaderCase{"negative data length", With([](auto& l) { l.entries[1].dataLength = -5; }),
                   Outcome::Refused},
        ReaderCase{"data past the end", With([](auto& l) { l.entries[1].dataLength = 1 << 20; }),
                   Outcome::Raised},
        ReaderCase{"name past the end", With([](auto& l) { l.entries[1].nameLength = 0x7FFFFFF0; }),
                   Outcome::Raised}),
    [](const auto& info) { return Label(info.param.label); });

// The first entry is finished before the reader reaches the second. So start.html is already on
// disk when the overlong data length raises, and no partial p1.swf is left.
TEST_F(ExtractFixture, DataThatRunsPastTheEndWritesNothingForThatEntry) {
  PackageLayout layout = TwoPages();
  layout.entries[1].dataLength = 4000;  // more than what follows, index and header included
  EXPECT_EQ(Unpack(layout), Outcome::Raised);
  EXPECT_EQ(Read("start.html"), "<html>start</html>");
  EXPECT_FALSE(fs::exists(BookPath("pages/p1.swf")));
  EXPECT_EQ(log_.destroyed, 1);  // the dialog goes also when an error escapes
}

TEST_F(ExtractFixture, AFileTooShortForAFooterHoldsNoPackage) {
  // The smallest package: the header stands at offset 0 and its table offset points at its own
  // file-count field, which holds 0.
  PackageLayout layout;
  layout.leading.clear();
  layout.tableOffset = package::kFileCountOffset;
  std::string bytes = test::WritePackage(layout).substr(4);  // drop the table's own count
  ASSERT_EQ(bytes.size(), package::kPackageFooterSize);
  // Exactly kPackageFooterSize bytes unpack as an empty book. One byte fewer, or an empty file, is
  // refused rather than raised.
  EXPECT_EQ(Unpack(bytes), Outcome::Unpacked);
  EXPECT_EQ(Unpack(bytes.substr(1)), Outcome::Refused);
  EXPECT_EQ(Unpack(""), Outcome::Refused);
}

// The expectations show that only the first 32 bytes of the id are kept. A 256-byte main file name
// with no room for a terminator is still read whole. A keepFiles value of 1 reads as true, and the
// main file path joins the id folder and that name.
TEST_F(ExtractFixture, FieldsThatFillTheirWholeWidthAreTakenWhole) {
  PackageLayout layout = TwoPages();
  layout.bookId = std::string(32, 'b') + "overflow";
  layout.mainFileName = std::string(252, 'm') + ".htm";
  layout.keepFiles = 1;
  ASSERT_EQ(Unpack(layout), Outcome::Unpacked);
  EXPECT_EQ(book_.BookId(), std::string(32, 'b'));
  EXPECT_EQ(book_.MainFileName().size(), 256u);
  EXPECT_TRUE(book_.FKeepFiles());
  EXPECT_EQ(book_.MainFilePath(),
            tmp_ / ("cache/Tessaro/SE/" + std::string(32, 'b') + "/" + layout.mainFileName));
}

// Both separators work in entry names, and each entry's parent folders are made before it is
// written, two levels deep for p1.png. The main file name is mapped the same way, so MainFilePath
// names a file that exists.
TEST_F(ExtractFixture, SubFoldersAreCreatedOnDemand) {
  PackageLayout layout;
  layout.mainFileName = "pages\\index.htm";
  layout.entries = {{"top.txt", "t", {}},
                    {"pages\\img\\p1.png", "png", {}},
                    {"lang/en/t.js", "js", {}},
                    {"pages\\index.htm", "idx", {}}};
  ASSERT_EQ(Unpack(layout), Outcome::Unpacked);
  EXPECT_EQ(Read("top.txt"), "t");
  EXPECT_EQ(Read("pages/img/p1.png"), "png");
  EXPECT_EQ(Read("lang/en/t.js"), "js");
  EXPECT_EQ(book_.MainFilePath(), BookPath("pages/index.htm"));
  EXPECT_TRUE(files_.FileExists(book_.MainFilePath()));
}

// The earlier start.html is 5000 bytes, longer than the new one. The check therefore also catches
// a file overwritten in place without being cut to length. Files that no entry names stay where
// they are.
TEST_F(ExtractFixture, UnpackingOverAnEarlierFolderReplacesFilesAndKeepsOthers) {
  tmp_.WriteFile("cache/Tessaro/SE/0123456789abcdef0123456789abcdef/start.html", std::string(5000, 'o'));
  tmp_.WriteFile("cache/Tessaro/SE/0123456789abcdef0123456789abcdef/notes.txt", "mine");
  ASSERT_EQ(Unpack(TwoPages()), Outcome::Unpacked);
  EXPECT_EQ(Read("start.html"), "<html>start</html>");
  EXPECT_EQ(Read("notes.txt"), "mine");
}

// The explicit length 15 keeps the NUL and the junk inside the std::string. The extracted name
// stops at the NUL.
TEST_F(ExtractFixture, ANameCutAtItsFirstNul) {
  PackageLayout layout;
  layout.entries = {{std::string("start.html\0junk", 15), "s", {}}};
  ASSERT_EQ(Unpack(layout), Outcome::Unpacked);
  EXPECT_EQ(Read("start.html"), "s");
}

TEST_F(ExtractFixture, ALargeEntryIsCopiedWhole) {
  std::string big(3 * TExtractBook::kCopyBufferSize + 7, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 + i / 4099);
  PackageLayout layout;
  layout.entries = {{"big.bin", big, {}}, {"after.txt", "a", {}}};
  ASSERT_EQ(Unpack(layout), Outcome::Unpacked);
  EXPECT_EQ(Read("big.bin"), big);
  EXPECT_EQ(Read("after.txt"), "a");
}

TEST_F(ExtractFixture, AFullDiskRaises) {
  // Only 10 bytes may be written, fewer than the first entry's 18. A failed write raises rather
  // than returning false.
  files_.writeBudget = 10;
  EXPECT_EQ(Unpack(TwoPages()), Outcome::Raised);
}

// The file cut short goes, and a file of that name from an earlier launch is not spoilt.
TEST_F(ExtractFixture, AFileCutShortByAFullDiskIsRemoved) {
  // With a budget of 5, the write of the 18-byte start.html stops partway. The earlier contents
  // must survive, and the loop below checks that no file starting with .tessaro-part- is left
  // anywhere in the book folder.
  tmp_.WriteFile("cache/Tessaro/SE/0123456789abcdef0123456789abcdef/start.html", "earlier");
  files_.writeBudget = 5;
  EXPECT_EQ(Unpack(TwoPages()), Outcome::Raised);
  EXPECT_EQ(Read("start.html"), "earlier");
  // rfind with position 0 tests only whether the file name starts with the prefix.
  for (const auto& entry : fs::recursive_directory_iterator(BookPath("")))
    EXPECT_EQ(entry.path().filename().string().rfind(".tessaro-part-", 0), std::string::npos) << entry.path();
}

// Another launcher of the book shows start.html, so it can't be replaced: what stands there is
// kept when it is the entry's own bytes, and is otherwise an error that leaves it as it was.
struct FileInUseCase {
  // Row name, the bytes placed at start.html beforehand, and the outcome expected.
  const char* label;
  std::string there;
  Outcome outcome;
};
class FileInUseTest : public ExtractFixture, public ::testing::WithParamInterface<FileInUseCase> {};

// filesInUse makes replacing start.html fail; then only a byte-for-byte match counts as written.
// Every row must leave those bytes unchanged and no part file behind.
TEST_P(FileInUseTest, IsKeptOnlyWhenItHoldsTheEntry) {
  tmp_.WriteFile("cache/Tessaro/SE/0123456789abcdef0123456789abcdef/start.html", GetParam().there);
  files_.filesInUse = {BookPath("start.html")};
  EXPECT_EQ(Unpack(TwoPages()), GetParam().outcome);
  EXPECT_EQ(Read("start.html"), GetParam().there);
  for (const auto& entry : fs::recursive_directory_iterator(BookPath("")))
    EXPECT_EQ(entry.path().filename().string().rfind(".tessaro-part-", 0), std::string::npos) << entry.path();
}

// The rows differ from the entry by one changed byte, one missing byte, one extra byte, and all of
// it. This shows the comparison checks length as well as content.
INSTANTIATE_TEST_SUITE_P(
    Contents, FileInUseTest,
    ::testing::Values(FileInUseCase{"the same bytes", "<html>start</html>", Outcome::Unpacked},
                      FileInUseCase{"one byte differs", "<html>start</htmL>", Outcome::Raised},
                      FileInUseCase{"a prefix", "<html>start</html", Outcome::Raised},
                      FileInUseCase{"longer", "<html>start</html>\n", Outcome::Raised},
                      FileInUseCase{"empty", "", Outcome::Raised}),
    [](const auto& info) { return Label(info.param.label); });

// With no entries, the book folder and the dialog are still created and the dialog is closed, with
// no position ever set.
TEST_F(ExtractFixture, ZeroEntriesGiveAnEmptyBookFolder) {
  PackageLayout layout;
  ASSERT_EQ(Unpack(layout), Outcome::Unpacked);
  EXPECT_TRUE(fs::is_directory(BookPath("")));
  EXPECT_EQ(log_.created, 1);
  EXPECT_EQ(log_.destroyed, 1);
  EXPECT_TRUE(log_.positions.empty());
}

// The maximum is the entry count, and the position reaches n once the n-th entry is done.
TEST_F(ExtractFixture, TheDialogFollowsTheEntries) {
  ASSERT_EQ(Unpack(TwoPages()), Outcome::Unpacked);
  EXPECT_EQ(log_.caption, u"Extracting Files...");
  EXPECT_EQ(log_.maximum, 2u);
  EXPECT_EQ(log_.positions, (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(log_.destroyed, 1);
}

// The counts are compared before any folder or dialog exists, so this refusal leaves no folder, no
// dialog and no recorded book folder.
TEST_F(ExtractFixture, ACountMismatchCreatesNothing) {
  PackageLayout layout = TwoPages();
  layout.headerFileCount = 7;
  ASSERT_EQ(Unpack(layout), Outcome::Refused);
  EXPECT_FALSE(fs::exists(tmp_ / "cache/Tessaro"));
  EXPECT_EQ(log_.created, 0);
  EXPECT_EQ(book_.BookFolder(), "");
}

// The entry during which the dialog reports an abort, the result Extract should return, and how
// many entries from the first should exist afterwards.
struct AbortCase {
  const char* label;
  std::uint32_t abortDuringEntry;
  bool result;
  std::uint32_t written;
};

class AbortTest : public ExtractFixture, public ::testing::WithParamInterface<AbortCase> {};

// The entry in hand when abort is pressed is still written whole, and nothing after it is. An
// abort during the last entry skips nothing, so Extract still returns true.
TEST_P(AbortTest, FinishesTheEntryInHandAndWritesNoMore) {
  const AbortCase& c = GetParam();
  PackageLayout layout;
  for (int i = 1; i <= 5; ++i) layout.entries.push_back({"f" + std::to_string(i) + ".txt", "x", {}});
  log_.abortDuringEntry = c.abortDuringEntry;
  EXPECT_EQ(Unpack(layout), c.result ? Outcome::Unpacked : Outcome::Refused);
  for (std::uint32_t i = 1; i <= 5; ++i)
    EXPECT_EQ(fs::exists(BookPath("f" + std::to_string(i) + ".txt")), i <= c.written) << i;
  EXPECT_EQ(log_.destroyed, 1);
}

INSTANTIATE_TEST_SUITE_P(Presses, AbortTest,
                         ::testing::Values(AbortCase{"during entry 2", 2, false, 2},
                                           AbortCase{"during the first entry", 1, false, 1},
                                           AbortCase{"during the last entry", 5, true, 5}),
                         [](const auto& info) { return Label(info.param.label); });

// Entry names that would leave the book folder: the entry before is written, the bad one and
// everything after are not, and nothing lands outside.
class UnsafeEntryNameTest : public ExtractFixture, public ::testing::WithParamInterface<const char*> {};

// The final loop searches every path under the temporary folder for "evil". A file written
// anywhere, inside or outside the cache, is caught.
TEST_P(UnsafeEntryNameTest, IsRefusedBeforeAnythingIsWritten) {
  PackageLayout layout;
  layout.entries = {{"first.txt", "1", {}}, {GetParam(), "evil", {}}, {"third.txt", "3", {}}};
  EXPECT_EQ(Unpack(layout), Outcome::Refused);
  EXPECT_EQ(Read("first.txt"), "1");
  EXPECT_FALSE(fs::exists(BookPath("third.txt")));
  EXPECT_TRUE(files_.violations.empty());
  for (const auto& e : fs::recursive_directory_iterator(tmp_.Path()))
    EXPECT_EQ(e.path().string().find("evil"), std::string::npos) << e.path();
}

// The names cover parent steps with either separator, rooted, drive-relative and UNC paths, and
// dots followed by a blank, which Windows trims from a path part. They also cover an NTFS stream
// suffix and an empty name. Rows are named by index because Label would map some rows, such as
// ..\evil.txt and ../evil.txt, to the same name.
INSTANTIATE_TEST_SUITE_P(Names, UnsafeEntryNameTest,
                         ::testing::Values("..\\evil.txt", "../evil.txt", "a\\..\\..\\evil.txt",
                                           "a/../../../evil.txt", "\\evil.txt", "/tmp/evil.txt",
                                           "C:\\evil.txt", "C:evil.txt", "\\\\server\\share\\evil.txt",
                                           "//server/share/evil.txt", "sub\\.. \\evil.txt", "evil.txt:stream",
                                           ""),
                         [](const auto& info) { return "name" + std::to_string(info.index); });

class UnsafeBookIdTest : public ExtractFixture, public ::testing::WithParamInterface<const char*> {};

// The book id becomes a folder name. An unsafe id is refused before cache/Tessaro exists, and no
// main file path is formed.
TEST_P(UnsafeBookIdTest, IsRefusedBeforeAnyFolderIsCreated) {
  PackageLayout layout = TwoPages();
  layout.bookId = GetParam();
  EXPECT_EQ(Unpack(layout), Outcome::Refused);
  EXPECT_FALSE(fs::exists(tmp_ / "cache/Tessaro"));
  EXPECT_TRUE(files_.violations.empty());
  EXPECT_EQ(book_.MainFilePath(), "");
}

INSTANTIATE_TEST_SUITE_P(Ids, UnsafeBookIdTest,
                         ::testing::Values("", "..", ".", "a\\b", "a/b", "..\\..\\x", "C:", "/abs"),
                         [](const auto& info) { return "id" + std::to_string(info.index); });

// In Windows style, device names are refused in any letter case, even with an extension, inside a
// subfolder or with a trailing blank. POSIX style accepts all of them. Names that only start like
// a device, such as com10 or nul_page.htm, pass. Book ids get the same device check.
TEST(BookNamesTest, DeviceNamesAreRefusedInWindowsStyleOnly) {
  std::vector<std::string> parts;
  for (const char* name : {"CON", "nul.txt", "pages\\com1.swf", "Aux ", "LPT9.x"}) {
    EXPECT_FALSE(SplitBookEntryName(PathStyle::Windows, name, parts)) << name;
    EXPECT_TRUE(SplitBookEntryName(PathStyle::Posix, name, parts)) << name;
  }
  for (const char* name : {"console.txt", "com10", "nul_page.htm", "lpt.js"})
    EXPECT_TRUE(SplitBookEntryName(PathStyle::Windows, name, parts)) << name;
  EXPECT_FALSE(IsSafeBookId(PathStyle::Windows, "prn"));
  EXPECT_TRUE(IsSafeBookId(PathStyle::Windows, "0123456789abcdef0123456789abcdef"));
}

// An unsafe main file name does not stop extraction; it only leaves MainFilePath empty.
TEST_F(ExtractFixture, AnUnsafeMainFileNameGivesNoPath) {
  PackageLayout layout = TwoPages();
  layout.mainFileName = "..\\..\\book.exe";
  ASSERT_EQ(Unpack(layout), Outcome::Unpacked);
  EXPECT_EQ(book_.MainFilePath(), "");
}

// One character over kMaxEntryNameLength is refused, not raised.
TEST_F(ExtractFixture, ANameLongerThanAnyPathIsRefused) {
  PackageLayout layout;
  layout.entries = {{std::string(TExtractBook::kMaxEntryNameLength + 1, 'n'), "x", {}}};
  EXPECT_EQ(Unpack(layout), Outcome::Refused);
}

// The name fits before the end of the file, but its data-length field doesn't: the entry runs past
// the end, which raises even though the name is also too long to accept.
TEST_F(ExtractFixture, ALongNameWhoseEntryRunsPastTheEndRaises) {
  PackageLayout layout;
  layout.entries = {{std::string(TExtractBook::kMaxEntryNameLength + 100, 'n'), "x", {}}};
  // The name length is chosen so that frameAt + 4 + nameLength is the file size minus 2. The name
  // then ends inside the file, and only 2 bytes follow it, too few for the data-length field.
  const std::size_t frameAt = layout.leading.size() + 4;
  layout.entries[0].nameLength =
      static_cast<std::uint32_t>(test::WritePackage(layout).size() - frameAt - 4 - 2);
  EXPECT_EQ(Unpack(layout), Outcome::Raised);
}

TEST_F(ExtractFixture, AMissingPackageFileRaises) {
  // A package that can't be opened raises instead of being refused.
  EXPECT_THROW(book_.Extract(tmp_ / "no-such.exe"), ExtractError);
}

#ifndef _WIN32
class PlantedLinkTest : public ExtractFixture, public ::testing::WithParamInterface<const char*> {};

// Someone who can write to the cache plants a link where the book's files go.
TEST_P(PlantedLinkTest, IsNeverFollowed) {
  // Three places are tried: the target file itself, its parent folder pages, and the book folder.
  // For the book folder, the trailing slash is stripped from BookPath("") and the folder just made
  // is removed so the link can take its place.
  const std::string outside = tmp_.WriteFile("outside/start.html", "precious");
  fs::create_directories(BookPath(""));
  const std::string where = GetParam();
  const std::string link =
      where == "book folder" ? BookPath("").substr(0, BookPath("").size() - 1) : BookPath(where);
  if (where == "start.html") {
    fs::create_symlink(outside, link);
  } else {
    if (where == "book folder") fs::remove(link);
    fs::create_directory_symlink(tmp_ / "outside", link);
  }
  PackageLayout layout;
  layout.entries = {{where == "pages" ? "pages\\start.html" : "start.html", "evil", {}}};
  EXPECT_EQ(Unpack(layout), Outcome::Refused);
  EXPECT_EQ(TempFolder::ReadFile(outside), "precious");
  // Discarding the book folder must not follow the link either, so the outside file is checked
  // again afterwards.
  book_.DiscardBookFolder();
  EXPECT_EQ(TempFolder::ReadFile(outside), "precious");
}

// A hard link to someone's file or a FIFO planted at a target is replaced, never written through
// or opened (a FIFO would block the extraction for good).
class PlantedEntryTest : public ExtractFixture, public ::testing::WithParamInterface<const char*> {};

// A hard link shares the victim's contents, so writing in place would change it, and opening a
// FIFO would block. The successful unpack with the victim intact shows the target is replaced
// rather than opened.
TEST_P(PlantedEntryTest, IsReplacedAndNeverWrittenThrough) {
  const std::string victim = tmp_.WriteFile("cache/victim.txt", "precious");
  fs::create_directories(BookPath(""));
  if (std::string(GetParam()) == "hard link") {
    fs::create_hard_link(victim, BookPath("start.html"));
  } else {
    ASSERT_EQ(::mkfifo(BookPath("start.html").c_str(), 0644), 0);
  }
  ASSERT_EQ(Unpack(TwoPages()), Outcome::Unpacked);
  EXPECT_EQ(Read("start.html"), "<html>start</html>");
  EXPECT_EQ(TempFolder::ReadFile(victim), "precious");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlantedEntryTest, ::testing::Values("hard link", "FIFO"),
                         [](const auto& info) { return Label(info.param); });

// Above the book folder: a link for Tessaro or SE would carry the book elsewhere.
TEST_F(ExtractFixture, ALinkAboveTheBookFolderIsNeverFollowed) {
  // Here SE, above the book folder, is the link. Refusal and error are both accepted, as long as
  // nothing lands in elsewhere.
  fs::create_directories(tmp_ / "elsewhere");
  fs::create_directories(tmp_ / "cache/Tessaro");
  fs::create_directory_symlink(tmp_ / "elsewhere", tmp_ / "cache/Tessaro/SE");
  EXPECT_NE(Unpack(TwoPages()), Outcome::Unpacked);
  EXPECT_TRUE(fs::is_empty(tmp_ / "elsewhere"));
}

INSTANTIATE_TEST_SUITE_P(Places, PlantedLinkTest, ::testing::Values("start.html", "pages", "book folder"),
                         [](const auto& info) { return Label(info.param); });
#else
// On Windows the link tests are not built; this placeholder reports them as skipped.
TEST(PlantedLinkTest, IsNeverFollowed) { GTEST_SKIP() << "symbolic links are a Linux concern here"; }
#endif

}  // namespace
}  // namespace tessaro::launcher
