#include "launcher/launcher_window.h"

#include <cstdio>

#include "common/virtual_keys.h"
#include "launcher/start_reader.h"

namespace tessaro::launcher {

TfmLauncher::TfmLauncher(platform::Ui& ui) : ui_(ui), window_(ui.MakeWindow(*this)) {
  window_->SetEditText("edtMock");
  window_->SetEditBounds(edtMock_);
  window_->CloseAtSessionEnd();
  FormCreate();
}

TfmLauncher::~TfmLauncher() {
  // The timer must not fire into a half-destroyed window.
  if (processCheckingEnabled_) window_->StopTimer();
}

void TfmLauncher::FormCreate() {
  platform::Rect area;
  if (const auto workArea = window_->WorkArea()) {
    area = *workArea;
  } else {
    const platform::Size screen = window_->ScreenSize();
    area = {0, 0, screen.width, screen.height};
  }
  window_->SetBounds(area);
  // The browser control fills the client area by itself; the edit goes entirely above it.
  edtMock_.top = -kEdtMockDesign.top;
  edtMock_.bottom = edtMock_.top + kEdtMockDesign.Height();
  window_->SetEditBounds(edtMock_);
}

void TfmLauncher::FormShow() {
  window_->SetCaption(FParams.Title);
  window_->SetApplicationTitle(ui_.ToSystemText(FParams.Title));
}

bool TfmLauncher::HandleChildKey(const platform::KeyMessage& message) {
  if (FParams.UseFullScreen && message.message == platform::kKeyDownMessage) {
    if (message.virtualKey == kVirtualKeyEscape || message.virtualKey == kVirtualKeyF12) window_->Close();
  } else if (message.message == platform::kKeyUpMessage) {
    char script[48];
    std::snprintf(script, sizeof script, kHandleKeyboardFormat, message.virtualKey);
    RunPageScript(script);
  }
  return false;
}

void TfmLauncher::RunPageScript(const std::string& text) {
  platform::Browser& browser = window_->WebBrowser();
  if (!browser.HasDocument()) return;
  try {
    browser.RunScript(text);
  } catch (...) {
    // A page without the function, or a script that fails, simply loses the call.
  }
}

void TfmLauncher::tmProcessCheckingTimer() {
  ++processChecks_;
  // A wait ended by the end of the session stays ended, whatever the reader does.
  FProcessEnded = sessionEnded_ || !IsProcessRunning(FProcessInfo.get());
}

void TfmLauncher::FormSessionEnd() {
  if (sessionEnded_) return;
  sessionEnded_ = true;
  FProcessEnded = true;
  window_->Close();
  if (onSessionEnd_) onSessionEnd_();
}

void TfmLauncher::SetProcessCheckingEnabled(bool enabled) {
  if (enabled == processCheckingEnabled_) return;
  processCheckingEnabled_ = enabled;
  if (enabled) processChecks_ = 0;
  if (enabled)
    window_->StartTimer(kProcessCheckingInterval);
  else
    window_->StopTimer();
}

}  // namespace tessaro::launcher
