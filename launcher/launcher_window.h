#pragma once
// The launcher's window: a book's start page over the desktop's work area, titled with the page's
// title, with every key release passed on to the page's script.

#include <memory>
#include <string>

#include "common/book_window.h"
#include "launcher/page_params.h"
#include "platform/browser.h"
#include "platform/processes.h"
#include "platform/ui.h"

namespace tessaro::launcher {

// The interval at which the wait for the reader program looks at it, in milliseconds.
inline constexpr int kProcessCheckingInterval = 500;

class TfmLauncher final : public platform::WindowEvents {
 public:
  // Creates the hidden window with its browser control and runs FormCreate.
  explicit TfmLauncher(platform::Ui& ui);
  ~TfmLauncher() override;
  TfmLauncher(const TfmLauncher&) = delete;
  TfmLauncher& operator=(const TfmLauncher&) = delete;

  // Places the window exactly over the work area (the whole screen when the work area is
  // unknown) and moves edtMock above the client area, by as much as its designed top.
  void FormCreate();
  // Caption and application title := FParams.Title.
  void FormShow();
  // Escape or F12 pressed while FParams.UseFullScreen is set closes the window; otherwise every
  // key release runs "handleKeyboard(<code>)" in the page. Other messages are ignored. Always
  // false: the control still gets the message.
  bool HandleChildKey(const platform::KeyMessage& message);
  // Runs a script text in the shown page; nothing when no page is loaded, and errors are swallowed.
  void RunPageScript(const std::string& text);

  // The 500 ms timer of the wait for the reader program: FProcessEnded := the process has ended.
  void tmProcessCheckingTimer();
  void SetProcessCheckingEnabled(bool enabled);
  bool ProcessCheckingEnabled() const { return processCheckingEnabled_; }

  platform::Window& Window() { return *window_; }
  platform::Browser& WebBrowser() { return window_->WebBrowser(); }
  const platform::Rect& EdtMockBounds() const { return edtMock_; }

  TLaunchingPageParams FParams;
  // The reader program while the launcher waits for it; released after the wait.
  std::unique_ptr<platform::Process> FProcessInfo;
  bool FProcessEnded = false;

 private:
  void OnShow() override { FormShow(); }
  void OnKey(const platform::KeyMessage& key) override { HandleChildKey(key); }
  void OnTimer() override { tmProcessCheckingTimer(); }

  platform::Ui& ui_;
  platform::Rect edtMock_ = kEdtMockDesign;
  bool processCheckingEnabled_ = false;
  std::unique_ptr<platform::Window> window_;  // last: it reports to this object until destroyed
};

}  // namespace tessaro::launcher
