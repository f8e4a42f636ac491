#include "launcher/launcher_window.h"

#include "launcher/start_reader.h"

namespace tessaro::launcher {

TfmLauncher::TfmLauncher(platform::Ui& ui) : ui_(ui), window_(ui.MakeWindow(*this)) {
  window_->SetEditText("edtMock");
  window_->SetEditBounds(edtMock_);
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

void TfmLauncher::RunPageScript(const std::string& text) { tessaro::RunPageScript(window_->WebBrowser(), text); }

void TfmLauncher::tmProcessCheckingTimer() { FProcessEnded = !IsProcessRunning(FProcessInfo.get()); }

void TfmLauncher::SetProcessCheckingEnabled(bool enabled) {
  if (enabled == processCheckingEnabled_) return;
  processCheckingEnabled_ = enabled;
  if (enabled)
    window_->StartTimer(kProcessCheckingInterval);
  else
    window_->StopTimer();
}

}  // namespace tessaro::launcher
