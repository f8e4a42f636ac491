// The book window on Win32: a top-level window holding the browser control and an edit control,
// with a message hook that sees every key message for the window's controls (the browser's page
// included) before it is dispatched to them.
#include "platform/win32/ui_win32.h"

#include "platform/win32/custom_web_browser.h"

namespace tessaro::platform::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TessaroBookWindow";
constexpr UINT_PTR kTimerId = 1;

class Win32BookWindow final : public Window {
 public:
  // viewerHost: the browser sits in the viewer's host (its own UI handler, ambient properties and
  // the page's external object) instead of the plain site.
  Win32BookWindow(WindowEvents& events, bool viewerHost) : events_(events) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);  // fails harmlessly when a second window registers it again
    hwnd_ = CreateWindowExW(0, kClassName, L"Vellora Quint", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr, nullptr, instance, this);
    if (!hwnd_) throw std::runtime_error("the book window can't be created");
    edit_ = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                            24, 32, 121, 21, hwnd_, nullptr, instance, nullptr);
    browser_ = viewerHost ? MakeBrowser(std::make_unique<TCustomWebBrowser>(hwnd_)) : MakeBrowser(hwnd_);
    FitBrowser();
    hook_ = SetWindowsHookExW(WH_GETMESSAGE, MessageHook, nullptr, GetCurrentThreadId());
  }

  ~Win32BookWindow() override {
    if (hook_) UnhookWindowsHookEx(hook_);
    StopTimer();
    browser_.reset();
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }

  Win32BookWindow(const Win32BookWindow&) = delete;
  Win32BookWindow& operator=(const Win32BookWindow&) = delete;

  std::optional<Rect> WorkArea() override {
    RECT area{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) return std::nullopt;
    return Rect{area.left, area.top, area.right, area.bottom};
  }

  Size ScreenSize() override { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

  void SetBounds(const Rect& bounds) override {
    MoveWindow(hwnd_, bounds.left, bounds.top, bounds.Width(), bounds.Height(), TRUE);
  }

  Rect Bounds() override {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    return {r.left, r.top, r.right, r.bottom};
  }

  void SetCaption(const std::u16string& caption) override { SetWindowTextW(hwnd_, Wide(caption).c_str()); }

  // Without a hidden application window, the task-bar button is this window's own, which already
  // carries the title as its caption.
  void SetApplicationTitle(const std::string&) override {}

  Browser& WebBrowser() override { return *browser_; }

  void SetEditBounds(const Rect& bounds) override {
    MoveWindow(edit_, bounds.left, bounds.top, bounds.Width(), bounds.Height(), TRUE);
  }

  void SetEditText(const std::string& text) override { SetWindowTextA(edit_, text.c_str()); }

  int ShowModal() override {
    events_.OnShow();
    result_ = 0;
    shown_ = true;
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    MSG msg;
    while (shown_) {
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == 0) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (got < 0) break;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    shown_ = false;
    ShowWindow(hwnd_, SW_HIDE);
    return result_;
  }

  void Close() override {
    if (!shown_) return;
    result_ = kModalResultCancel;
    shown_ = false;
    PostMessageW(hwnd_, WM_NULL, 0, 0);  // wakes the loop so it sees the end
  }

  void StartTimer(int intervalMs) override {
    SetTimer(hwnd_, kTimerId, static_cast<UINT>(intervalMs), nullptr);
  }
  void StopTimer() override { KillTimer(hwnd_, kTimerId); }

  std::uintptr_t NativeHandle() override { return reinterpret_cast<std::uintptr_t>(hwnd_); }

  void Restore() override { ShowWindow(hwnd_, SW_RESTORE); }

  bool ForceForeground() override {
    if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    if (GetForegroundWindow() == hwnd_) return true;
    // Since Windows 98 and 2000 a program may not simply take the foreground from another.
    const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    const DWORD ownThread = GetWindowThreadProcessId(hwnd_, nullptr);
    bool done = false;
    if (AttachThreadInput(ownThread, foregroundThread, TRUE)) {
      BringWindowToTop(hwnd_);
      SetForegroundWindow(hwnd_);
      AttachThreadInput(ownThread, foregroundThread, FALSE);
      done = GetForegroundWindow() == hwnd_;
    }
    if (!done) {
      DWORD timeout = 0;
      SystemParametersInfoW(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0);
      SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, SPIF_SENDCHANGE);
      BringWindowToTop(hwnd_);
      SetForegroundWindow(hwnd_);
      SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0,
                            reinterpret_cast<void*>(static_cast<std::uintptr_t>(timeout)), SPIF_SENDCHANGE);
    }
    return GetForegroundWindow() == hwnd_;
  }

  void PostRequest(const WindowRequest& request) override {
    PostMessageW(hwnd_, request.message, static_cast<WPARAM>(request.parameter), 0);
  }

  // Other programs send their requests to the window's handle as messages.
  void AcceptOutsideRequests(const std::string&) override {}

  void CloseAtSessionEnd() override { closeAtSessionEnd_ = true; }

 private:
  void FitBrowser() {
    if (!browser_) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    browser_->Resize(client);
  }

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32BookWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
      switch (message) {
        case WM_SIZE:
          self->FitBrowser();
          return 0;
        case WM_CLOSE:  // hidden by ShowModal, destroyed by its owner
          self->Close();
          return 0;
        case WM_QUERYENDSESSION:
          return TRUE;
        case WM_ENDSESSION:
          // The program may be stopped as soon as this returns: the owner finishes in the call.
          if (wParam && self->closeAtSessionEnd_) self->events_.OnSessionEnd();
          return 0;
        case WM_TIMER:
          if (wParam == kTimerId) self->events_.OnTimer();
          return 0;
        default:
          // Private messages from other programs or the interface object; the first parameter is
          // a signed 32-bit number, as senders put it in.
          if (message >= WM_USER && message < 0x8000) {
            self->events_.OnRequest({message, static_cast<std::int32_t>(static_cast<std::uint32_t>(wParam))});
            return 0;
          }
          break;
      }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  // Runs for every message the thread takes from its queue, whichever loop takes it.
  static LRESULT CALLBACK MessageHook(int code, WPARAM removal, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && removal == PM_REMOVE && msg->hwnd &&
        (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)) {
      HWND root = GetAncestor(msg->hwnd, GA_ROOT);
      wchar_t className[64] = {};
      if (root && GetClassNameW(root, className, 64) && lstrcmpW(className, kClassName) == 0) {
        if (auto* self = reinterpret_cast<Win32BookWindow*>(GetWindowLongPtrW(root, GWLP_USERDATA)))
          self->events_.OnKey({msg->message, static_cast<int>(msg->wParam)});
      }
    }
    return CallNextHookEx(nullptr, code, removal, lParam);
  }

  WindowEvents& events_;
  HWND hwnd_ = nullptr;
  HWND edit_ = nullptr;
  HHOOK hook_ = nullptr;
  std::unique_ptr<HostedBrowser> browser_;
  bool shown_ = false;
  int result_ = 0;
  bool closeAtSessionEnd_ = false;
};

}  // namespace

std::unique_ptr<Window> MakeWindow(WindowEvents& events) {
  return std::make_unique<Win32BookWindow>(events, false);
}

std::unique_ptr<Window> MakeViewerWindow(WindowEvents& events) {
  return std::make_unique<Win32BookWindow>(events, true);
}

}  // namespace tessaro::platform::win32
