// The browser control on Win32: the platform's HTML browser control, created over COM and
// activated in place in a site of the browser's own (see browser_site.h).
#include "platform/win32/ui_win32.h"

#include <ole2.h>
#include <exdisp.h>
#include <mshtml.h>

#include <utility>

#include "platform/win32/browser_site.h"
#include "platform/win32/com_ref.h"

namespace tessaro::platform::win32 {
namespace {

class ComBrowser final : public HostedBrowser {
 public:
  explicit ComBrowser(std::unique_ptr<BrowserSite> site) : site_(std::move(site)) {
    const HWND parent = site_->Parent();
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                object_.PutVoid())))
      throw BrowserError("the browser control can't be created");
    site_->SetControl(object_.get());
    object_->SetClientSite(site_.get());
    OleSetContainedObject(object_.get(), TRUE);
    RECT client{};
    GetClientRect(parent, &client);
    object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.get(), 0, parent, &client);
    if (FAILED(object_->QueryInterface(IID_IWebBrowser2, browser_.PutVoid())))
      throw BrowserError("the browser control has no IWebBrowser2");
  }

  ~ComBrowser() override {
    ComRef<IOleInPlaceObject> inPlace;
    if (SUCCEEDED(object_->QueryInterface(IID_IOleInPlaceObject, inPlace.PutVoid())))
      inPlace->InPlaceDeactivate();
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
    site_->SetControl(nullptr);
    browser_.Reset();
    object_.Reset();
  }

  ComBrowser(const ComBrowser&) = delete;
  ComBrowser& operator=(const ComBrowser&) = delete;

  BrowserSite& Site() override { return *site_; }

  void Resize(const RECT& client) override {
    ComRef<IOleInPlaceObject> inPlace;
    if (SUCCEEDED(object_->QueryInterface(IID_IOleInPlaceObject, inPlace.PutVoid())))
      inPlace->SetObjectRects(&client, &client);
  }

  void Navigate(const std::u16string& address) override {
    Bstr url(Wide(address));
    VARIANT empty;
    VariantInit(&empty);
    const HRESULT hr = browser_->Navigate(url.get(), &empty, &empty, &empty, &empty);
    if (FAILED(hr)) throw BrowserError("navigation refused");
  }

  bool HasDocument() override {
    ComRef<IHTMLDocument2> document;
    return Document(document);
  }

  void RunScript(const std::string& script) override {
    ComRef<IHTMLDocument2> document;
    if (!Document(document)) return;
    ComRef<IHTMLWindow2> window;
    if (FAILED(document->get_parentWindow(window.Put())) || !window) return;
    Bstr code(AnsiToWide(script));
    Bstr language(L"JavaScript");
    VARIANT result;
    VariantInit(&result);
    // A page without the function, or a script that fails, simply loses the call.
    window->execScript(code.get(), language.get(), &result);
    VariantClear(&result);
  }

  // Pages load from their paths, and movies play in the registered player: nothing is served and
  // no runtime script goes into pages.
  void ServeFolder(const std::string&, const std::string&) override {}
  void AddScriptToPages(const std::string&, const std::string&) override {}

  // Kept for the viewer's host, which answers the control's request for an external object; this
  // plain site offers none, so pages of the launcher see no external object.
  void SetExternalHandler(ExternalHandler handler) override { external_ = std::move(handler); }

 private:
  bool Document(ComRef<IHTMLDocument2>& document) {
    ComRef<IDispatch> dispatch;
    if (FAILED(browser_->get_Document(dispatch.Put())) || !dispatch) return false;
    return SUCCEEDED(dispatch->QueryInterface(IID_IHTMLDocument2, document.PutVoid())) && document;
  }

  std::unique_ptr<BrowserSite> site_;  // outlives the control, which may call it until closed
  ComRef<IOleObject> object_;
  ComRef<IWebBrowser2> browser_;
  ExternalHandler external_;
};

}  // namespace

std::unique_ptr<HostedBrowser> MakeBrowser(HWND parent) {
  return std::make_unique<ComBrowser>(std::make_unique<BrowserSite>(parent));
}

std::unique_ptr<HostedBrowser> MakeBrowser(std::unique_ptr<BrowserSite> site) {
  return std::make_unique<ComBrowser>(std::move(site));
}

}  // namespace tessaro::platform::win32
