/*
 * Starts real child processes through the processes port and checks their exit codes, the
 * environment they see, and how command lines are split, with shell commands picked per platform.
 * WaitForEnd polls each started child until ExitCode stops answering kStillActive or gives no
 * answer.
 */
#include "platform/processes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/files.h"
#include "platform/places.h"

namespace tessaro::platform {
namespace {

// Polls as the launcher's timer does, with a limit so a broken port fails instead of hanging.
std::optional<std::uint32_t> WaitForEnd(Process& process) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    const auto code = process.ExitCode();
    // An empty answer is handed back at once, as is any code other than kStillActive.
    if (!code || *code != kStillActive) return code;
    // On timeout nullopt is returned, which no EXPECT_EQ against an exit code matches.
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value);
#else
  setenv(name, value, 1);
#endif
}

#ifdef _WIN32
const char kExitThree[] = "cmd /c exit 3";
const char kExitWithVariable[] = "cmd /c exit %TESSARO_PROCESS_TEST%";
const char kExitAfterAWhile[] = "cmd /c ping -n 2 127.0.0.1 >NUL & exit 5";
#else
const char kExitThree[] = "/bin/sh -c \"exit 3\"";
// The child's shell expands the variable, so the exit code shows what environment the child
// received.
const char kExitWithVariable[] = "sh -c \"exit $TESSARO_PROCESS_TEST\"";
// The pause keeps the child alive past the first ExitCode call in ProcessIsStillActiveWhileItRuns.
const char kExitAfterAWhile[] = "/bin/sh -c \"sleep 0.3; exit 5\"";
#endif

TEST(ProcessesPortTest, StartedProcessRunsAndEndsWithItsCode) {
  auto process = SystemProcesses().Start(kExitThree);
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(WaitForEnd(*process), 3u);
  EXPECT_EQ(process->ExitCode(), 3u);  // asked again after the end, the answer stays
}

TEST(ProcessesPortTest, ProcessIsStillActiveWhileItRuns) {
  auto process = SystemProcesses().Start(kExitAfterAWhile);
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(process->ExitCode(), kStillActive);
  EXPECT_EQ(WaitForEnd(*process), 5u);
}

TEST(ProcessesPortTest, ChildGetsThisProgramsEnvironment) {
  SetVariable("TESSARO_PROCESS_TEST", "7");
  EXPECT_EQ(SystemProcesses().EnvironmentValue("TESSARO_PROCESS_TEST"), "7");
  auto process = SystemProcesses().Start(kExitWithVariable);
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(WaitForEnd(*process), 7u);
  EXPECT_EQ(SystemProcesses().EnvironmentValue("TESSARO_PROCESS_TEST_UNSET"), std::nullopt);
}

TEST(ProcessesPortTest, MissingProgramIsNotStarted) {
  // A quoted name that isn't found and an empty command must both come back as nullptr.
  EXPECT_EQ(SystemProcesses().Start("\"tessaro-no-such-program-4711\" x"), nullptr);
  EXPECT_EQ(SystemProcesses().Start(""), nullptr);
}

TEST(ProcessesPortTest, CommandLineNamesThisProgram) {
  const std::vector<std::string> args = CommandLineArguments(SystemProcesses().CommandLine());
  ASSERT_FALSE(args.empty());
  EXPECT_NE(args[0].find("platform_tests"), std::string::npos) << args[0];
}

#ifndef _WIN32
// The quoted command line is split into argv the same way the launcher splits its own.
TEST(ProcessesPortTest, QuotedArgumentsArriveWhole) {
  // sh -c takes x as $0 and "a b" as $1, so $# is 1 and the script exits 1. Split at the blank, $1
  // would be a and the exit would be 9.
  auto process =
      SystemProcesses().Start("\"/bin/sh\" -c \"case $1 in 'a b') exit $#;; esac; exit 9\" x \"a b\"");
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(WaitForEnd(*process), 1u);
}

TEST(ProcessesPortTest, ShortPathIsThePathOnLinux) {
  EXPECT_EQ(SystemProcesses().ShortPathName("/tmp/a long name"), "/tmp/a long name");
}
#else
TEST(ProcessesPortTest, ShortPathOfAnExistingFolderHasNoBlanks) {
  const std::string temp = SystemPlaces().TempFolderPath();
  const std::string shortPath = SystemProcesses().ShortPathName(temp);
  EXPECT_FALSE(shortPath.empty());
  EXPECT_TRUE(SystemFiles().FolderExists(shortPath)) << shortPath;
  // A path that doesn't exist has no short form and gives an empty string.
  EXPECT_EQ(SystemProcesses().ShortPathName(temp + "tessaro-no-such-file-4711"), "");
}
#endif

}  // namespace
}  // namespace tessaro::platform
