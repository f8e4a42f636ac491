#pragma once
// The processes port: this program's command line and environment, child processes started from a
// command line and polled for their end, and short path names.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/switches.h"

namespace tessaro::platform {

// The exit code a process reports while it is still running (Windows STILL_ACTIVE).
inline constexpr std::uint32_t kStillActive = 259;

// A started child process. Destroying the object releases the handles held on it; the process
// itself runs on.
class Process {
 public:
  virtual ~Process() = default;
  // The process's exit code: kStillActive while it runs, its exit status once it has ended
  // (Linux: the exit status, or 128 + the signal number for a process ended by a signal);
  // nullopt when the query fails. Never blocks.
  virtual std::optional<std::uint32_t> ExitCode() = 0;
  // Returns once the process has ended (or can't be asked any more), without a time limit and
  // without handling window messages. This version asks ExitCode again and again; the platforms
  // wait on the process instead (Linux: waitpid; Windows: WaitForSingleObject).
  virtual void WaitForExit() {
    for (;;) {
      const auto code = ExitCode();
      if (!code || *code != kStillActive) return;
    }
  }
};

class Processes {
 public:
  virtual ~Processes() = default;

  // This program's command line as given: Windows: the text of GetCommandLineA; Linux: the
  // argument list (/proc/self/cmdline), which is taken as it is; an empty list when it can't be read.
  virtual RawCommandLine CommandLine() = 0;

  // The value of an environment variable; nullopt when it isn't set.
  virtual std::optional<std::string> EnvironmentValue(const std::string& name) = 0;

  // Starts a process from a command line with no separate program name: the first argument names
  // the program (searched for the usual way when it has no folder part). The child gets this
  // program's environment, current directory and inheritable handles, at normal priority.
  // Windows: CreateProcessA. Linux: the text is split as SplitCommandLine does and posix_spawnp
  // runs it. nullptr when the process can't be started.
  virtual std::unique_ptr<Process> Start(const std::string& commandLine) = 0;

  // Windows: the short (8.3) form of an existing path, or "" when the lookup fails. Linux: the
  // path unchanged.
  virtual std::string ShortPathName(const std::string& path) = 0;
};

Processes& SystemProcesses();

}  // namespace tessaro::platform
