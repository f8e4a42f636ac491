/*
 * Drives the bookpack command line end to end through RunBookpack, with real files in a temporary
 * folder and the console captured in string streams. Bookpack collects the exit code and both
 * streams. PackSmallBook builds the three-entry package that the verify, list and extract tests
 * then read or damage in place. Parameterised suites cover usage errors, where each wrong command
 * line must give exactly one stderr line, and --stub layouts, where the launcher copied into the
 * book depends on where this bookpack lies. One test hands a created package to the launcher's own
 * extraction to show both sides agree on the layout.
 */
#include "tools/bookpack/commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "launcher/extract_book.h"
#include "platform/files.h"
#include "support/fake_places.h"
#include "book_fixture.h"

namespace tessaro::bookpack {
namespace {

namespace fs = std::filesystem;
using tessaro::test::TempFolder;
using test::WriteSmallBook;

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

// The last argument is where this bookpack lies, which --stub searches from; none of these runs
// pass --stub, so it stays empty. The terminal flag decides whether extract draws progress on
// stderr.
Outcome Bookpack(std::vector<std::string> args, bool terminal = false) {
  std::ostringstream out, err;
  const int code = RunBookpack(args, platform::SystemFiles(), Console{out, err, terminal}, "");
  return {code, out.str(), err.str()};
}

// The separator the launcher joins the book folder and its files with.
std::string NativeSeparator() { return std::string(1, Separator(platform::SystemFiles().Style())); }

// Makes temp/book.pack from the small book and returns its path.
std::string PackSmallBook(const TempFolder& temp, std::vector<std::string> extra = {}) {
  WriteSmallBook(temp);
  std::vector<std::string> args = {"create", temp / "book", "--main", "start.html", "-o", temp / "book.pack"};
  args.insert(args.end(), extra.begin(), extra.end());
  const Outcome run = Bookpack(args);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the enclosing function
  // and so only compile in functions returning void; a failed create still shows its stderr.
  EXPECT_EQ(run.code, 0) << run.err;
  return temp / "book.pack";
}

// Help given as a flag, as a flag after a command, or as a command must print the same usage text
// to stdout, with kExitOk and nothing on stderr.
TEST(CommandsTest, HelpSucceedsAnywhereOnTheLine) {
  for (const auto& args : {std::vector<std::string>{"--help"}, {"create", "-h"}, {"help"}}) {
    const Outcome run = Bookpack(args);
    EXPECT_EQ(run.code, kExitOk);
    EXPECT_EQ(run.out, UsageText());
    EXPECT_EQ(run.err, "");
  }
}

struct UsageCase {
  const char* label;
  std::vector<std::string> args;
  const char* message;
};
// gtest prints a parameter through PrintTo in failure messages, so a failing case shows its label
// rather than the raw argument vector.
void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.label; }

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageTest, ExitsWithUsageCodeAndOneLine) {
  const Outcome run = Bookpack(GetParam().args);
  EXPECT_EQ(run.code, kExitUsage);
  EXPECT_EQ(run.out, "");
  // Every usage error is one stderr line made of the prefix, the message and a help hint; for
  // {"pack", "x"} that is "bookpack: unknown command pack (see bookpack --help)\n".
  EXPECT_EQ(run.err, std::string("bookpack: ") + GetParam().message + " (see bookpack --help)\n");
}

// "--id a" followed by "--id=b" counts as one option given twice, so both spellings are the same
// option; --keep takes no value, so "--keep=yes" is refused as an unknown option.
INSTANTIATE_TEST_SUITE_P(
    Commands, UsageTest,
    ::testing::Values(
        UsageCase{"no command", {}, "no command"},
        UsageCase{"unknown command", {"pack", "x"}, "unknown command pack"},
        UsageCase{"create without main",
                  {"create", "dir", "-o", "out"},
                  "create: --main REL is required (the book's start file, relative to DIR)"},
        UsageCase{
            "create without output", {"create", "dir", "--main", "a.html"}, "create: -o OUT is required"},
        UsageCase{"create with two folders",
                  {"create", "a", "b", "--main", "x", "-o", "o"},
                  "create: expects one book folder: create DIR --main REL -o OUT"},
        UsageCase{"option without value", {"create", "dir", "--main"}, "create: --main needs a value"},
        UsageCase{"option given twice", {"create", "d", "--id", "a", "--id=b"}, "create: --id given twice"},
        UsageCase{"unknown option", {"list", "--all", "f"}, "list: unknown option --all"},
        UsageCase{"flag with a value", {"create", "d", "--keep=yes"}, "create: unknown option --keep=yes"},
        UsageCase{"extract without folder",
                  {"extract", "f"},
                  "extract: expects a package file and a folder: extract FILE DIR"}));

