#pragma once
// The ambient properties a browser control reads from its site through IDispatch: user mode,
// locale, colours, font and name, and for the viewer's host also how pages are downloaded. Only
// property reads of the listed ids are answered; everything else is DISP_E_MEMBERNOTFOUND.
// The object lives inside its site and counts on the site's counter.

#include <ole2.h>

namespace tessaro::platform::win32 {

class BrowserSite;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

class AmbientProperties final : public IDispatch {
 public:
  enum class Kind {
    // The launcher's plain site: no download control (the control keeps its defaults), named
    // after the window's browser component; references count as the site's.
    PlainSite,
    // The viewer's host: the download control too, named by the control's own name property; a
    // release never changes the site's counter (the host's life is its window's).
    ViewerHost,
  };

  AmbientProperties(BrowserSite& site, Kind kind) : site_(site), kind_(kind) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** out) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                      UINT*) override;

 private:
  HFONT Font() const;
  BSTR DisplayName() const;

  BrowserSite& site_;
  Kind kind_;
};

#pragma GCC diagnostic pop

}  // namespace tessaro::platform::win32
