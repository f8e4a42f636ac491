#pragma once
// The ui port: message boxes, the progress dialog shown while a book is unpacked, and the
// top-level window that shows a book. The window's behaviour (where it goes, what a key does)
// is decided by its owner through WindowEvents; the port only carries it out.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/progress_dialog.h"

namespace tessaro::platform {

class Browser;

// A rectangle in screen or client coordinates; right and bottom lie just outside it.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Keyboard messages, with the values Windows gives them; virtual-key codes are Windows' on every
// platform (see common/virtual_keys.h).
inline constexpr unsigned kKeyDownMessage = 0x0100;
inline constexpr unsigned kKeyUpMessage = 0x0101;
inline constexpr unsigned kCharMessage = 0x0102;

struct KeyMessage {
  unsigned message = 0;  // kKeyDownMessage, kKeyUpMessage, or another keyboard message
  int virtualKey = 0;
};

// The result a modal showing ends with when the window is closed (as Windows' IDCANCEL).
inline constexpr int kModalResultCancel = 2;

// A request another program sends a window (Windows: a private window message, WM_USER (1024) or
// above, with its first parameter). The page bridge of the viewer sends the same requests; the
// viewer's are in platform/viewer_requests.h.
struct WindowRequest {
  unsigned message = 0;
  std::int64_t parameter = 0;
  friend bool operator==(const WindowRequest&, const WindowRequest&) = default;
};

// What a window tells its owner. Every call comes from the thread's message loop.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  // The window is about to become visible.
  virtual void OnShow() = 0;
  // A keyboard message for the window or any control in it, the browser's page included, before
  // the control sees it. The control gets the message in any case.
  virtual void OnKey(const KeyMessage& key) = 0;
  // The window's timer has elapsed (see Window::StartTimer).
  virtual void OnTimer() = 0;
  // A request from outside (Window::PostRequest, or another program). Ignored unless overridden.
  virtual void OnRequest(const WindowRequest&) {}
  // The session ends or the program is told to end (see Window::CloseAtSessionEnd).
  virtual void OnSessionEnd() {}
};

// A top-level window with a sizeable border, hidden until ShowModal. It holds one browser
// control and one single-line edit control.
class Window {
 public:
  virtual ~Window() = default;

  // The part of the desktop not covered by task bars (Windows: SPI_GETWORKAREA; Linux: on the
  // monitor the window opens on); nullopt when the platform can't say.
  virtual std::optional<Rect> WorkArea() = 0;
  // The size of the whole screen.
  virtual Size ScreenSize() = 0;
  // Places the window's outer frame at these screen coordinates.
  virtual void SetBounds(const Rect& bounds) = 0;
  virtual Rect Bounds() = 0;

  virtual void SetCaption(const std::u16string& caption) = 0;
  // The text the task bar shows for the program (8-bit, system code page). Linux: the application
  // name (the first one given). Windows: the task-bar entry is the window itself, titled by
  // SetCaption, so nothing more is set.
  virtual void SetApplicationTitle(const std::string& title) = 0;

  // The browser control, created with the window; it fills the client area from then on.
  virtual Browser& WebBrowser() = 0;
  // Places the edit control in client coordinates; a control that lies outside the client area
  // can't be seen.
  virtual void SetEditBounds(const Rect& bounds) = 0;
  virtual void SetEditText(const std::string& text) = 0;

  // Shows the window (OnShow comes first) and runs the message loop until Close is called or the
  // user closes the window; the window is hidden again afterwards. Returns the modal result
  // (kModalResultCancel after a close).
  virtual int ShowModal() = 0;
  // Ends a modal showing; does nothing when the window isn't shown.
  virtual void Close() = 0;

  // Calls OnTimer every intervalMs milliseconds from the message loop until StopTimer; a second
  // start replaces the first.
  virtual void StartTimer(int intervalMs) = 0;
  virtual void StopTimer() = 0;

