/*
 * Answers a browser control's ambient-property reads for its BrowserSite. Invoke switches on the
 * dispatch id and writes the answer into the result VARIANT, calling Font and DisplayName for the
 * two properties that need a lookup. QueryInterface, AddRef and Release go to the site, so the
 * object has no identity of its own. Kind decides whether download control is answered, how the
 * name is found, and whether a release reaches the site's counter.
 */
#include "platform/win32/ambient_properties.h"

#include <mshtmdid.h>
#include <olectl.h>

#include "platform/win32/browser_site.h"

namespace tessaro::platform::win32 {
namespace {

// Images, videos and background sounds; no ActiveX downloads; no cached copies; UTF-8 URLs; and
// no dialog boxes of the browser's own, script errors included.
constexpr LONG kDownloadControl = 0x10 | 0x20 | 0x40 | 0x400 | 0x4000 | 0x40000 | 0x40000000;
// The launcher window's browser component.
constexpr wchar_t kPlainSiteName[] = L"WebBrowser";

void SetBool(VARIANT* v, bool value) {
  V_VT(v) = VT_BOOL;
  V_BOOL(v) = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetInt(VARIANT* v, LONG value) {
  V_VT(v) = VT_I4;
  V_I4(v) = value;
}

}  // namespace

STDMETHODIMP AmbientProperties::QueryInterface(REFIID riid, void** out) {
  // The site maps IID_IDispatch back to this object, so a query for IDispatch returns it again,
  // and any other id returns one of the site's interfaces.
  return site_.QueryInterface(riid, out);
}

STDMETHODIMP_(ULONG) AmbientProperties::AddRef() { return site_.AddRef(); }

// For the viewer's host a release reports 1 and leaves the site's counter as it is.
STDMETHODIMP_(ULONG) AmbientProperties::Release() { return kind_ == Kind::ViewerHost ? 1 : site_.Release(); }

STDMETHODIMP AmbientProperties::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP AmbientProperties::GetTypeInfo(UINT, LCID, ITypeInfo** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

HFONT AmbientProperties::Font() const {
  // The site takes its parent's font when the parent has one.
  if (site_.Parent()) {
    // WM_GETFONT gives null when the parent draws with the system font, which falls through to the
    // stock GUI font.
    if (auto font = reinterpret_cast<HFONT>(SendMessageW(site_.Parent(), WM_GETFONT, 0, 0))) return font;
  }
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The viewer's host: the control's default property (dispatch id 0) as text; "" when there is no
// control yet or it has no such property.
BSTR AmbientProperties::DisplayName() const {
  if (kind_ == Kind::PlainSite) return SysAllocString(kPlainSiteName);
  IDispatch* control = nullptr;
  if (site_.Control() &&
      SUCCEEDED(site_.Control()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&control)))) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT name;
    VariantInit(&name);
    const HRESULT hr = control->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                       &none, &name, nullptr, nullptr);
    control->Release();
    // The property's value is converted in place; on success the BSTR it now holds belongs to the
    // caller, and on failure VariantClear frees whatever the property returned.
    if (SUCCEEDED(hr) && SUCCEEDED(VariantChangeType(&name, &name, 0, VT_BSTR))) return V_BSTR(&name);
    VariantClear(&name);
  }
  return SysAllocString(L"");
}

STDMETHODIMP AmbientProperties::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                                       EXCEPINFO*, UINT*) {
  // Only property reads that have somewhere to put the result are answered; method calls and
  // property writes get DISP_E_MEMBERNOTFOUND.
  if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
  switch (id) {
    case DISPID_AMBIENT_DLCONTROL:
      if (kind_ != Kind::ViewerHost) return DISP_E_MEMBERNOTFOUND;
      SetInt(result, kDownloadControl);
      return S_OK;
    case DISPID_AMBIENT_AUTOCLIP:
    case DISPID_AMBIENT_SUPPORTSMNEMONICS:
    case DISPID_AMBIENT_USERMODE:
    case DISPID_AMBIENT_MESSAGEREFLECT:
      SetBool(result, true);
      return S_OK;
    case DISPID_AMBIENT_SHOWHATCHING:
    case DISPID_AMBIENT_SHOWGRABHANDLES:
    case DISPID_AMBIENT_UIDEAD:
      SetBool(result, false);
      return S_OK;
    case DISPID_AMBIENT_LOCALEID:
      SetInt(result, static_cast<LONG>(GetUserDefaultLCID()));
      return S_OK;
    case DISPID_AMBIENT_FORECOLOR:
      SetInt(result, static_cast<LONG>(GetSysColor(COLOR_WINDOWTEXT)));
      return S_OK;
    case DISPID_AMBIENT_BACKCOLOR:
      SetInt(result, static_cast<LONG>(GetSysColor(COLOR_WINDOW)));
      return S_OK;
    case DISPID_AMBIENT_FONT: {
      LOGFONTW logFont{};
      if (!GetObjectW(Font(), sizeof logFont, &logFont)) return DISP_E_MEMBERNOTFOUND;
      HDC screen = GetDC(nullptr);
      // Without a screen DC the conversion assumes 96 dots per inch.
      const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
      if (screen) ReleaseDC(nullptr, screen);
      // A negative lfHeight gives the character height and a positive one the cell height; both
      // are taken by size alone.
      const LONG height = logFont.lfHeight < 0 ? -logFont.lfHeight : logFont.lfHeight;
      FONTDESC desc{};
      desc.cbSizeofstruct = sizeof desc;
      desc.lpstrName = logFont.lfFaceName;
      // Example: lfHeight -16 at 96 dpi gives MulDiv(16, 72, 96) = 12 points, stored as 120000
      // because CY keeps four decimal places.
      desc.cySize.int64 = static_cast<LONGLONG>(MulDiv(height, 72, dpi)) * 10000;  // points, fixed-point
      desc.sWeight = static_cast<SHORT>(logFont.lfWeight);
      desc.sCharset = logFont.lfCharSet;
      desc.fItalic = logFont.lfItalic != 0;
      desc.fUnderline = logFont.lfUnderline != 0;
      desc.fStrikethrough = logFont.lfStrikeOut != 0;
      IDispatch* font = nullptr;
      // The new font's reference passes to the caller with the result VARIANT.
      if (FAILED(OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(&font))))
        return DISP_E_MEMBERNOTFOUND;
      V_VT(result) = VT_DISPATCH;
      V_DISPATCH(result) = font;
      return S_OK;
    }
    case DISPID_AMBIENT_DISPLAYNAME:
      V_VT(result) = VT_BSTR;
      // DisplayName returns a newly allocated string in every case, so the caller always owns a
      // BSTR to free.
      V_BSTR(result) = DisplayName();
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

}  // namespace tessaro::platform::win32
