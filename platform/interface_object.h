#pragma once
// The viewer's interface object: the page's external object (window.external), which carries the
// page's requests to the viewer window. Windows: the COM object of the interface library in the
// book's folder (ITessaroInterface). Linux has no interface library: the viewer's own page bridge
// (viewer/page_bridge.h) serves the page over the browser's external handler.

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/browser.h"
#include "platform/ui.h"

namespace tessaro::platform {

// A call the object failed (Windows: a negative HRESULT); what() describes it.
class InterfaceObjectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class InterfaceObject {
 public:
  virtual ~InterfaceObject() = default;

  // Makes this object the external object of the pages that browser loads from now on (the
  // browser host keeps it until it is destroyed). The object must outlive the browser's use of it.
  virtual void ExposeTo(Browser& browser) = 0;

  // The window the page's requests go to, as WindowRequests (platform/viewer_requests.h):
  // activate, flip to a page (the signed page number as the parameter), open a link. Until it is
  // set, requests are dropped. Throws InterfaceObjectError when the object refuses the window.
  virtual void SetHostWindow(Window& window) = 0;

  // The text of the last request. Throws InterfaceObjectError on failure.
  virtual std::u16string GetRequestText() = 0;
  // The link request text of the last open-link request ("LinkToId:intro", "LinkToUrl:a.pdf").
  // Throws InterfaceObjectError on failure.
  virtual std::u16string GetLinkText() = 0;
};

// Windows: the interface library's COM object, created by its class identifier and asked for
// ITessaroInterface; nullptr when the class isn't registered, the interface is missing or the
// creation fails. Linux: always nullptr, as there is no interface library (the components port
// answers InterfaceProvision::BuiltIn).
std::unique_ptr<InterfaceObject> CreateInterfaceObject();

}  // namespace tessaro::platform
