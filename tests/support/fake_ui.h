#pragma once
// A window system without windows. Every window, message box and wait is written to one event
// log, so tests can read the order of what happened; the user's actions while a window is shown
// are a script the test gives (keys pressed and released, the close button).

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/progress_dialog.h"
#include "platform/ui.h"
#include "support/fake_browser.h"

namespace tessaro::test {

class FakeWindow : public platform::Window {
 public:
  FakeWindow(platform::WindowEvents& events, std::vector<std::string>& log)
      : browser(log), events_(events), log_(log) {}

  std::optional<platform::Rect> workArea = platform::Rect{0, 0, 1024, 738};
  platform::Size screen{1024, 768};
  platform::Rect bounds;
  std::u16string caption = u"Vellora Quint";
  std::string applicationTitle;
  platform::Rect editBounds;
  std::string editText;
  bool minimised = false;
  bool foreground = false;
  std::vector<platform::WindowRequest> posted;  // requests not yet delivered (DeliverPosted)
  std::string applicationId;                    // what AcceptOutsideRequests was given
  int timerInterval = 0;                        // 0: no timer running
  bool shown = false;
  int closeCount = 0;
  // What the user does while the window is shown; the window then stays open until closed.
  std::function<void(FakeWindow&)> whileShown;
  FakeBrowser browser;

  // The user presses or releases a key (the browser's page or any control having the focus).
  void Press(int virtualKey) { events_.OnKey({platform::kKeyDownMessage, virtualKey}); }
  void Release(int virtualKey) { events_.OnKey({platform::kKeyUpMessage, virtualKey}); }
  void Send(unsigned message, int virtualKey) { events_.OnKey({message, virtualKey}); }
  void Tick() { events_.OnTimer(); }
  // Another program sends the window a request; it is handled at once, as a sent message is.
  void Send(const platform::WindowRequest& request) { events_.OnRequest(request); }
  // The message loop takes the posted requests, in order.
  void DeliverPosted() {
    std::vector<platform::WindowRequest> requests;
    requests.swap(posted);
    for (const auto& r : requests) events_.OnRequest(r);
  }

  std::optional<platform::Rect> WorkArea() override { return workArea; }
  platform::Size ScreenSize() override { return screen; }
  void SetBounds(const platform::Rect& r) override { bounds = r; }
  platform::Rect Bounds() override { return bounds; }
  void SetCaption(const std::u16string& text) override { caption = text; }
  void SetApplicationTitle(const std::string& title) override { applicationTitle = title; }
  platform::Browser& WebBrowser() override { return browser; }
  void SetEditBounds(const platform::Rect& r) override { editBounds = r; }
  void SetEditText(const std::string& text) override { editText = text; }

  int ShowModal() override {
    events_.OnShow();
    shown = true;
    log_.push_back("show");
    if (whileShown) whileShown(*this);
    if (shown) throw std::logic_error("the fake window was left open with nobody to close it");
    return platform::kModalResultCancel;
  }
  void Close() override {
    ++closeCount;
    if (!shown) return;
    shown = false;
    log_.push_back("close");
  }
  void StartTimer(int intervalMs) override {
    timerInterval = intervalMs;
    log_.push_back("timer on " + std::to_string(intervalMs));
  }
  void StopTimer() override {
    timerInterval = 0;
    log_.push_back("timer off");
  }
  std::uintptr_t NativeHandle() override { return 0x1234; }
  void Restore() override {
    minimised = false;
    log_.push_back("restore");
  }
  bool ForceForeground() override {
    minimised = false;
    foreground = true;
    log_.push_back("foreground");
    return true;
  }
  void PostRequest(const platform::WindowRequest& request) override { posted.push_back(request); }
  void AcceptOutsideRequests(const std::string& id) override { applicationId = id; }
  void CloseAtSessionEnd() override { closesAtSessionEnd = true; }
  // The session ends (a signal, a logoff), as the port reports it.
  void EndSession() { events_.OnSessionEnd(); }
  bool closesAtSessionEnd = false;

 private:
  platform::WindowEvents& events_;
  std::vector<std::string>& log_;
};

class FakeUi final : public platform::Ui {
 public:
  std::vector<std::string> log;
  std::vector<std::string> messages;
  std::vector<std::string> errors;
  FakeWindow* window = nullptr;  // the last window made, while it lives
  // Called before a window is handed out, so a test can set its work area or user script.
  std::function<void(FakeWindow&)> prepareWindow;
  // Each wait sees the window's timer elapse once; a wait that could never end is a test failure.
  int waits = 0;
  int maxWaits = 1000;
  // Called at each wait with its number (from 1), before the timer elapses; a message arrives.
  std::function<void(int)> onWait;

  void ShowInformation(const std::string& text) override {
    messages.push_back(text);
    log.push_back("message: " + text);
  }
  void ShowError(const std::string& text) override {
    errors.push_back(text);
    log.push_back("error: " + text);
  }
  std::unique_ptr<platform::Window> MakeWindow(platform::WindowEvents& events) override {
    auto made = std::make_unique<WatchedWindow>(events, log, window);
    if (prepareWindow) prepareWindow(*made);
    return made;
  }
  std::unique_ptr<platform::Window> MakeViewerWindow(platform::WindowEvents& events) override {
    log.push_back("viewer window");
    return MakeWindow(events);
  }
  std::unique_ptr<platform::ProgressDialog> CreateProgressDialog() override {
    return platform::MakeSilentProgress();
  }
  void ProcessMessages() override {}
  void WaitForMessages() override {
    if (++waits > maxWaits) throw std::logic_error("waited for messages that never come");
    if (onWait) onWait(waits);
    if (window != nullptr && window->timerInterval > 0) window->Tick();
  }
  // ASCII is all the tests use; other bytes are kept as they are, one per unit.
  std::u16string FromSystemText(const std::string& text) override {
    return std::u16string(text.begin(), text.end());
  }
  std::string ToSystemText(const std::u16string& text) override {
    std::string out;
    for (char16_t c : text) out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
    return out;
  }

 private:
  // Keeps FakeUi::window pointing at the live window only.
  class WatchedWindow final : public FakeWindow {
   public:
    WatchedWindow(platform::WindowEvents& events, std::vector<std::string>& log, FakeWindow*& slot)
        : FakeWindow(events, log), slot_(slot) {
      slot_ = this;
    }
    ~WatchedWindow() override { slot_ = nullptr; }

   private:
    FakeWindow*& slot_;
  };
};

}  // namespace tessaro::test
