// Linux implementation of the processes port: /proc/self/cmdline, posix_spawnp, waitpid(WNOHANG).
#include "platform/processes.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

// The current environment, handed unchanged to each spawned child.
extern char** environ;

namespace tessaro::platform {
namespace {

// ended_ and code_ keep the first collected status, because a child can be waited for only once.
class LinuxProcess final : public Process {
 public:
  explicit LinuxProcess(pid_t pid) : pid_(pid) {}
  // Reaps a child that has ended but was never asked, so it leaves no zombie; never waits.
  ~LinuxProcess() override {
    if (!ended_) ::waitpid(pid_, nullptr, WNOHANG);
  }
  LinuxProcess(const LinuxProcess&) = delete;
  LinuxProcess& operator=(const LinuxProcess&) = delete;

  // Polls without blocking: kStillActive while the child runs, its status once it has ended,
  // nullopt when waitpid fails. A child killed by signal 9 reports 137, that is 128 + 9.
  std::optional<std::uint32_t> ExitCode() override {
    if (ended_) return code_;
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(pid_, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return kStillActive;
    if (r != pid_) return std::nullopt;
    ended_ = true;
    if (WIFEXITED(status))
      code_ = static_cast<std::uint32_t>(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
      code_ = 128u + static_cast<std::uint32_t>(WTERMSIG(status));
    return code_;
  }

  // Blocks until the child ends, retrying after signal interruptions; when waitpid fails it
  // returns without setting ended_, so ExitCode later reports nullopt.
  void WaitForExit() override {
    if (ended_) return;
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(pid_, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r != pid_) return;
    ended_ = true;
    if (WIFEXITED(status))
      code_ = static_cast<std::uint32_t>(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
      code_ = 128u + static_cast<std::uint32_t>(WTERMSIG(status));
  }

 private:
  pid_t pid_;
  bool ended_ = false;
  std::uint32_t code_ = 0;
};

class LinuxProcesses final : public Processes {
 public:
  // The file holds each argument ended by a NUL; splitting at NULs rebuilds the list, program
  // first. For example, "app\0-x\0" gives {"app", "-x"}.
  RawCommandLine CommandLine() override {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start < raw.size()) {
      std::size_t end = raw.find('\0', start);
      if (end == std::string::npos) end = raw.size();
      args.push_back(raw.substr(start, end - start));
      start = end + 1;
    }
    return args;
  }

  std::optional<std::string> EnvironmentValue(const std::string& name) override {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  }

  std::unique_ptr<Process> Start(const std::string& commandLine) override {
    std::vector<std::string> args = SplitCommandLine(commandLine);
    if (args.empty()) return nullptr;
    std::vector<char*> argv;
    // argv points into args, which stays alive until posix_spawnp has returned.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH when the first word has no slash; the child inherits this
    // process's environment.
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return nullptr;
    return std::make_unique<LinuxProcess>(pid);
  }

  // Linux has no short names, so the path is returned unchanged.
  std::string ShortPathName(const std::string& path) override { return path; }
};

}  // namespace

Processes& SystemProcesses() {
  static LinuxProcesses processes;
  return processes;
}

}  // namespace tessaro::platform
