// Win32 implementation of the shell port: ShellExecuteA.
#include "platform/shell.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/ui.h"

namespace tessaro::platform {
namespace {

class Win32Shell final : public Shell {
 public:
  bool Open(const std::string& file, const std::string& verb, Window* owner) override {
    HWND ownerWindow = owner ? reinterpret_cast<HWND>(owner->NativeHandle()) : nullptr;
    // An empty verb is passed as null, so the shell uses the file's default verb.
    const HINSTANCE result = ::ShellExecuteA(ownerWindow, verb.empty() ? nullptr : verb.c_str(), file.c_str(),
                                             nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteA returns a value above 32 on success and a code of 32 or less on failure.
    return reinterpret_cast<INT_PTR>(result) > 32;
  }

  bool IsProgram(const std::string&) override { return false; }
};

}  // namespace

Shell& SystemShell() {
  static Win32Shell shell;
  return shell;
}

}  // namespace tessaro::platform
