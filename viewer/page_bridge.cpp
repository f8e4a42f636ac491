/*
 * Adapts the browser's string-based external calls into viewer window requests. ExposeTo routes
 * every page call to Receive, which ignores calls until SetHostWindow has supplied a window. Each
 * recognised call stores its name as the request text and posts a request. OpenLink also queues
 * its text for GetLinkText to hand out oldest first.
 */
#include "viewer/page_bridge.h"

#include <charconv>
#include <cstdint>

#include "common/ascii_case.h"
#include "common/utf8.h"
#include "platform/ui.h"

namespace tessaro::viewer {
namespace {

// A page number as the page's script gives it ("7", "-3"); nothing for fractions, text or
// numbers outside 32 bits.
bool ParsePageNumber(const std::string& text, std::int32_t& number) {
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, error] = std::from_chars(first, last, number);
  // Rejects trailing text ("7a"), a leading "+", an empty string, and values outside 32 bits,
  // which from_chars reports as result_out_of_range.
  return error == std::errc() && end == last && first != last;
}

}  // namespace

void PageBridge::ExposeTo(platform::Browser& browser) {
  // The handler captures this, so the bridge must outlive the browser's use of the handler.
  browser.SetExternalHandler([this](const platform::ExternalCall& call) { Receive(call); });
}

void PageBridge::SetHostWindow(platform::Window& window) { host_ = &window; }

std::u16string PageBridge::GetLinkText() {
  if (!pendingLinks_.empty()) {
    // With nothing queued, linkText_ keeps the last taken text and it is returned again.
    linkText_ = std::move(pendingLinks_.front());
    pendingLinks_.pop_front();
  }
  return linkText_;
}

void PageBridge::Receive(const platform::ExternalCall& call) {
  if (host_ == nullptr) return;
  if (EqualsIgnoringAsciiCase(call.name, "Activate")) {
    requestText_ = u"Activate";
    host_->PostRequest({platform::WM_VIEWER_ACTIVATE, 0});
  } else if (EqualsIgnoringAsciiCase(call.name, "FlipToPage")) {
    std::int32_t page = 0;
    if (!ParsePageNumber(call.argument, page)) return;
    requestText_ = u"FlipToPage";
    host_->PostRequest({platform::WM_VIEWER_FLIPTOPAGE, page});
  } else if (EqualsIgnoringAsciiCase(call.name, "OpenLink")) {
    requestText_ = u"OpenLink";
    // The text is queued before the request is posted, so it is already waiting when the window
    // handles the request and calls GetLinkText.
    pendingLinks_.push_back(Utf8ToWide(call.argument));
    host_->PostRequest({platform::WM_VIEWER_OPENLINK, 0});
  }
}

InterfaceObjectFactory InterfaceObjectsFor(const platform::Components& components,
                                           InterfaceObjectFactory libraryObject) {
  if (components.InterfaceProvisionKind() == platform::InterfaceProvision::BuiltIn)
    return [] { return std::make_unique<PageBridge>(); };
  return libraryObject;
}

}  // namespace tessaro::viewer
