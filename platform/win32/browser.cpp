// The browser control on Win32: the platform's HTML browser control, created over COM and
// activated in place in a minimal site (client site, in-place site and frame in one object).
#include "platform/win32/ui_win32.h"

#include <ole2.h>
#include <exdisp.h>
#include <mshtml.h>

#include <utility>

namespace tessaro::platform::win32 {
namespace {

// One counted reference to a COM object, released at the end.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() { Reset(); }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // For out-parameters: drops what is held and hands out the slot.
  T** Put() {
    Reset();
    return &object_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }
  void Reset() {
    if (object_) object_->Release();
    object_ = nullptr;
  }

 private:
  T* object_ = nullptr;
};

// A BSTR owned until the end.
class Bstr {
 public:
  explicit Bstr(const std::wstring& text) : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~Bstr() { SysFreeString(text_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR get() const { return text_; }

 private:
  BSTR text_;
};

// COM objects delete themselves in Release, never through an interface pointer, so the interfaces'
// lack of virtual destructors is as intended.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The container side the control talks to. It offers no UI handler and no ambient properties,
// so the control keeps its default behaviour there.
class Site final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
 public:
  explicit Site(HWND parent) : parent_(parent) {}
  virtual ~Site() = default;

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_IUnknown || riid == IID_IOleClientSite)
      *out = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
      *out = static_cast<IOleInPlaceSite*>(this);
    else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame)
      *out = static_cast<IOleInPlaceFrame*>(this);
    else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IOleClientSite
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** out) override {
    *out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetContainer(IOleContainer** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow
  STDMETHODIMP GetWindow(HWND* out) override {
    *out = parent_;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
    *frame = this;
    AddRef();
    *document = nullptr;
    GetClientRect(parent_, position);
    GetClientRect(parent_, clip);
    info->fMDIApp = FALSE;
    info->hwndFrame = parent_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
  STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
  STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

  // IOleInPlaceUIWindow
  STDMETHODIMP GetBorder(LPRECT) override { return E_NOTIMPL; }
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }

  // IOleInPlaceFrame
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

 private:
  HWND parent_;
  LONG refs_ = 1;
};

#pragma GCC diagnostic pop

class ComBrowser final : public HostedBrowser {
 public:
  explicit ComBrowser(HWND parent) : site_(new Site(parent)) {
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, object_.PutVoid())))
      throw BrowserError("the browser control can't be created");
    object_->SetClientSite(site_);
    OleSetContainedObject(object_.get(), TRUE);
    RECT client{};
    GetClientRect(parent, &client);
    object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, parent, &client);
    if (FAILED(object_->QueryInterface(IID_IWebBrowser2, browser_.PutVoid())))
      throw BrowserError("the browser control has no IWebBrowser2");
  }

  ~ComBrowser() override {
    ComRef<IOleInPlaceObject> inPlace;
    if (SUCCEEDED(object_->QueryInterface(IID_IOleInPlaceObject, inPlace.PutVoid()))) inPlace->InPlaceDeactivate();
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
    browser_.Reset();
    object_.Reset();
    site_->Release();
  }

  ComBrowser(const ComBrowser&) = delete;
  ComBrowser& operator=(const ComBrowser&) = delete;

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

  // Windows books play their movies in the registered player; no runtime script goes into pages.
  void AddScriptToPages(const std::string&) override {}

  // Kept for the viewer's host, which answers the control's request for an external object; this
  // plain site offers none, so pages of the launcher see no external object.
  void SetExternalHandler(ExternalHandler handler) override { external_ = std::move(handler); }

 private:
  bool Document(ComRef<IHTMLDocument2>& document) {
    ComRef<IDispatch> dispatch;
    if (FAILED(browser_->get_Document(dispatch.Put())) || !dispatch) return false;
    return SUCCEEDED(dispatch->QueryInterface(IID_IHTMLDocument2, document.PutVoid())) && document;
  }

  Site* site_;  // one reference of our own, released last
  ComRef<IOleObject> object_;
  ComRef<IWebBrowser2> browser_;
  ExternalHandler external_;
};

}  // namespace

std::unique_ptr<HostedBrowser> MakeBrowser(HWND parent) { return std::make_unique<ComBrowser>(parent); }

}  // namespace tessaro::platform::win32
