#pragma once
// The viewer's window: the book's start page over the desktop's work area, with the page's
// external object, key releases passed to the page, and the requests of the page and of other
// programs (activate, flip to a page, open a link) answered.

#include <cstdint>
#include <memory>
#include <string>

#include "common/book_window.h"
#include "platform/interface_object.h"
#include "platform/ui.h"
#include "platform/viewer_requests.h"
#include "viewer/link_opening.h"
#include "viewer/url_definitions.h"
#include "viewer/viewer_services.h"

namespace tessaro::viewer {

inline constexpr char kPageNumberSwitch[] = "/pn=";
inline constexpr char kFlipToPageFormat[] = "flipToPage(%d)";
// The caption when the start page has no title.
inline constexpr char16_t kDefaultTitle[] = u"Vellora Quint";

// A page number as "/pn=" gives it: an optional sign and decimal digits within 32 bits; 0 for
// anything else.
std::int32_t PageNumberFromText(const std::string& text);

class TfmLauncher final : public platform::WindowEvents {
 public:
  // Creates the hidden window with the viewer's browser host and runs FormCreate.
  explicit TfmLauncher(ViewerServices& services);
  ~TfmLauncher() override;
  TfmLauncher(const TfmLauncher&) = delete;
  TfmLauncher& operator=(const TfmLauncher&) = delete;

  // In this order: the window over the work area (the whole screen when it is unknown); the link
  // definitions; the interface object, made the page's external object; its SetHostWindow with
  // this window; FPageNumber from "/pn="; edtMock moved above the client area. An error on the
  // way (SetHostWindow refusing) is shown in an error message box and ends FormCreate there.
  void FormCreate();
  // Nothing shown, and the cancel result, when pagePath names no file. Otherwise the caption is
  // the page's title (kDefaultTitle when it has none), the page's folder is served to the browser
  // (with the Flash runtime, where it is a script), the browser goes to pagePath + "?pn=" +
  // FPageNumber, other programs may send requests (AcceptOutsideRequests), and the window is shown
  // modally; returns its modal result. A navigation the browser refuses throws BrowserError.
  int ShowViewer(const std::string& pagePath);
  // Caption := FTitle; the application's title := FTitle in the system's text.
  void FormShow();
  // A key release runs "handleKeyboard(<code>)" in the page. Always false: the control still gets
  // the message.
  bool HandleChildKey(const platform::KeyMessage& message);
  // Runs a script text in the shown page; nothing when no page is loaded, errors swallowed.
  void RunPageScript(const std::string& text);
  // WM_VIEWER_ACTIVATE: restored and brought to the front. WM_VIEWER_FLIPTOPAGE: the same, then
  // "flipToPage(<parameter>)". WM_VIEWER_OPENLINK: the interface object's link opened (OpenLink).
  // Other requests are ignored. An error of the interface object is shown in an error message box.
  void HandleRequest(const platform::WindowRequest& request);
  // Fetches the link text from the interface object (GetRequestText, then GetLinkText), resolves
  // it and opens the file; each failure is reported in an information message box. Nothing
  // without an interface object. Errors of the interface object propagate.
  void OpenLink();

  platform::Window& Window() { return *window_; }

  std::u16string FTitle;
  std::unique_ptr<TUrlDefinition> FUrlDefinitions;
  std::int32_t FPageNumber = 0;
  // The interface object; held here while the browser host uses it, so it outlives the window.
  std::unique_ptr<platform::InterfaceObject> FExternal;

 private:
  void OnShow() override { FormShow(); }
  void OnKey(const platform::KeyMessage& key) override { HandleChildKey(key); }
  void OnTimer() override {}
  void OnRequest(const platform::WindowRequest& request) override { HandleRequest(request); }
  void Activate();
  // The start page's folder, and the Flash runtime where the platform's runtime is a script, served
  // to the pages.
  void ServePages(const std::string& folder);

  ViewerServices& services_;
  LinkBase linkBase_;
  platform::Rect edtMock_ = kEdtMockDesign;
  std::unique_ptr<platform::Window> window_;  // last: it reports to this object until destroyed
};

}  // namespace tessaro::viewer
