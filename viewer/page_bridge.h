#pragma once
// The page bridge built into the viewer where no interface library is registered (Linux): the
// page's external object is the browser's own (Browser::SetExternalHandler), which only carries
// the page's calls as strings; the bridge turns them into the same window requests the interface
// library's object sends.

#include <deque>
#include <string>

#include "platform/browser.h"
#include "platform/components.h"
#include "platform/interface_object.h"
#include "platform/viewer_requests.h"
#include "viewer/viewer_services.h"

namespace tessaro::viewer {

// The page-facing methods, as the page calls them on window.external (names matched ignoring
// letter case, as late binding does):
//   Activate()          -> WM_VIEWER_ACTIVATE
//   FlipToPage(n)       -> WM_VIEWER_FLIPTOPAGE with n (a whole number within 32 bits; anything
//                          else is dropped)
//   OpenLink(text)      -> the link text is queued for GetLinkText, then WM_VIEWER_OPENLINK
// Other calls, and any call before SetHostWindow, are dropped. Requests are posted, so two links
// asked for at once are both kept: each GetLinkText takes the oldest text not yet taken (the last
// one taken again when none is waiting).
class PageBridge final : public platform::InterfaceObject {
 public:
  void ExposeTo(platform::Browser& browser) override;
  void SetHostWindow(platform::Window& window) override;
  std::u16string GetRequestText() override { return requestText_; }
  std::u16string GetLinkText() override;

  // One call of the page (what the browser's external handler receives).
  void Receive(const platform::ExternalCall& call);

 private:
  platform::Window* host_ = nullptr;
  std::u16string requestText_;
  std::deque<std::u16string> pendingLinks_;
  std::u16string linkText_;
};

// The interface objects a viewer window gets on this machine: a page bridge where the platform
// builds the bridge in (InterfaceProvision::BuiltIn), else what libraryObject makes (the interface
// library's object, or nullptr).
InterfaceObjectFactory InterfaceObjectsFor(const platform::Components& components,
                                           InterfaceObjectFactory libraryObject);

}  // namespace tessaro::viewer
