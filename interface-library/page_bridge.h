#pragma once
// The page bridge object: a book page calls it by name as window.external (Activate, FlipToPage,
// OpenLink), and it passes each request on to the viewer window as a posted window message. The
// viewer fetches the text of a link request afterwards with GetLinkText.
//
// Link texts are kept by the bridge that serves the host window: the first bridge given the
// window on the window's own thread (the viewer's). Any other bridge, in the viewer or in another
// program, hands its link text to that one (WM_COPYDATA) before posting the request, so the viewer
// finds the text whoever asked.

#include <windows.h>

#include <deque>
#include <string>

#include "VRInterface.h"
#include "platform/viewer_requests.h"

namespace tessaro::interface_library {

// COM objects delete themselves in Release, never through an interface pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

class PageBridge final : public ITessaroInterface {
 public:
  // A new object answering riid in *out; E_NOINTERFACE for an interface it lacks, or the error of
  // loading the type library embedded in this DLL.
  static HRESULT Create(REFIID riid, void** out);

  PageBridge(const PageBridge&) = delete;
  PageBridge& operator=(const PageBridge&) = delete;

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IDispatch, answered from the type library, so names are matched ignoring case and arguments
  // are converted the usual way (a page's 7.0 becomes the page number 7).
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override;
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argumentError) override;

  // ITessaroInterface. The page's requests fail with ERROR_INVALID_WINDOW_HANDLE as long as no
  // host window has been set, or when the window has gone.
  STDMETHODIMP Activate() override;
  STDMETHODIMP FlipToPage(LONG page) override;
  // E_INVALIDARG when window is not a window's handle.
  STDMETHODIMP SetHostWindow(LONG window) override;
  STDMETHODIMP GetRequestText(BSTR* text) override;
  STDMETHODIMP OpenLink(BSTR link) override;
  // Fails with ERROR_NOT_SUPPORTED when the host window has no bridge to keep the text.
  // Each OpenLink posts one message and queues its text; each call takes the oldest text still
  // queued, so quick successive requests are each opened once. With nothing queued, the text
  // fetched last is given again ("" before any).
  STDMETHODIMP GetLinkText(BSTR* text) override;

 private:
  explicit PageBridge(ITypeInfo* typeInfo);
  ~PageBridge();
  HRESULT Post(UINT message, WPARAM wParam, const wchar_t* request);
  void Serve(HWND window);
  void StopServing();
  static LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data);

  LONG refs_ = 1;
  ITypeInfo* typeInfo_;
  HWND host_ = nullptr;
  HWND served_ = nullptr;  // the host window whose link texts this bridge keeps
  std::wstring request_;
  std::deque<std::wstring> links_;
  std::wstring lastLink_;
};

#pragma GCC diagnostic pop

}  // namespace tessaro::interface_library
