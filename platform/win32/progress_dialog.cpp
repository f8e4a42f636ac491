// The dialog shown while a book is unpacked, on Win32: a label, a progress bar and "Abort" at fixed
// places in a 439 x 100 client area; stay-on-top, centred, with a caption but no border icons.
#include "platform/win32/ui_win32.h"

#include <commctrl.h>

namespace tessaro::platform::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TessaroProgressDialog";
// The Abort button's control identifier, matched against WM_COMMAND in DialogProc.
constexpr int kAbortId = 2;

class Win32ProgressDialog final : public platform::ProgressDialog {
 public:
  // Registers the window class on every construction without checking the result, then passes this
  // as the creation parameter so DialogProc can find the object from WM_NCCREATE on.
  Win32ProgressDialog() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DialogProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);

    // A caption without a system menu: no close, minimise or maximise button.
    const DWORD style = WS_POPUP | WS_CAPTION;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
    RECT frame{0, 0, 439, 100};
    // Grows the 439 x 100 rectangle by the caption and frame, so the client area itself is 439 x
    // 100.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Centred on the primary screen, whose size GetSystemMetrics reports.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    hwnd_ = CreateWindowExW(exStyle, kClassName, L"Processing Files...", style, left, top, width, height,
                            nullptr, nullptr, instance, this);
    // Thrown before the font exists, so nothing needs freeing when construction fails.
    if (!hwnd_) throw std::runtime_error("the progress dialog can't be created");

    // A negative height asks for a character height of 11 pixels. Child gives this font to each
    // control, so it must outlive them; the destructor deletes it only after the window and its
    // children are gone.
    font_ = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
    Child(CreateWindowExA(0, "STATIC", "Processing:", WS_CHILD | WS_VISIBLE, 8, 8, 60, 13, hwnd_, nullptr,
                          instance, nullptr));
    bar_ = Child(CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 8, 33, 420, 16, hwnd_,
                                 nullptr, instance, nullptr));
    // The bar starts at 0 to 100 until SetMaximum changes the upper bound.
    SendMessageW(bar_, PBM_SETRANGE32, 0, 100);
    Child(CreateWindowExA(0, "BUTTON", "Abort", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 352, 65,
                          75, 25, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kAbortId)), instance,
                          nullptr));
  }

  ~Win32ProgressDialog() override {
    // User data is cleared first, so messages sent during DestroyWindow find no object and fall
    // through to DefWindowProcW.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
    if (font_) DeleteObject(font_);
  }

  Win32ProgressDialog(const Win32ProgressDialog&) = delete;
  Win32ProgressDialog& operator=(const Win32ProgressDialog&) = delete;

  void Show(const std::u16string& caption) override {
    SetWindowTextW(hwnd_, Wide(caption).c_str());
    // Topmost is set again on each Show, which also brings the window above other topmost windows.
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
  }

  void SetMaximum(std::uint32_t maximum) override {
    SendMessageW(bar_, PBM_SETRANGE32, 0, static_cast<LPARAM>(maximum));
  }

  void SetPosition(std::uint32_t position) override {
    SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  }

  // The Abort click reaches DialogProc only while messages are dispatched, so Aborted can turn
  // true only after this or another message loop has run.
  void ProcessMessages() override { DrainMessages(); }

  bool Aborted() const override { return aborted_; }

 private:
  HWND Child(HWND child) {
    if (child && font_) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return child;
  }

  // WM_NCCREATE carries the pointer passed to CreateWindowExW; messages that arrive before it find
  // no object, which is why self is checked.
  static LRESULT CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32ProgressDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && message == WM_COMMAND && LOWORD(wParam) == kAbortId && HIWORD(wParam) == BN_CLICKED) {
      self->aborted_ = true;
      return 0;
    }
    // WM_CLOSE is swallowed, so Alt+F4 does nothing.
    if (message == WM_CLOSE) return 0;  // only "Abort" stops the unpacking
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  HWND hwnd_ = nullptr;
  HWND bar_ = nullptr;
  HFONT font_ = nullptr;
  bool aborted_ = false;
};

}  // namespace

// Each call builds a new window.
std::unique_ptr<platform::ProgressDialog> MakeProgressDialog() {
  return std::make_unique<Win32ProgressDialog>();
}

}  // namespace tessaro::platform::win32
