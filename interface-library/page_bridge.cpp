/*
 * Implements the page bridge COM object. A page's IDispatch calls are resolved through the type
 * library loaded from this DLL and reach the ITessaroInterface methods, which post viewer messages
 * to the host window and record the request's name. The bridge whose SetHostWindow runs on the
 * window's own thread subclasses that window and marks it with a property. That bridge then queues
 * link texts, both its own and those other bridges send it by WM_COPYDATA. SetHostWindow must come
 * before any request, and the viewer later drains the queue with GetLinkText.
 */
#include "page_bridge.h"

#include <commctrl.h>

#include <new>

#include "module.h"

namespace tessaro::interface_library {
namespace {

// Marks the window served by a bridge, and tags link texts sent to it.
constexpr wchar_t kServedProperty[] = L"TessaroPageBridge";
// Sent as dwData with each link text; the subclass procedure takes only WM_COPYDATA carrying this
// value and passes any other copy-data message on.
constexpr ULONG_PTR kLinkTextTag = 0x4B4C5154;

// Null out gives E_POINTER; an empty text still yields a non-null empty BSTR unless allocation
// fails.
HRESULT ToBstr(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

HRESULT PageBridge::Create(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // The type library is read from this DLL itself, so the object works whether or not (and
  // wherever) the library is registered.
  ITypeLib* library = nullptr;
  HRESULT hr = LoadTypeLibEx(ModulePath().c_str(), REGKIND_NONE, &library);
  if (FAILED(hr)) return hr;
  ITypeInfo* typeInfo = nullptr;
  hr = library->GetTypeInfoOfGuid(IID_ITessaroInterface, &typeInfo);
  library->Release();
  if (FAILED(hr)) return hr;
  // Only the type info is kept; the bridge's destructor releases it, or the next lines do if
  // allocation fails.
  auto* bridge = new (std::nothrow) PageBridge(typeInfo);
  if (!bridge) {
    typeInfo->Release();
    return E_OUTOFMEMORY;
  }
  // The object starts with one reference, and QueryInterface adds the caller's. Release then drops
  // the starting one, so after a refused riid the count reaches zero and the object deletes
  // itself.
  hr = bridge->QueryInterface(riid, out);
  bridge->Release();
  return hr;
}

// Each live bridge holds one module reference, so DllCanUnloadNow answers S_FALSE while any
// exists.
PageBridge::PageBridge(ITypeInfo* typeInfo) : typeInfo_(typeInfo) { AddModuleReference(); }

PageBridge::~PageBridge() {
  // The subclass goes first, so the window procedure can no longer reach this object once it is
  // deleted.
  StopServing();
  typeInfo_->Release();
  ReleaseModuleReference();
}

STDMETHODIMP PageBridge::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  // All three identities return the same pointer, so IUnknown comparisons between them agree.
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_ITessaroInterface) {
    *out = static_cast<ITessaroInterface*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) PageBridge::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }

STDMETHODIMP_(ULONG) PageBridge::Release() {
  const LONG left = InterlockedDecrement(&refs_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP PageBridge::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

STDMETHODIMP PageBridge::GetTypeInfo(UINT index, LCID, ITypeInfo** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // There is a single type info, at index 0.
  if (index != 0) return DISP_E_BADINDEX;
  typeInfo_->AddRef();
  *out = typeInfo_;
  return S_OK;
}

STDMETHODIMP PageBridge::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  // IDispatch requires riid to be IID_NULL; anything else is refused before the type library is
  // consulted.
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  return DispGetIDsOfNames(typeInfo_, names, count, ids);
}

STDMETHODIMP PageBridge::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                EXCEPINFO* exception, UINT* argumentError) {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  return DispInvoke(static_cast<ITessaroInterface*>(this), typeInfo_, id, flags, params, result, exception,
                    argumentError);
}

HRESULT PageBridge::Post(UINT message, WPARAM wParam, const wchar_t* request) {
  // host_ may name a window destroyed since SetHostWindow, hence the IsWindow check.
  if (!host_ || !IsWindow(host_)) return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
  if (!PostMessageW(host_, message, wParam, 0)) return HRESULT_FROM_WIN32(GetLastError());
  // request_ changes only after the message is out, so a failed request leaves GetRequestText's
  // earlier answer.
  request_ = request;
  return S_OK;
}

STDMETHODIMP PageBridge::Activate() { return Post(platform::WM_VIEWER_ACTIVATE, 0, L"Activate"); }

STDMETHODIMP PageBridge::FlipToPage(LONG page) {
  // Sign-extended, so the window reads the page back as a signed 32-bit number.
  return Post(platform::WM_VIEWER_FLIPTOPAGE, static_cast<WPARAM>(static_cast<LONG_PTR>(page)),
              L"FlipToPage");
}

STDMETHODIMP PageBridge::SetHostWindow(LONG window) {
  // Window handles are 32-bit values on 64-bit Windows too; sign extension restores the handle.
  HWND handle = reinterpret_cast<HWND>(static_cast<LONG_PTR>(window));
  // A rejected handle leaves host_ and any current service unchanged.
  if (!handle || !IsWindow(handle)) return E_INVALIDARG;
  host_ = handle;
  // Setting the same window again keeps the subclass and queue; a different window first drops
  // service of the old one.
  if (served_ != handle) {
    StopServing();
    // Only the window's own thread may serve it, and a bridge defers when the window already
    // carries another bridge's mark.
    if (GetWindowThreadProcessId(handle, nullptr) == GetCurrentThreadId() &&
        !GetPropW(handle, kServedProperty))
      Serve(handle);
  }
  return S_OK;
}

void PageBridge::Serve(HWND window) {
  // The subclass id and reference data are both this, so HostWindowProc finds its bridge and
  // StopServing removes only this subclass; on failure served_ stays null.
  if (!SetWindowSubclass(window, HostWindowProc, reinterpret_cast<UINT_PTR>(this),
                         reinterpret_cast<DWORD_PTR>(this)))
    return;
  SetPropW(window, kServedProperty, reinterpret_cast<HANDLE>(this));
  served_ = window;
}

void PageBridge::StopServing() {
  if (!served_) return;
  if (IsWindow(served_)) {
    RemoveWindowSubclass(served_, HostWindowProc, reinterpret_cast<UINT_PTR>(this));
    // The property is removed only while it still names this bridge.
    if (GetPropW(served_, kServedProperty) == reinterpret_cast<HANDLE>(this))
      RemovePropW(served_, kServedProperty);
  }
  served_ = nullptr;
}

LRESULT CALLBACK PageBridge::HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR data) {
  auto* self = reinterpret_cast<PageBridge*>(data);
  if (message == WM_COPYDATA) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (copy && copy->dwData == kLinkTextTag) {
      const auto* text = static_cast<const wchar_t*>(copy->lpData);
      // cbData counts bytes, so an odd trailing byte is dropped (7 bytes give 3 characters).
      // Returning TRUE tells the sending bridge the text was taken.
      self->links_.emplace_back(text ? std::wstring(text, copy->cbData / sizeof(wchar_t)) : std::wstring());
      return TRUE;
    }
  } else if (message == WM_NCDESTROY) {
    // On the window's last message the subclass and mark go, so a bridge outliving its window
    // never touches it.
    self->StopServing();
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

STDMETHODIMP PageBridge::GetRequestText(BSTR* text) { return ToBstr(request_, text); }

STDMETHODIMP PageBridge::OpenLink(BSTR link) {
  if (!host_ || !IsWindow(host_)) return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
  // The BSTR's stored length is used, so embedded NULs survive; a null BSTR counts as empty.
  std::wstring text = link ? std::wstring(link, SysStringLen(link)) : std::wstring();
  // The text is queued before posting: the window may fetch it as soon as the message is out.
  if (served_ == host_) {
    links_.push_back(std::move(text));
    const HRESULT hr = Post(platform::WM_VIEWER_OPENLINK, 0, L"OpenLink");
    // The text is taken back when no message went out, keeping one queued text per posted request.
    if (FAILED(hr)) links_.pop_back();
    return hr;
  }
  COPYDATASTRUCT copy{kLinkTextTag, static_cast<DWORD>(text.size() * sizeof(wchar_t)), text.data()};
  DWORD_PTR taken = FALSE;
  // Waits up to ten seconds and gives up early on a hung window. Only a serving bridge's subclass
  // answers this tag with TRUE, so any other answer means nobody keeps the text.
  if (!SendMessageTimeoutW(host_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG, 10000,
                           &taken) ||
      taken != TRUE)
    return HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
  return Post(platform::WM_VIEWER_OPENLINK, 0, L"OpenLink");
}

STDMETHODIMP PageBridge::GetLinkText(BSTR* text) {
  if (!text) return E_POINTER;
  // With the queue empty, lastLink_ is returned again; it starts empty.
  if (!links_.empty()) {
    lastLink_ = std::move(links_.front());
    links_.pop_front();
  }
  return ToBstr(lastLink_, text);
}

}  // namespace tessaro::interface_library
