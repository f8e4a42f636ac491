#include "launcher/launcher_window.h"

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
  PlaceOverWorkArea(*window_);
  // The browser control fills the client area by itself; the edit goes entirely above it.
  edtMock_ = AboveClientArea(kEdtMockDesign);
  window_->SetEditBounds(edtMock_);
}

void TfmLauncher::FormShow() { ShowTitle(ui_, *window_, FParams.Title); }

bool TfmLauncher::HandleChildKey(const platform::KeyMessage& message) {
  return tessaro::HandleChildKey(*window_, message, FParams.UseFullScreen);
}

void TfmLauncher::RunPageScript(const std::string& text) {
  tessaro::RunPageScript(window_->WebBrowser(), text);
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
