/*
 * Implements the parts of the browser control's container that need more than a constant answer.
 * QueryInterface casts to the base matching each interface id and hands out the ambient-properties
 * object for IDispatch. The reference counter is interlocked but never frees the object.
 * GetWindowContext gives the control the site itself as its frame and the parent window's whole
 * client area as its position and clip.
 */
#include "platform/win32/browser_site.h"

namespace tessaro::platform::win32 {

STDMETHODIMP BrowserSite::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  // IUnknown is the IOleClientSite base, so every query for IUnknown returns the same pointer.
  if (riid == IID_IUnknown || riid == IID_IOleClientSite)
    *out = static_cast<IOleClientSite*>(this);
  else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
    *out = static_cast<IOleInPlaceSite*>(this);
  else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame)
    *out = static_cast<IOleInPlaceFrame*>(this);
  else if (riid == IID_IOleControlSite)
    *out = static_cast<IOleControlSite*>(this);
  else if (riid == IID_IPropertyNotifySink)
    *out = static_cast<IPropertyNotifySink*>(this);
  else if (riid == IID_ISimpleFrameSite)
    *out = static_cast<ISimpleFrameSite*>(this);
  else if (riid == IID_IDispatch)
    *out = static_cast<IDispatch*>(&ambient_);
  else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Each successful query adds one reference to the site, IDispatch included.
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) BrowserSite::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }

// The owner destroys the site; a count that reaches zero only means the control holds none.
STDMETHODIMP_(ULONG) BrowserSite::Release() {
  const LONG left = InterlockedDecrement(&refs_);
  // The count is reported as at least zero, so extra releases never come back as a huge unsigned
  // number.
  return static_cast<ULONG>(left > 0 ? left : 0);
}

STDMETHODIMP BrowserSite::GetMoniker(DWORD, DWORD, IMoniker** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP BrowserSite::GetContainer(IOleContainer** out) {
  if (out) *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP BrowserSite::GetWindow(HWND* out) {
  if (!out) return E_POINTER;
  *out = parent_;
  return S_OK;
}

STDMETHODIMP BrowserSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                           LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
  if (!frame || !document || !position || !clip || !info) return E_POINTER;
  *frame = this;
  AddRef();
  *document = nullptr;
  GetClientRect(parent_, position);
  GetClientRect(parent_, clip);
  info->fMDIApp = FALSE;
  info->hwndFrame = parent_;
  // With no accelerator table the frame gives the control no accelerators.
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

STDMETHODIMP BrowserSite::GetExtendedControl(IDispatch** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

}  // namespace tessaro::platform::win32
