/*
 * Implements the viewer's browser site. QueryInterface hands out the embedded UI handler for
 * IID_IDocHostUIHandler and sends every other request to BrowserSite. The handler reports flat,
 * borderless host flags, keeps the browser's own drop target and data objects, and gives pages the
 * object that SetExternal stored, with a reference of its own on each hand-out.
 */
#include "platform/win32/custom_web_browser.h"

#include <mshtmdid.h>
#include <olectl.h>

namespace tessaro::platform::win32 {
namespace {

constexpr DWORD kHostFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_FLAT_SCROLLBAR;

}  // namespace

TCustomWebBrowser::TCustomWebBrowser(HWND parent)
    : BrowserSite(parent, AmbientProperties::Kind::ViewerHost) {}

TCustomWebBrowser::~TCustomWebBrowser() { SetExternal(nullptr); }

// AddRef comes before Release, so passing the object already held never lets its count reach zero
// between the two calls.
void TCustomWebBrowser::SetExternal(ITessaroInterface* object) {
  if (object) object->AddRef();
  if (FExternal) FExternal->Release();
  FExternal = object;
}

STDMETHODIMP TCustomWebBrowser::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  if (riid == IID_IDocHostUIHandler) {
    *out = static_cast<IDocHostUIHandler*>(&uiHandler_);
    uiHandler_.AddRef();
    return S_OK;
  }
  return BrowserSite::QueryInterface(riid, out);
}

STDMETHODIMP TCustomWebBrowser::UiHandler::GetHostInfo(DOCHOSTUIINFO* info) {
  if (!info) return E_POINTER;
  info->dwFlags = kHostFlags;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  return S_OK;
}

STDMETHODIMP TCustomWebBrowser::UiHandler::GetDropTarget(IDropTarget*, IDropTarget** replacement) {
  if (replacement) *replacement = nullptr;
  return S_FALSE;
}

STDMETHODIMP TCustomWebBrowser::UiHandler::GetExternal(IDispatch** out) {
  // A null out pointer is an error only when there is an object to return; with none, S_FALSE
  // still reports "no external object".
  if (!out) return host_.FExternal ? E_POINTER : S_FALSE;
  *out = nullptr;
  if (!host_.FExternal) return S_FALSE;
  host_.FExternal->AddRef();
  *out = host_.FExternal;
  return S_OK;
}

STDMETHODIMP TCustomWebBrowser::UiHandler::FilterDataObject(IDataObject*, IDataObject** replacement) {
  if (replacement) *replacement = nullptr;
  return S_FALSE;
}

}  // namespace tessaro::platform::win32
