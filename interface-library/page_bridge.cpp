#include "page_bridge.h"

#include <new>

#include "module.h"

namespace tessaro::interface_library {
namespace {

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
  auto* bridge = new (std::nothrow) PageBridge(typeInfo);
  if (!bridge) {
    typeInfo->Release();
    return E_OUTOFMEMORY;
  }
  hr = bridge->QueryInterface(riid, out);
  bridge->Release();
  return hr;
}

PageBridge::PageBridge(ITypeInfo* typeInfo) : typeInfo_(typeInfo) { AddModuleReference(); }

PageBridge::~PageBridge() {
  typeInfo_->Release();
  ReleaseModuleReference();
}

STDMETHODIMP PageBridge::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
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
  if (index != 0) return DISP_E_BADINDEX;
  typeInfo_->AddRef();
  *out = typeInfo_;
  return S_OK;
}

STDMETHODIMP PageBridge::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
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
  if (!host_ || !IsWindow(host_)) return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
  if (!PostMessageW(host_, message, wParam, 0)) return HRESULT_FROM_WIN32(GetLastError());
  request_ = request;
  return S_OK;
}

STDMETHODIMP PageBridge::Activate() { return Post(kActivateMessage, 0, L"Activate"); }

STDMETHODIMP PageBridge::FlipToPage(LONG page) {
  // Sign-extended, so the window reads the page back as a signed 32-bit number.
  return Post(kFlipToPageMessage, static_cast<WPARAM>(static_cast<LONG_PTR>(page)), L"FlipToPage");
}

STDMETHODIMP PageBridge::SetHostWindow(LONG window) {
  // Window handles are 32-bit values on 64-bit Windows too; sign extension restores the handle.
  HWND handle = reinterpret_cast<HWND>(static_cast<LONG_PTR>(window));
  if (!handle || !IsWindow(handle)) return E_INVALIDARG;
  host_ = handle;
  return S_OK;
}

STDMETHODIMP PageBridge::GetRequestText(BSTR* text) { return ToBstr(request_, text); }

STDMETHODIMP PageBridge::OpenLink(BSTR link) {
  // The text is queued before posting: the window may fetch it as soon as the message is out.
  links_.emplace_back(link ? std::wstring(link, SysStringLen(link)) : std::wstring());
  const HRESULT hr = Post(kOpenLinkMessage, 0, L"OpenLink");
  if (FAILED(hr)) links_.pop_back();
  return hr;
}

STDMETHODIMP PageBridge::GetLinkText(BSTR* text) {
  if (!text) return E_POINTER;
  if (!links_.empty()) {
    lastLink_ = std::move(links_.front());
    links_.pop_front();
  }
  return ToBstr(lastLink_, text);
}

}  // namespace tessaro::interface_library
