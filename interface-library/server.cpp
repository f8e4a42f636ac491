// The DLL's COM entry points: the class factory and the unloading check.
#include <windows.h>

#include <new>

#include "module.h"
#include "page_bridge.h"

namespace tessaro::interface_library {
namespace {

// Set in DllMain at process attach; while it is null, GetModuleFileNameW would name the executable
// instead.
HMODULE module = nullptr;
// Counts live factories, live bridges and server locks; DllCanUnloadNow reads it.
LONG references = 0;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// One factory per DllGetClassObject call; it counts as a live object while it is held.
class ClassFactory final : public IClassFactory {
 public:
  // Paired with the private destructor's release, so a factory that is held keeps the DLL loaded.
  ClassFactory() { AddModuleReference(); }
  ClassFactory(const ClassFactory&) = delete;
  ClassFactory& operator=(const ClassFactory&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Aggregation isn't supported, so any outer object is refused.
    if (outer) return CLASS_E_NOAGGREGATION;
    return PageBridge::Create(riid, out);
  }
  STDMETHODIMP LockServer(BOOL lock) override {
    // Each lock must be balanced by an unlock, or the count never returns to zero.
    if (lock)
      AddModuleReference();
    else
      ReleaseModuleReference();
    return S_OK;
  }

 private:
  ~ClassFactory() { ReleaseModuleReference(); }
  LONG refs_ = 1;
};

#pragma GCC diagnostic pop

}  // namespace

HMODULE ModuleHandle() { return module; }

std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A path that doesn't fit returns the buffer size, so n < size means complete; otherwise the
    // buffer doubles, 260 to 520 and so on.
    const DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    // Failure yields an empty path, which Register refuses.
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

void AddModuleReference() { InterlockedIncrement(&references); }
void ReleaseModuleReference() { InterlockedDecrement(&references); }
// A compare-exchange of 0 with 0 reads the count atomically without changing it.
long ModuleReferences() { return InterlockedCompareExchange(&references, 0, 0); }

}  // namespace tessaro::interface_library

using namespace tessaro::interface_library;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    tessaro::interface_library::module = instance;
    // Thread attach and detach notifications aren't needed.
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (clsid != CLSID_TessaroInterface) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) ClassFactory;
  if (!factory) return E_OUTOFMEMORY;
  // As in PageBridge::Create, the starting reference is dropped after QueryInterface, so a refused
  // riid deletes the factory.
  const HRESULT hr = factory->QueryInterface(riid, out);
  factory->Release();
  return hr;
}

STDAPI DllCanUnloadNow() { return ModuleReferences() == 0 ? S_OK : S_FALSE; }