TEST(CommandsTest, CreateReportsAndListShowsTheBook) {
  TempFolder temp;
  WriteSmallBook(temp);
  // "--main=start.html" checks the joined spelling of an option and its value; --keep and the
  // given id must both reach the report.
  const Outcome created = Bookpack({"create", temp / "book", "--main=start.html", "--keep", "--id",
                                    "00112233445566778899aabbccddeeff", "-o", temp / "book.pack"});
  ASSERT_EQ(created.code, kExitOk) << created.err;
  // The report's byte count is the package's size on disk, so the expected line is built from
  // fs::file_size rather than a fixed number.
  EXPECT_EQ(created.out,
            temp / "book.pack" + ": 3 entries, " + std::to_string(fs::file_size(temp / "book.pack")) +
                " bytes, book id 00112233445566778899aabbccddeeff, main file start.html, files kept\n");

  const Outcome listed = Bookpack({"list", temp / "book.pack"});
  EXPECT_EQ(listed.code, kExitOk);
  // list prints entries in byte order of their backslash names, each size right-aligned in twelve
  // columns: dot.png holds 6 bytes, "<p>one</p>" 10 and the start page's markup 33.
  EXPECT_EQ(listed.out,
            "book id: 00112233445566778899aabbccddeeff\n"
            "main file: start.html\n"
            "keep files: yes\n"
            "entries: 3\n"
            "           6  pages\\img\\dot.png\n"
            "          10  pages\\p1.html\n"
            "          33  start.html\n");
}

TEST(CommandsTest, BadBookIsOneLineNamingTheFile) {
  TempFolder temp;
  WriteSmallBook(temp);
  // The empty file is the only bad one, so the single error line must name its full path.
  temp.WriteFile("book/empty.txt", "");
  const Outcome run = Bookpack({"create", temp / "book", "--main", "start.html", "-o", temp / "book.pack"});
  EXPECT_EQ(run.code, kExitFailure);
  EXPECT_EQ(run.err,
            "bookpack: " + (temp / "book/empty.txt") +
                ": empty file; the launcher refuses entries of 0 bytes, so the book would not open\n");
}

TEST(CommandsTest, VerifyPassesASoundPackageAndFailsADamagedOne) {
  TempFolder temp;
  const std::string pack = PackSmallBook(temp);
  const Outcome sound = Bookpack({"verify", pack});
  EXPECT_EQ(sound.code, kExitOk);
  EXPECT_EQ(sound.out.rfind(pack + ": OK, 3 entries, book id ", 0), 0u) << sound.out;

  std::string bytes = TempFolder::ReadFile(pack);
  // Index 3 of "<p>one</p>" is the 'o'. The change keeps every length, so the table still parses
  // and only the entry's digest can catch it.
  const std::size_t at = bytes.find("<p>one</p>");
  bytes[at + 3] = 'O';
  // The temporary ofstream writes the damaged bytes over the package and closes at the end of the
  // statement, before verify opens the file.
  std::ofstream(pack, std::ios::binary | std::ios::trunc) << bytes;
  const Outcome damaged = Bookpack({"verify", pack});
  EXPECT_EQ(damaged.code, kExitFailure);
  EXPECT_EQ(damaged.out, "");
  // The failure goes to stderr only and names the damaged entry by its package name and offset.
  EXPECT_NE(damaged.err.find("bookpack: " + pack + ": entry \"pages\\p1.html\" at offset "),
            std::string::npos)
      << damaged.err;

  // A package that does not exist is reported as a read-open failure, here through list.
  const Outcome missing = Bookpack({"list", temp / "none.pack"});
  EXPECT_EQ(missing.code, kExitFailure);
  EXPECT_EQ(missing.err, "bookpack: " + (temp / "none.pack") + ": can't open for reading\n");
}

// The launcher's own extraction unpacks what create wrote.
TEST(CommandsTest, LauncherExtractionUnpacksTheCreatedBook) {
  TempFolder temp;
  const std::string pack = PackSmallBook(temp, {"--keep"});
  tessaro::test::FakePlaces places = tessaro::test::FakePlaces::AllAt(temp / "cache");
  fs::create_directories(temp / "cache");
  // The launcher's extractor reads the package through the same SystemFiles as bookpack, so a pass
  // means writer and launcher agree on the layout.
  launcher::TExtractBook book(platform::SystemFiles(), places, platform::MakeSilentProgress);
  ASSERT_TRUE(book.Extract(pack));
  // The --keep given at pack time must come back as the launcher's keep-files flag.
  EXPECT_TRUE(book.FKeepFiles());
  // Each extracted file must match its source byte for byte, the PNG bytes with their NUL
  // included.
  for (const char* name : {"start.html", "pages/p1.html", "pages/img/dot.png"})
    EXPECT_EQ(TempFolder::ReadFile(book.BookFolder() + "/" + name),
              TempFolder::ReadFile(temp / (std::string("book/") + name)))
        << name;
  // The launcher joins the book folder and main file with the platform separator, although entry
  // names store backslashes.
  EXPECT_EQ(book.MainFilePath(), book.BookFolder() + NativeSeparator() + "start.html");
}

