#pragma once
// What the whole-program benchmarks share: running a program as a child process and taking its
// output, wall time and peak resident memory (wait4's rusage), medians, and a temporary folder
// that goes however the run ends. Linux only, like the benchmarks.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaro::bench {

struct ChildRun {
  double seconds = 0;     // wall time from start to exit
  double cpuSeconds = 0;  // user and system time of the child
  long peakKiB = 0;       // the child's peak resident memory
  int exitCode = 0;
  std::string output;  // what it wrote to its standard output
};

// Runs argv[0] (searched in PATH) with the arguments; its standard error is discarded unless
// showErrors. Throws when it can't be started, or when it exits other than with 0 unless
// anyExit.
inline ChildRun RunChild(const std::vector<std::string>& argv, bool showErrors = false,
                         bool anyExit = false) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    if (!showErrors) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDERR_FILENO);
    }
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  ChildRun run;
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(pipeEnds[0], chunk, sizeof chunk);
    if (got > 0) {
      run.output.append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipeEnds[0]);
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("wait4 failed");
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || (!anyExit && WEXITSTATUS(status) != 0)) {
    std::string line;
    for (const std::string& a : argv) line += a + " ";
    throw std::runtime_error("failed (status " + std::to_string(status) + "): " + line);
  }
  run.seconds = elapsed.count();
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.peakKiB = usage.ru_maxrss;
  run.exitCode = WEXITSTATUS(status);
  return run;
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

inline long Median(std::vector<long> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A fresh folder below $TMPDIR (default /tmp), removed with everything in it at the end.
class WorkFolder {
 public:
  explicit WorkFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("can't create a temporary folder");
    path_ = pattern;
  }
  ~WorkFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// This program's own file, to start it again as a child.
inline std::string SelfPath() { return std::filesystem::canonical("/proc/self/exe").string(); }

}  // namespace tessaro::bench
