// The interface object on Win32: the interface library's COM object (ITessaroInterface), created
// by its class identifier and called through its method table.
#include "platform/interface_object.h"

#include <windows.h>
#include <ole2.h>

#include <string>

#include "VRInterface.h"
#include "platform/win32/custom_web_browser.h"
#include "platform/win32/browser_site.h"
#include "platform/win32/ui_win32.h"

namespace tessaro::platform {
namespace {

// A failed call as the error the viewer shows: the system's text for the result, or its number.
[[noreturn]] void Raise(HRESULT hr) {
  char* text = nullptr;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(hr), 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = n ? std::string(text, n) : std::string();
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  if (message.empty()) {
    char number[32];
    wsprintfA(number, "0x%08lX", static_cast<unsigned long>(hr));
    message = std::string("The interface object failed with error ") + number + ".";
  }
  throw InterfaceObjectError(message);
}

std::u16string TakeText(BSTR text) {
  std::u16string result(reinterpret_cast<const char16_t*>(text ? text : L""), text ? SysStringLen(text) : 0);
  SysFreeString(text);
  return result;
}

class ComInterfaceObject final : public InterfaceObject {
 public:
  explicit ComInterfaceObject(ITessaroInterface* object) : object_(object) {}
  ~ComInterfaceObject() override { object_->Release(); }
  ComInterfaceObject(const ComInterfaceObject&) = delete;
  ComInterfaceObject& operator=(const ComInterfaceObject&) = delete;

  // Only the viewer's host gives pages an external object; the launcher's plain site has none.
  void ExposeTo(Browser& browser) override {
    auto* hosted = dynamic_cast<win32::HostedBrowser*>(&browser);
    if (!hosted) return;
    if (auto* host = dynamic_cast<win32::TCustomWebBrowser*>(&hosted->Site())) host->SetExternal(object_);
  }

  void SetHostWindow(Window& window) override {
    // Window handles are 32-bit values on 64-bit Windows too.
    const auto handle = static_cast<LONG>(static_cast<LONG_PTR>(window.NativeHandle()));
    const HRESULT hr = object_->SetHostWindow(handle);
    if (FAILED(hr)) Raise(hr);
  }

  std::u16string GetRequestText() override {
    BSTR text = nullptr;
    const HRESULT hr = object_->GetRequestText(&text);
    if (FAILED(hr)) Raise(hr);
    return TakeText(text);
  }

  std::u16string GetLinkText() override {
    BSTR text = nullptr;
    const HRESULT hr = object_->GetLinkText(&text);
    if (FAILED(hr)) Raise(hr);
    return TakeText(text);
  }

 private:
  ITessaroInterface* object_;
};

}  // namespace

std::unique_ptr<InterfaceObject> CreateInterfaceObject() {
  IUnknown* unknown = nullptr;
  if (FAILED(CoCreateInstance(CLSID_TessaroInterface, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                              IID_IUnknown, reinterpret_cast<void**>(&unknown))) ||
      !unknown)
    return nullptr;
  ITessaroInterface* object = nullptr;
  const HRESULT hr = unknown->QueryInterface(IID_ITessaroInterface, reinterpret_cast<void**>(&object));
  unknown->Release();
  if (FAILED(hr) || !object) return nullptr;
  return std::make_unique<ComInterfaceObject>(object);
}

}  // namespace tessaro::platform