TEST(CommandsTest, ExtractUnpacksBelowTheFolderAndDrawsProgressOnlyOnATerminal) {
  TempFolder temp;
  const std::string pack = PackSmallBook(temp, {"--id", "0123456789abcdef0123456789abcdef"});
  // extract puts the book below DIR at Tessaro/SE/<book id>, so a fixed --id makes the folder
  // known in advance.
  const std::string folder = temp / "out/Tessaro/SE/0123456789abcdef0123456789abcdef";

  const Outcome onTerminal = Bookpack({"extract", pack, temp / "out"}, true);
  ASSERT_EQ(onTerminal.code, kExitOk) << onTerminal.err;
  // On a terminal each entry draws an "[n/3]" counter over the last one with a carriage return,
  // and a newline ends the progress.
  EXPECT_EQ(onTerminal.err, "\r[1/3]\r[2/3]\r[3/3]\n");
  EXPECT_EQ(onTerminal.out, folder + ": 3 entries, main file " + folder + NativeSeparator() + "start.html\n");
  EXPECT_EQ(TempFolder::ReadFile(folder + "/pages/img/dot.png"), std::string("\x89PNG\0\x01", 6));
  // The probe folder named here must be gone from DIR once extraction ends.
  EXPECT_FALSE(fs::exists(temp / "out/8E78B4D2-F8E2-45B6-AD54-2A77CDFBB502")) << "probe folder left behind";

  // A second extract into the same, now filled folder still succeeds, and without a terminal
  // nothing is written to stderr.
  const Outcome piped = Bookpack({"extract", pack, temp / "out"}, false);
  EXPECT_EQ(piped.code, kExitOk);
  EXPECT_EQ(piped.err, "");
}

TEST(CommandsTest, ExtractRefusesANameThatClimbsOutAndWritesNothingThere) {
  TempFolder temp;
  temp.WriteFile("book/start.html", "<html></html>");
  temp.WriteFile("book/ab/evil.txt", "payload");
  ASSERT_EQ(Bookpack({"create", temp / "book", "--main", "start.html", "-o", temp / "book.pack"}).code,
            kExitOk);
  std::string bytes = TempFolder::ReadFile(temp / "book.pack");
  // Replacing "ab" by ".." keeps the name's length, so the table still parses, while the entry
  // becomes "..\evil.txt", which points one level above the book folder, at out/Tessaro/SE.
  bytes.replace(bytes.find("ab\\evil.txt"), 2, "..");
  std::ofstream(temp / "book.pack", std::ios::binary | std::ios::trunc) << bytes;

  const Outcome run = Bookpack({"extract", temp / "book.pack", temp / "out"});
  EXPECT_EQ(run.code, kExitFailure);
  // Extraction stops with an error that begins with the package path, and nothing lands where the
  // climbing name points.
  EXPECT_EQ(run.err.rfind("bookpack: " + (temp / "book.pack") + ": extraction stopped", 0), 0u) << run.err;
  EXPECT_FALSE(fs::exists(temp / "out/Tessaro/SE/evil.txt"));
  // verify gives the reason from the entry-name rules: the name leaves the book folder.
  EXPECT_NE(Bookpack({"verify", temp / "book.pack"}).err.find("name would leave the book folder"),
            std::string::npos);
}

TEST(CommandsTest, ExtractOfABrokenTableNamesTheEntry) {
  TempFolder temp;
  const std::string pack = PackSmallBook(temp);
  std::string bytes = TempFolder::ReadFile(pack);
  const std::size_t nameAt = bytes.find("pages\\p1.html");
  bytes[nameAt + 13 + 3] = '\x40';  // data length's top byte: the entry reaches past the file
  std::ofstream(pack, std::ios::binary | std::ios::trunc) << bytes;

  const Outcome run = Bookpack({"extract", pack, temp / "out"});
  EXPECT_EQ(run.code, kExitFailure);
  // The entry's offset is its name-length field, four bytes before the name. The top byte 0x40
  // turns the length 10 into 0x4000000A = 1073741834, far past the file's end, so the data would
  // run into the header.
  EXPECT_EQ(run.err, "bookpack: " + pack + ": entry \"pages\\p1.html\" at offset " +
                         std::to_string(nameAt - 4) + ": 1073741834 data bytes run into the header\n");
}

