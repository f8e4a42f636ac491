// The ui port on Win32: message boxes, windows and the progress dialog, and the thread's loop.
#include "platform/win32/ui_win32.h"

#include <ole2.h>

namespace tessaro::platform {
namespace win32 {

std::wstring AnsiToWide(std::string_view text) {
  if (text.empty()) return {};
  // The first call has no output buffer and returns the number of UTF-16 units needed. The second
  // call fills a string of exactly that size. If the first call fails it returns 0, which gives an
  // empty string.
  const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string WideToAnsi(std::wstring_view text) {
  if (text.empty()) return {};
  // This uses the same two-pass sizing as AnsiToWide. No default character is given, so characters
  // the code page lacks become the system's default character.
  const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr,
                      nullptr);
  return narrow;
}

void DrainMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // A WM_QUIT taken here would otherwise be lost. Posting it again leaves it for the outer loop,
    // and returning stops the draining so that loop sees it next.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace win32

namespace {

class Win32Ui final : public Ui {
 public:
  // The browser control is an OLE object activated in place: OLE, not only COM, must be up.
  Win32Ui() : oleReady_(SUCCEEDED(OleInitialize(nullptr))) {}
  ~Win32Ui() override {
    if (oleReady_) OleUninitialize();
  }
  Win32Ui(const Win32Ui&) = delete;
  Win32Ui& operator=(const Win32Ui&) = delete;

  void ShowInformation(const std::string& text) override {
    MessageBoxA(nullptr, text.c_str(), "Information", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
  }

  void ShowError(const std::string& text) override {
    MessageBoxA(nullptr, text.c_str(), "Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  }

  std::unique_ptr<Window> MakeWindow(WindowEvents& events) override { return win32::MakeWindow(events); }
  std::unique_ptr<Window> MakeViewerWindow(WindowEvents& events) override {
    return win32::MakeViewerWindow(events);
  }

  std::unique_ptr<platform::ProgressDialog> CreateProgressDialog() override {
    return win32::MakeProgressDialog();
  }

  void ProcessMessages() override { win32::DrainMessages(); }

  void WaitForMessages() override {
    // WaitMessage blocks until new input reaches the queue, and DrainMessages then handles
    // everything waiting, so a caller looping on this doesn't spin.
    WaitMessage();
    win32::DrainMessages();
  }

  std::u16string FromSystemText(const std::string& text) override {
    const std::wstring wide = win32::AnsiToWide(text);
    // Each wchar_t is copied unchanged into one char16_t, since both are 16-bit UTF-16 units on
    // Windows.
    return std::u16string(wide.begin(), wide.end());
  }
  std::string ToSystemText(const std::u16string& text) override {
    return win32::WideToAnsi(win32::Wide(text));
  }

 private:
  // This is true only when OleInitialize succeeded, so the destructor undoes a successful
  // initialisation and nothing else.
  bool oleReady_;
};

}  // namespace

// Each call makes a new Win32Ui, and so another OleInitialize on the calling thread, which that
// object's destruction undoes.
std::unique_ptr<Ui> CreateSystemUi() { return std::make_unique<Win32Ui>(); }

}  // namespace tessaro::platform
