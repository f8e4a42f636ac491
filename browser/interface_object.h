#pragma once
// The viewer's interface object: the page's external object (window.external), which carries the
// page's requests to the viewer window. Windows: the COM object of the interface library in the
// book's folder (ITessaroInterface); Linux: the page bridge built into the viewer
// (browser/page_bridge.h).

#include <stdexcept>
#include <string>

#include "platform/browser.h"
#include "platform/ui.h"

namespace tessaro::browser {

// The requests the object delivers to its host window (Windows: window messages, WM_USER + n).
inline constexpr unsigned WM_VIEWER_ACTIVATE = platform::kActivateRequest;
inline constexpr unsigned WM_VIEWER_FLIPTOPAGE = platform::kFlipToPageRequest;
inline constexpr unsigned WM_VIEWER_OPENLINK = platform::kOpenLinkRequest;

// A call the object failed (Windows: a negative HRESULT); what() describes it.
class InterfaceObjectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TessaroInterface {
 public:
  virtual ~TessaroInterface() = default;

  // Makes this object the external object of the pages that browser loads from now on (the
  // browser host keeps it until it is destroyed). The object must outlive the browser's use of it.
  virtual void ExposeTo(platform::Browser& browser) = 0;

  // The window the page's requests go to, as WindowRequests (WM_VIEWER_*): activate, flip to a
  // page (the signed page number as the parameter), open a link. Until it is set, requests are
  // dropped. Throws InterfaceObjectError when the object refuses the window.
  virtual void SetHostWindow(platform::Window& window) = 0;

  // The text of the last request. Throws InterfaceObjectError on failure.
  virtual std::u16string GetRequestText() = 0;
  // The link request text of the last open-link request ("LinkToId:intro", "LinkToUrl:a.pdf").
  // Throws InterfaceObjectError on failure.
  virtual std::u16string GetLinkText() = 0;
};

}  // namespace tessaro::browser
