#pragma once
// Pieces the Win32 ui port's files share.

#include <windows.h>
#undef CreateWindow

#include <memory>
#include <string>
#include <string_view>

#include "platform/progress_dialog.h"
#include "platform/browser.h"
#include "platform/ui.h"

namespace tessaro::platform::win32 {

// 8-bit text in the system code page to UTF-16 and back.
std::wstring AnsiToWide(std::string_view text);
std::string WideToAnsi(std::wstring_view text);
inline std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// Handles every message waiting for the thread; a WM_QUIT is put back for the outer loop.
void DrainMessages();

class BrowserSite;

// The browser control, activated in place inside parent; Resize fits it to a client rectangle.
class HostedBrowser : public Browser {
 public:
  virtual void Resize(const RECT& client) = 0;
  // The container side the control talks to, owned by this browser.
  virtual BrowserSite& Site() = 0;
};
std::unique_ptr<HostedBrowser> MakeBrowser(HWND parent);
// The control hosted in a site of the caller's (the viewer's UI-handling host); the site's parent
// window is the control's.
std::unique_ptr<HostedBrowser> MakeBrowser(std::unique_ptr<BrowserSite> site);

std::unique_ptr<Window> MakeWindow(WindowEvents& events);
// The viewer's window: its browser is hosted in the viewer's host (platform/win32/custom_web_browser.h).
std::unique_ptr<Window> MakeViewerWindow(WindowEvents& events);
std::unique_ptr<platform::ProgressDialog> MakeProgressDialog();

}  // namespace tessaro::platform::win32
