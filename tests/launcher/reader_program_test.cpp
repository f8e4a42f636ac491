/*
 * Tests how the launcher picks and starts a reader program for a book. ReaderProgramPath takes the
 * kReaderVariable environment value first and the desktop's EPUB reader from the components port
 * second. ReaderCommandLine quotes both paths so that SplitCommandLine gives them back whole.
 * StartReaderProcess starts a process only for a reader file that exists and paths without quotes,
 * and a fake process port records each command line it is handed. IsProcessRunning counts a
 * process as running only when it reports the platform's still-active code.
 */
#include "launcher/reader_program.h"

#include <gtest/gtest.h>

#include "launcher/fake_ports.h"
#include "launcher/start_reader.h"

namespace tessaro::launcher {
namespace {

using test::ExistingFiles;
using test::FakeComponents;
using test::FakeProcess;
using test::FakeProcesses;

TEST(ReaderProgramPathTest, VariableBeforeTheDesktopsChoice) {
  FakeComponents components;
  components.epubReader = "/usr/bin/desktop-reader";
  FakeProcesses processes;

  processes.environment[kReaderVariable] = "/opt/reader";
  EXPECT_EQ(ReaderProgramPath(processes, components), "/opt/reader");
  // A non-empty variable settles the choice without asking the components port, so epubReaderAsked
  // stays at zero.
  EXPECT_EQ(components.epubReaderAsked, 0);

  processes.environment[kReaderVariable] = "";  // set but empty counts as not set
  EXPECT_EQ(ReaderProgramPath(processes, components), "/usr/bin/desktop-reader");

  processes.environment.clear();
  components.epubReader = "";
  // With neither source giving a path, the result is the empty string.
  EXPECT_EQ(ReaderProgramPath(processes, components), "");
}

TEST(ReaderCommandLineTest, BothPathsQuoted) {
  // Each path is wrapped in double quotes and the two are joined by one space; the backslashes are
  // left as they are.
  EXPECT_EQ(ReaderCommandLine("C:\\Program Files\\R\\r.exe", "C:\\Data\\SE\\abc\\book.opf"),
            "\"C:\\Program Files\\R\\r.exe\" \"C:\\Data\\SE\\abc\\book.opf\"");
  // The splitting the Linux port applies gives back the two paths.
  EXPECT_EQ(SplitCommandLine(ReaderCommandLine("/opt/my reader", "/tmp/a b/book.opf")),
            (std::vector<std::string>{"/opt/my reader", "/tmp/a b/book.opf"}));
}

// One row of the start table: the given reader and main file, whether the reader file exists,
// whether the fake start fails, and the expected outcome.
struct StartCase {
  const char* label;
  std::string reader;
  std::string mainFile;
  bool readerExists;
  bool startFails;
  bool started;   // a process start was attempted
  bool returned;  // a process came back
};

class StartReaderProcessTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartReaderProcessTest, StartsOnlyAnExistingReader) {
  const StartCase& c = GetParam();
  ExistingFiles files(PathStyle::Posix);
  // A reader counts as existing only when its path is added to the fake file set.
  if (c.readerExists) files.files.insert(c.reader);
  FakeProcesses processes;
  processes.startFails = c.startFails;
  auto process = StartReaderProcess(files, processes, c.reader, c.mainFile);
  EXPECT_EQ(process != nullptr, c.returned);
  // started holds one entry per command line handed to the fake, so its size shows whether a start
  // was tried even when that start failed.
  EXPECT_EQ(processes.started.size(), c.started ? 1u : 0u);
  if (c.started) {
    // The process must get exactly the quoted line that ReaderCommandLine builds.
    EXPECT_EQ(processes.started[0], ReaderCommandLine(c.reader, c.mainFile));
  }
}

// A double quote in either path stops the attempt before any start, even though the reader exists;
// a failing start is recorded but returns no process.
INSTANTIATE_TEST_SUITE_P(
    Readers, StartReaderProcessTest,
    ::testing::Values(
        StartCase{"existing reader", "/opt/r", "/b/x.opf", true, false, true, true},
        StartCase{"missing reader", "/opt/r", "/b/x.opf", false, false, false, false},
        StartCase{"no reader chosen", "", "/b/x.opf", false, false, false, false},
        StartCase{"start fails", "/opt/r", "/b/x.opf", true, true, true, false},
        StartCase{"quote in the book path", "/opt/r", "/b/\"x\".opf", true, false, false, false},
        StartCase{"quote in the reader path", "/opt/\"r", "/b/x.opf", true, false, false, false}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so every other character becomes
      // '_', e.g. "start fails" gives start_fails.
      std::string s = info.param.label;
      for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

TEST(IsProcessRunningTest, OnlyStillActiveIsRunning) {
  EXPECT_FALSE(IsProcessRunning(nullptr));
  // The fake's exit code is an optional; kStillActive is the value it reports while the process
  // has not ended.
  FakeProcess process(platform::kStillActive);
  EXPECT_TRUE(IsProcessRunning(&process));
  process.code = 0;
  EXPECT_FALSE(IsProcessRunning(&process));
  // Any other code, such as 258, reads as ended.
  process.code = 258;
  EXPECT_FALSE(IsProcessRunning(&process));
  process.code = std::nullopt;  // the query failed
  EXPECT_FALSE(IsProcessRunning(&process));
}

}  // namespace
}  // namespace tessaro::launcher
