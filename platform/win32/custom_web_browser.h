#pragma once
// The viewer's browser host: the browser control's site, answering the control's questions about
// its user interface (IDocHostUIHandler: flat scroll bars without a 3D border, the browser's own
// menus and keys, the page's external object) and its ambient properties (IDispatch: how pages
// are downloaded, silently, in user mode).
//
// The two added interfaces share the site's counter but never end its life: a reference taken
// on them counts, a release of one returns 1 and changes nothing. The host belongs to the browser
// that holds it and goes with the viewer window.

#include <ole2.h>
#include <mshtmhst.h>

#include "VRInterface.h"
#include "platform/win32/browser_site.h"

namespace tessaro::platform::win32 {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

class TCustomWebBrowser final : public BrowserSite {
 public:
  // parent is the window the control is placed in; its font and colours are the host's.
  explicit TCustomWebBrowser(HWND parent);
  // Releases the external object.
  ~TCustomWebBrowser() override;

  // The object pages reach as window.external; the host takes a reference of its own and drops
  // the one it held before. nullptr leaves the page without an external object.
  void SetExternal(ITessaroInterface* object);
  ITessaroInterface* External() const { return FExternal; }

  // The UI handler for IID_IDocHostUIHandler, and the site's interfaces otherwise (IDispatch: the
  // ambient properties, download control included).
  STDMETHODIMP QueryInterface(REFIID riid, void** out) override;

 private:
  class UiHandler final : public IDocHostUIHandler {
   public:
    explicit UiHandler(TCustomWebBrowser& host) : host_(host) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override { return host_.QueryInterface(riid, out); }
    STDMETHODIMP_(ULONG) AddRef() override { return host_.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_FALSE; }
    STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override;
    STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                        IOleInPlaceUIWindow*) override {
      return S_FALSE;
    }
    STDMETHODIMP HideUI() override { return S_FALSE; }
    STDMETHODIMP UpdateUI() override { return S_FALSE; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_FALSE; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_FALSE; }
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_FALSE; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_FALSE; }
    STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
    STDMETHODIMP GetOptionKeyPath(LPOLESTR*, DWORD) override { return S_FALSE; }
    STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget** replacement) override;
    STDMETHODIMP GetExternal(IDispatch** out) override;
    STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR*) override { return S_FALSE; }
    STDMETHODIMP FilterDataObject(IDataObject*, IDataObject** replacement) override;

   private:
    TCustomWebBrowser& host_;
  };

  ITessaroInterface* FExternal = nullptr;
  UiHandler uiHandler_{*this};
};

#pragma GCC diagnostic pop

}  // namespace tessaro::platform::win32