// "--stub linux|windows" finds the launcher relative to where bookpack lies; paths use "/" here.
struct StubCase {
  const char* label;
  const char* program;             // this bookpack, below the temporary folder
  std::vector<const char*> files;  // launchers lying below the temporary folder
  const char* stub;                // the --stub value
  const char* used;                // the file the book must begin with; "" when none is found
};
void PrintTo(const StubCase& c, std::ostream* out) { *out << c.label; }

class StubTest : public ::testing::TestWithParam<StubCase> {};

TEST_P(StubTest, BeginsTheBookWithTheLauncherFoundBesideBookpack) {
  const StubCase& c = GetParam();
  TempFolder temp;
  WriteSmallBook(temp);
  temp.WriteFile(c.program, "bookpack");
  for (const char* file : c.files) temp.WriteFile(file, std::string("program at ") + file);
  std::ostringstream out, err;
  // A stub value beginning with '/' stands for a file below the temporary folder, so "/mine/stub"
  // becomes temp / "mine/stub"; other values are passed as the keywords linux or windows.
  const std::string stub = *c.stub == '/' ? temp / (c.stub + 1) : c.stub;
  const int code =
      RunBookpack({"create", temp / "book", "--main", "start.html", "--stub", stub, "-o", temp / "out.exe"},
                  platform::SystemFiles(), Console{out, err, false}, temp / c.program);
  // An empty expected file means the search must fail: kExitFailure, an error naming the kind of
  // launcher that was not found, and no output file at all.
  if (*c.used == '\0') {
    EXPECT_EQ(code, kExitFailure);
    EXPECT_NE(err.str().find("no " + std::string(c.stub) + " launcher found"), std::string::npos)
        << err.str();
    EXPECT_FALSE(fs::exists(temp / "out.exe"));
    return;
  }
  ASSERT_EQ(code, kExitOk) << err.str();
  // Each fake launcher holds "program at " plus its own path, so the package's leading bytes show
  // which one was copied in.
  EXPECT_EQ(TempFolder::ReadFile(temp / "out.exe").rfind(std::string("program at ") + c.used, 0), 0u);
}

// In "windows installed on Linux" both launchers lie about, and the one under
// usr/share/tessaro/windows must win; in "a path" the given file must be used although
// usr/bin/Launcher lies beside bookpack.
INSTANTIATE_TEST_SUITE_P(
    Layouts, StubTest,
    ::testing::Values(
        StubCase{"linux installed", "usr/bin/bookpack", {"usr/bin/Launcher"}, "linux", "usr/bin/Launcher"},
        StubCase{"linux in the build tree",
                 "build/linux/tools/bookpack/bookpack",
                 {"build/linux/launcher/Launcher"},
                 "linux",
                 "build/linux/launcher/Launcher"},
        StubCase{"windows installed on Linux",
                 "usr/bin/bookpack",
                 {"usr/bin/Launcher", "usr/share/tessaro/windows/Launcher.exe"},
                 "windows",
                 "usr/share/tessaro/windows/Launcher.exe"},
        StubCase{"windows beside bookpack.exe",
                 "tools/bookpack.exe",
                 {"tools/Launcher.exe"},
                 "windows",
                 "tools/Launcher.exe"},
        StubCase{"windows in its build tree",
                 "build/mingw/tools/bookpack/bookpack.exe",
                 {"build/mingw/launcher/Launcher.exe"},
                 "windows",
                 "build/mingw/launcher/Launcher.exe"},
        StubCase{"windows from the linux build tree",
                 "build/linux/tools/bookpack/bookpack",
                 {"build/mingw/launcher/Launcher.exe"},
                 "windows",
                 "build/mingw/launcher/Launcher.exe"},
        StubCase{"a path", "usr/bin/bookpack", {"usr/bin/Launcher", "mine/stub"}, "/mine/stub", "mine/stub"},
        StubCase{"no windows launcher", "usr/bin/bookpack", {"usr/bin/Launcher"}, "windows", ""},
        StubCase{"no linux launcher", "usr/bin/bookpack", {}, "linux", ""}),
    [](const auto& info) {
      // gtest parameter names may hold only letters, digits and underscores, so every other
      // character becomes '_', for example "linux in the build tree" becomes
      // "linux_in_the_build_tree".
      std::string name = info.param.label;
      // The cast to unsigned char keeps isalnum defined for bytes above 127.
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace tessaro::bookpack
