/*
 * Tests RunLauncher end to end in real temporary folders. A package built by test::WritePackage is
 * read either from the program file or from a file named by a /Source= switch, unpacked into a
 * book folder under the cache, and then kept or removed according to the keep byte and the kind of
 * main file. Fake places, UI, process and component ports stand in for the desktop, and
 * GuardedFiles wraps the real files port with a write budget, denied folders and a violations list
 * that must stay empty. Further cases check that a shown book's files exist while its window is
 * open, that a damaged package gives a box naming the book and leaves nothing behind, that a
 * session end removes the folder before it is answered, and that a reader ending at once leaves
 * its book with a record for a later sweep.
 */
#include "launcher/run_launcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "launcher/book_folder.h"
#include "launcher/damaged_book.h"
#include "launcher/extract_book.h"
#include "launcher/launcher_window.h"
#include "support/fake_book_ports.h"
#include "support/fake_files.h"
#include "support/fake_places.h"
#include "support/package_writer.h"
#include "support/temp_folder.h"
#include "support/fake_ui.h"

namespace tessaro::launcher {
namespace {

namespace fs = std::filesystem;
using test::PackageLayout;

// The place the package is read from: the program file itself, a file named by a /Source= switch,
// or a /source= switch naming a file that does not exist.
enum class From { ProgramFile, SourceSwitch, MissingSourceFile };
// Damage built into the package: the main file renamed away, an entry whose size field is 0, or
// one whose size field of 1 << 20 runs past the end of the file.
enum class Fault { None, MainFileMissing, InvalidEntry, DataPastTheEnd };

// kept says whether first.txt is still in the book folder after RunLauncher has returned or
// thrown.
struct KeepCase {
  const char* label;
  From from;
  std::uint8_t keepByte;
  const char* mainFile;
  Fault fault;
  bool kept;
};

class KeepRuleTest : public ::testing::TestWithParam<KeepCase> {};

TEST_P(KeepRuleTest, TheBookFolderStaysOnlyWhenTheRulesSaySo) {
  const KeepCase& c = GetParam();
  test::TempFolder tmp;
  const std::string cache = tmp / "cache";
  fs::create_directories(cache);
  // Every place the fake reports is the cache folder, so the book folder is made under it.
  test::FakePlaces places = test::FakePlaces::AllAt(cache);
  test::GuardedFiles files(platform::SystemFiles(), cache);

  PackageLayout layout;
  layout.keepFiles = c.keepByte;
  layout.mainFileName = c.mainFile;
  layout.entries = {{"first.txt", "1", {}}, {c.mainFile, "main", {}}};
  // Renaming the second entry leaves the package without the file that the layout names as main.
  if (c.fault == Fault::MainFileMissing) layout.entries[1].name = "other.htm";
  if (c.fault == Fault::InvalidEntry) layout.entries.push_back({"bad.txt", "", 0});
  if (c.fault == Fault::DataPastTheEnd) layout.entries.push_back({"bad.txt", "", 1 << 20});
  const std::string package = tmp.WriteFile("book.bin", test::WritePackage(layout));

  std::vector<std::string> args{tmp / "Launcher.exe"};
  // By default the package is the program file itself; the switches below can point elsewhere.
  places.programPath = package;
  if (c.from == From::SourceSwitch) {
    // The program file now holds no package, so the book can come only through the switch, whose
    // name here starts with a capital S.
    places.programPath = tmp.WriteFile("Launcher.exe", "no package here");
    args.push_back("/Source=" + package);
  } else if (c.from == From::MissingSourceFile) {
    // The named file does not exist, and the rows show the package is then read from the program
    // file under its keep byte.
    args.push_back("/source=" + (tmp / "missing.bin"));
  }

  // An entry running past the end throws ExtractError out of RunLauncher, while the other faults
  // are handled inside it.
  if (c.fault == Fault::DataPastTheEnd)
    EXPECT_THROW(RunLauncher(args, files, places, platform::MakeSilentProgress), ExtractError);
  else
    RunLauncher(args, files, places, platform::MakeSilentProgress);

  // The last part of the folder name is the book id that the test layout carries.
  const std::string bookFolder = cache + "/Tessaro/SE/0123456789abcdef0123456789abcdef";
  EXPECT_EQ(fs::exists(fs::path(bookFolder) / "first.txt"), c.kept);
  EXPECT_TRUE(files.violations.empty());
}

// From the program file only a keep byte of exactly 1 keeps the folder, and even then not for a
// main file ending in .opf in any letter case or a main file that is missing. From a /Source file
// the folder stays whatever the byte, unless extraction fails. An escaping error removes it only
// for the program file, and a missing source file falls back to the program file and its byte.
INSTANTIATE_TEST_SUITE_P(
    Books, KeepRuleTest,
    ::testing::Values(
        KeepCase{"program file keep byte 1", From::ProgramFile, 1, "start.html", Fault::None, true},
        KeepCase{"program file keep byte 0", From::ProgramFile, 0, "start.html", Fault::None, false},
        KeepCase{"program file keep byte 2", From::ProgramFile, 2, "start.html", Fault::None, false},
        KeepCase{"reader book in capitals", From::ProgramFile, 1, "book.OPF", Fault::None, false},
        KeepCase{"main file missing", From::ProgramFile, 1, "start.html", Fault::MainFileMissing, false},
        KeepCase{"source file whatever the keep byte", From::SourceSwitch, 0, "start.html", Fault::None,
                 true},
        KeepCase{"source file with a reader book", From::SourceSwitch, 0, "book.opf", Fault::None, true},
        KeepCase{"source file main file missing", From::SourceSwitch, 0, "start.html", Fault::MainFileMissing,
                 true},
        KeepCase{"source file extraction fails", From::SourceSwitch, 1, "start.html", Fault::InvalidEntry,
                 false},
        KeepCase{"source file error escapes", From::SourceSwitch, 0, "start.html", Fault::DataPastTheEnd,
                 true},
        KeepCase{"program file error escapes", From::ProgramFile, 1, "start.html", Fault::DataPastTheEnd,
                 false},
        KeepCase{"missing source file reads the program", From::MissingSourceFile, 0, "start.html",
                 Fault::None, false},
        KeepCase{"missing source file keep byte 1", From::MissingSourceFile, 1, "start.html", Fault::None,
                 true}),
    [](const auto& info) {
      // Labels are turned into valid test names in the same way as in the reader tests.
      std::string s = info.param.label;
      for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

// A program file whose content holds no package ends the run without even creating the cache
// folder.
TEST(RunLauncherTest, AProgramFileWithoutAPackageEndsQuietly) {
  test::TempFolder tmp;
  test::FakePlaces places = test::FakePlaces::AllAt(tmp / "cache");
  places.programPath = tmp.WriteFile("Launcher.exe", "MZ only a program");
  RunLauncher({places.programPath}, platform::SystemFiles(), places, platform::MakeSilentProgress);
  EXPECT_FALSE(fs::exists(tmp / "cache"));
}

// The book is shown while its files are there; they go only after the window has been destroyed.
struct ShownCase {
  const char* label;
  const char* mainFile;
  std::uint8_t keepByte;
  // windowShown says whether the book is shown in the launcher's own window; when it is false, the
  // book is handed to a reader process.
  bool windowShown;
  bool kept;
};

class ShownBookTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownBookTest, TheWindowShowsTheUnpackedBookBeforeItsFolderGoes) {
  const ShownCase& c = GetParam();
  test::TempFolder tmp;
  const std::string cache = tmp / "cache";
  fs::create_directories(cache);
  test::FakePlaces places = test::FakePlaces::AllAt(cache);
  test::FakeUi ui;
  test::BookProcesses processes;
  test::BookComponents components;
  // A player file and a reader path in the environment give the launcher what it needs either to
  // show the book or to hand it to a reader.
  components.playerFile = tmp.WriteFile("Flash.ocx", "MZ");
  processes.environment["TESSARO_READER"] = tmp.WriteFile("reader", "#!");
  // Read for longer than a program that hands the book on to another instance would run.
  processes.pollsWhileRunning = kHandOffChecks + 2;
  const BookServices services{ui, platform::SystemFiles(), places, processes, components};

  PackageLayout layout;
  layout.keepFiles = c.keepByte;
  layout.mainFileName = c.mainFile;
  // The main file names the movie and the folio through urlOfMain and urlOfFolio, and its <title>
  // text is expected to become the window caption.
  layout.entries = {
      {c.mainFile,
       "<title>Tides</title>\nvar urlOfMain = \"m/main.swf\";\nvar urlOfFolio = \"folio.xml\";\n",
       {}},
      {"m/main.swf", "FWS", {}},
      {"m/folio.xml", "<folio/>", {}}};
  places.programPath = tmp.WriteFile("book.bin", test::WritePackage(layout));
  const std::string mainFile = cache + "/Tessaro/SE/0123456789abcdef0123456789abcdef/" + c.mainFile;

  bool presentWhileOpen = false;
  std::u16string caption;
  int windowsAlive = 0;
  // prepareWindow runs for each window the launcher makes, and whileShown runs while that window
  // is up: it notes whether the main file is present, copies the caption, then closes the window
  // so that RunLauncher can go on.
  ui.prepareWindow = [&](test::FakeWindow& w) {
    ++windowsAlive;
    w.whileShown = [&](test::FakeWindow& shown) {
      presentWhileOpen = fs::exists(mainFile);
      caption = shown.caption;
      shown.Close();
    };
  };
  RunLauncher({places.programPath}, services, platform::MakeSilentProgress);

  // Exactly one window is prepared even for a reader book, although whileShown runs only for a
  // book that is shown.
  EXPECT_EQ(windowsAlive, 1);
  EXPECT_EQ(ui.window, nullptr);  // destroyed again
  // For a reader book the show step never runs, so presentWhileOpen stays false.
  EXPECT_EQ(presentWhileOpen, c.windowShown);
  EXPECT_EQ(caption, c.windowShown ? u"Tides" : u"");
  EXPECT_EQ(processes.started.size(), c.windowShown ? 0u : 1u);  // the reader, waited for
  // The keep rules are applied only after the window has gone or the reader has been waited for.
  EXPECT_EQ(fs::exists(mainFile), c.kept);
}

// A start page is kept only with keep byte 1; a .opf book goes to the reader and is removed even
// with that byte.
INSTANTIATE_TEST_SUITE_P(Books, ShownBookTest,
                         ::testing::Values(ShownCase{"start_page_discarded", "start.html", 0, true, false},
                                           ShownCase{"start_page_kept", "start.html", 1, true, true},
                                           ShownCase{"reader_book_discarded_even_with_keep_byte", "book.opf",
                                                     1, false, false}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace tessaro::launcher

namespace tessaro::launcher {
namespace {

// A book whose package is there but can't be unpacked whole says so, naming the book file, and
// leaves nothing of itself behind; one with no package, or one the user aborted, ends quietly.
struct DamageCase {
  const char* label;
  // damage edits the otherwise whole layout before it is written out.
  std::function<void(PackageLayout&)> damage;
  std::int64_t writeBudget;    // bytes the disk takes; -1: no limit
  const char* message;         // "" for none
  bool readOnlyCache = false;  // no candidate root takes a folder
};

class DamagedBookTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedBookTest, TheBoxNamesTheBookAndTheFolderGoes) {
  const DamageCase& c = GetParam();
  test::TempFolder tmp;
  const std::string cache = tmp / "cache";
  fs::create_directories(cache);
  test::FakePlaces places = test::FakePlaces::AllAt(cache);
  test::GuardedFiles files(platform::SystemFiles(), cache);
  files.writeBudget = c.writeBudget;
  // Denying the cache folder leaves no root in which the book folder can be made.
  if (c.readOnlyCache) files.deniedFolders = {cache};
  test::FakeUi ui;
  test::BookProcesses processes;
  test::BookComponents components;
  const BookServices services{ui, files, places, processes, components};

  PackageLayout layout;
  layout.keepFiles = 1;  // kept when whole: what goes is the damage's doing
  layout.entries = {{"first.txt", "1", {}}, {"start.html", "main", {}}};
  c.damage(layout);
  places.programPath = tmp.WriteFile("Book.exe", test::WritePackage(layout));

  // RunLauncher may throw ExtractError after it has shown its box, and the checks below must run
  // either way.
  try {
    RunLauncher({places.programPath}, services, platform::MakeSilentProgress);
  } catch (const ExtractError&) {
    // escapes to the program body, after the box
  }
  // The expected box is the case's message formatted with the program path, so it names the book
  // file; an empty message means there must be no box at all.
  const std::vector<std::string> expected =
      *c.message ? std::vector<std::string>{FormatMessage(c.message, places.programPath)}
                 : std::vector<std::string>{};
  EXPECT_EQ(ui.messages, expected);
  // Even first.txt, which comes before the damage in the package, must be gone.
  EXPECT_FALSE(fs::exists(cache + "/Tessaro/SE/0123456789abcdef0123456789abcdef/first.txt"));
  EXPECT_TRUE(files.violations.empty());
}

// Truncation and a name offset past the end share one message, and a wrong table count and an
// empty entry share another. A parent-folder entry name or a book id of ".." gets the unsafe-name
// message, and a write budget of 0 or a denied cache gets the cannot-write message. A changed
// header size field makes the file read as having no package at all, so no box appears.
INSTANTIATE_TEST_SUITE_P(
    Books, DamagedBookTest,
    ::testing::Values(
        DamageCase{"truncated_entry",
                   [](PackageLayout& l) {
                     l.entries.push_back({"late.txt", "", 1 << 20});
                   },
                   -1, kBookTruncatedMessage},
        DamageCase{"entry_name_past_the_end",
                   [](PackageLayout& l) {
                     l.entries.push_back({"late.txt", "x", {}, 1u << 30});
                   },
                   -1, kBookTruncatedMessage},
        DamageCase{"table_count_differs", [](PackageLayout& l) { l.tableFileCount = 5; }, -1,
                   kBookTableMessage},
        DamageCase{"entry_without_data",
                   [](PackageLayout& l) {
                     l.entries.push_back({"empty.txt", "", 0});
                   },
                   -1, kBookTableMessage},
        DamageCase{"unsafe_name",
                   [](PackageLayout& l) {
                     l.entries.push_back({"../escape.txt", "x", {}});
                   },
                   -1, kBookUnsafeNameMessage},
        DamageCase{"unsafe_book_id", [](PackageLayout& l) { l.bookId = ".."; }, -1, kBookUnsafeNameMessage},
        DamageCase{"full_disk", [](PackageLayout&) {}, 0, kBookCannotWriteMessage},
        DamageCase{"read_only_cache_without_another_candidate", [](PackageLayout&) {}, -1,
                   kBookCannotWriteMessage, true},
        DamageCase{"no_package_at_all", [](PackageLayout& l) { l.headerSizeField = 7; }, -1, ""}),
    [](const auto& info) { return std::string(info.param.label); });

// Logout, kill or Ctrl+C while the book is open: the window closes as on a close, and the folder
// is gone before the end is answered; the same while the launcher waits for a reader program.
struct EndCase {
  const char* label;
  const char* mainFile;
};

class SessionEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(SessionEndTest, TheBookIsRemovedBeforeTheEndIsAnswered) {
  test::TempFolder tmp;
  const std::string cache = tmp / "cache";
  fs::create_directories(cache);
  test::FakePlaces places = test::FakePlaces::AllAt(cache);
  test::FakeUi ui;
  test::BookProcesses processes;
  test::BookComponents components;
  components.playerFile = tmp.WriteFile("Flash.ocx", "MZ");
  processes.environment["TESSARO_READER"] = tmp.WriteFile("reader", "#!");
  // 1000 polls keep the fake reader running well past the third wait, so only the session end
  // stops it.
  processes.pollsWhileRunning = 1000;
  const BookServices services{ui, platform::SystemFiles(), places, processes, components};
  PackageLayout layout;
  layout.mainFileName = GetParam().mainFile;
  layout.entries = {{GetParam().mainFile, "var urlOfMain = \"a.swf\";\nvar urlOfFolio = \"b.xml\";\n", {}},
                    {"a.swf", "FWS", {}},
                    {"b.xml", "<folio/>", {}}};
  places.programPath = tmp.WriteFile("book.bin", test::WritePackage(layout));
  const std::string folder = cache + "/Tessaro/SE/0123456789abcdef0123456789abcdef";

  // goneWhenAnswered is read right after EndSession returns, so the folder must already be removed
  // by that moment.
  bool goneWhenAnswered = false;
  const auto endSession = [&](test::FakeWindow& w) {
    w.EndSession();
    goneWhenAnswered = !fs::exists(folder);
  };
  // A .opf main file goes to the reader, so the end comes during the wait for it; any other main
  // file is shown in the window.
  if (std::string(GetParam().mainFile).ends_with(".opf")) {
    // The reader reads on; the session ends at the third look at it.
    ui.onWait = [&](int wait) {
      if (wait == 3) endSession(*ui.window);
    };
  } else {
    ui.prepareWindow = [&](test::FakeWindow& w) {
      w.whileShown = [&](test::FakeWindow& shown) {
        // The shown window must be set to close when the session ends.
        EXPECT_TRUE(shown.closesAtSessionEnd);
        endSession(shown);
      };
    };
  }
  RunLauncher({places.programPath}, services, platform::MakeSilentProgress);
  // A session end is no error, so no box may appear.
  EXPECT_EQ(ui.messages, std::vector<std::string>{});
  EXPECT_TRUE(goneWhenAnswered);
  EXPECT_FALSE(fs::exists(folder));
}

INSTANTIATE_TEST_SUITE_P(Books, SessionEndTest,
                         ::testing::Values(EndCase{"shown_book", "start.html"},
                                           EndCase{"reader_book", "book.opf"}),
                         [](const auto& info) { return std::string(info.param.label); });

// A reader that ends at once has handed the book to an instance already running: the files stay,
// with the record a later sweep goes by; one that reads for a while has its book removed.
TEST(RunLauncherTest, AReaderThatEndsAtOnceLeavesTheBookForTheInstanceItHandedItTo) {
  test::TempFolder tmp;
  const std::string cache = tmp / "cache";
  fs::create_directories(cache);
  test::FakePlaces places = test::FakePlaces::AllAt(cache);
  test::FakeUi ui;
  test::BookProcesses processes;
  test::BookComponents components;
  processes.environment["TESSARO_READER"] = tmp.WriteFile("reader", "#!");
  const BookServices services{ui, platform::SystemFiles(), places, processes, components};
  PackageLayout layout;
  layout.mainFileName = "book.opf";
  layout.entries = {{"book.opf", "<package/>", {}}};
  places.programPath = tmp.WriteFile("book.bin", test::WritePackage(layout));
  const std::string folder = cache + "/Tessaro/SE/0123456789abcdef0123456789abcdef";

  // One poll fewer than kHandOffChecks makes the reader look as if it had handed the book to an
  // instance that was already running.
  processes.pollsWhileRunning = kHandOffChecks - 1;
  RunLauncher({places.programPath}, services, platform::MakeSilentProgress);
  ASSERT_TRUE(fs::exists(folder + "/book.opf"));
  std::size_t records = 0;
  // Count the files whose names start with kJournalPrefix; exactly one such record must be left
  // for a later sweep.
  for (const auto& entry : fs::directory_iterator(folder))
    records += entry.path().filename().string().starts_with(kJournalPrefix);
  EXPECT_EQ(records, 1u);
  EXPECT_FALSE(fs::exists(folder + "/" + kBookLockName)) << "no launcher holds it any more";

  // With kHandOffChecks polls the reader counts as having read the book itself, so this launch
  // removes book.opf.
  processes.pollsWhileRunning = kHandOffChecks;
  RunLauncher({places.programPath}, services, platform::MakeSilentProgress);
  EXPECT_TRUE(fs::exists(folder)) << "the earlier launch's record still names the file; a sweep takes it";
  EXPECT_FALSE(fs::exists(folder + "/book.opf"));
}

}  // namespace
}  // namespace tessaro::launcher