  // The window's system handle: Windows: the HWND; Linux: the X window id once the window exists
  // on an X display, else 0.
  virtual std::uintptr_t NativeHandle() = 0;
  // Restores a minimised window (Windows: ShowWindow with SW_RESTORE; Linux: de-iconify).
  virtual void Restore() = 0;
  // Brings the window in front of other programs' windows and gives it the input focus, restoring
  // it first when it is minimised; true when it is the active window afterwards. Windows: the
  // foreground is taken even where the system restricts it (the input of the foreground window's
  // thread is attached for the change, or else the foreground lock time-out is 0 for a moment).
  // Linux: de-iconified and presented; true when the window manager reports it active (without a
  // window manager: when it is viewable).
  virtual bool ForceForeground() = 0;
  // Queues a request for the window; OnRequest gets it later from the message loop, while the
  // window lives. Windows: PostMessage to the window.
  virtual void PostRequest(const WindowRequest& request) = 0;
  // Lets other programs on the desktop send the window requests, addressed by applicationId.
  // Windows: nothing to do (any program holding the window's handle sends it messages).
  // Linux: an application on the session bus under applicationId with three actions: "activate"
  // and "flip-to-page" (an int32) arrive as OnRequest(WM_VIEWER_ACTIVATE) and
  // OnRequest(WM_VIEWER_FLIPTOPAGE, page); "open-link" (a string) goes to the page's external
  // object as the call OpenLink(text), as if the page had made it. Without a session bus, or when
  // applicationId is already taken, nothing happens.
  virtual void AcceptOutsideRequests(const std::string& applicationId) = 0;
  // From now on, while the window lives, the end of the session reaches OnSessionEnd instead of
  // ending the program at once. Linux: the signals SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C, the
  // end of a login), taken in the message loop. Windows: WM_ENDSESSION ending the session
  // (WM_QUERYENDSESSION is agreed to); the program may be stopped once OnSessionEnd returns.
  virtual void CloseAtSessionEnd() = 0;
};

class Ui {
 public:
  virtual ~Ui() = default;

  // A modal message box captioned "Information", with the information icon and one "OK"
  // button; returns when the user has closed it. text is 8-bit text in the system code page.
  virtual void ShowInformation(const std::string& text) = 0;

  // A modal message box with the error icon and one "OK" button, captioned "Error"; for errors
  // raised while a window is created or handles a request. text as for ShowInformation.
  virtual void ShowError(const std::string& text) = 0;

  // A new hidden window reporting to events, which must outlive it.
  virtual std::unique_ptr<Window> MakeWindow(WindowEvents& events) = 0;
  // The same, but its browser is the viewer's host: the browser's standard context menu and
  // accelerator keys, no dialogs of its own (script errors included), images, videos and sounds
  // loaded, no downloads of plug-ins or controls, no cache, and the page's external object given
  // by an interface object (platform/interface_object.h). Windows: the browser host with its own UI
  // handler and ambient properties.
  virtual std::unique_ptr<Window> MakeViewerWindow(WindowEvents& events) = 0;

  // The dialog shown while a book is unpacked: captioned as Show says, client area 439 x 100,
  // "Processing:" at (8, 8), a bar at (8, 33) of 420 x 16, "Abort" at (352, 65) of 75 x 25;
  // centred, on top of other windows, no border icons. "Abort" sets Aborted.
  virtual std::unique_ptr<platform::ProgressDialog> CreateProgressDialog() = 0;

  // Handles every message waiting for the thread, then returns.
  virtual void ProcessMessages() = 0;
  // Waits until at least one message arrives (a timer's included) and handles what is waiting.
  virtual void WaitForMessages() = 0;

  // Conversions between 8-bit text in the system code page and UTF-16 (Linux: UTF-8; bytes that
  // don't decode become U+FFFD).
  virtual std::u16string FromSystemText(const std::string& text) = 0;
  virtual std::string ToSystemText(const std::u16string& text) = 0;
};

// The window system of the machine this program runs on; nullptr when there is none (no display).
std::unique_ptr<Ui> CreateSystemUi();

}  // namespace tessaro::platform
