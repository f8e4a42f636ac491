// Win32 implementation of the processes port: GetCommandLineA, CreateProcessA, GetExitCodeProcess.
#include "platform/processes.h"

#include <windows.h>

#include <vector>

namespace tessaro::platform {
namespace {

// Owns the process and thread handles from CreateProcessA and closes both on destruction; waiting
// or reading the exit code leaves them open.
class Win32Process final : public Process {
 public:
  explicit Win32Process(const PROCESS_INFORMATION& info) : info_(info) {}
  ~Win32Process() override {
    ::CloseHandle(info_.hThread);
    ::CloseHandle(info_.hProcess);
  }
  Win32Process(const Win32Process&) = delete;
  Win32Process& operator=(const Win32Process&) = delete;

  // While the process runs the code read is STILL_ACTIVE; nullopt comes only from a failed call.
  std::optional<std::uint32_t> ExitCode() override {
    DWORD code = 0;
    if (!::GetExitCodeProcess(info_.hProcess, &code)) return std::nullopt;
    return static_cast<std::uint32_t>(code);
  }

  void WaitForExit() override { ::WaitForSingleObject(info_.hProcess, INFINITE); }

 private:
  PROCESS_INFORMATION info_;
};

class Win32Processes final : public Processes {
 public:
  RawCommandLine CommandLine() override {
    const char* text = ::GetCommandLineA();
    return std::string(text ? text : "");
  }

  std::optional<std::string> EnvironmentValue(const std::string& name) override {
    // With no buffer the call returns the size including the terminator, so "abc" gives 4 and the
    // second call returns 3; zero is taken as no such variable.
    const DWORD size = ::GetEnvironmentVariableA(name.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::vector<char> buffer(size);
    const DWORD n = ::GetEnvironmentVariableA(name.c_str(), buffer.data(), size);
    if (n >= size) return std::nullopt;  // changed between the calls
    return std::string(buffer.data(), n);
  }

  std::unique_ptr<Process> Start(const std::string& commandLine) override {
    // CreateProcessA may write into the command line, so it gets its own copy.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // No application name is passed, so the first token of the line names the program; TRUE lets
    // the child inherit this process's inheritable handles.
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS, nullptr,
                          nullptr, &startup, &info))
      return nullptr;
    return std::make_unique<Win32Process>(info);
  }

  std::string ShortPathName(const std::string& path) override {
    // Same two-call pattern: the size first, then the text, rejected if it no longer fits.
    const DWORD size = ::GetShortPathNameA(path.c_str(), nullptr, 0);
    if (size == 0) return {};
    std::vector<char> buffer(size);
    const DWORD n = ::GetShortPathNameA(path.c_str(), buffer.data(), size);
    if (n == 0 || n >= size) return {};
    return std::string(buffer.data(), n);
  }
};

}  // namespace

// One instance, built on the first call and shared by every caller.
Processes& SystemProcesses() {
  static Win32Processes processes;
  return processes;
}

}  // namespace tessaro::platform
