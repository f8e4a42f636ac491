// Stands in for a book page under Wine, which has no browser engine here: it runs a script in
// Wine's own JScript engine with the interface library's object as the named item "external", so
// the script reaches the object by late binding exactly as a page's window.external does. Like the
// viewer's browser host, it first hands the object the viewer window's handle.
//   page_script TITLE SCRIPT     TITLE: the viewer window's title (waited for up to 30 s)
// Exit 0 when the script ran without an error; the error is printed otherwise.
#include <windows.h>
#include <activscp.h>

#include <cstdio>
#include <string>

#include "VRInterface.h"

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The script engine's view of its host: one named item, and errors reported on stderr.
class ScriptSite final : public IActiveScriptSite {
 public:
  explicit ScriptSite(IDispatch* external) : external_(external) {}
  bool failed = false;

  STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_IUnknown || riid == __uuidof(IActiveScriptSite)) {
      *out = static_cast<IActiveScriptSite*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on main's stack for the whole run.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  STDMETHODIMP GetLCID(LCID* locale) override {
    *locale = LOCALE_USER_DEFAULT;
    return S_OK;
  }
  STDMETHODIMP GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** item, ITypeInfo** info) override {
    if (item) *item = nullptr;
    if (info) *info = nullptr;
    if (lstrcmpiW(name, L"external") != 0) return TYPE_E_ELEMENTNOTFOUND;
    if ((mask & SCRIPTINFO_IUNKNOWN) && item) {
      external_->AddRef();
      *item = external_;
    }
    if ((mask & SCRIPTINFO_ITYPEINFO) && info) external_->GetTypeInfo(0, LOCALE_USER_DEFAULT, info);
    return S_OK;
  }
  STDMETHODIMP GetDocVersionString(BSTR* version) override {
    *version = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
  STDMETHODIMP OnStateChange(SCRIPTSTATE) override { return S_OK; }
  STDMETHODIMP OnScriptError(IActiveScriptError* error) override {
    failed = true;
    EXCEPINFO info{};
    error->GetExceptionInfo(&info);
    std::fprintf(stderr, "script error 0x%08lx: %ls\n", static_cast<unsigned long>(info.scode),
                 info.bstrDescription ? info.bstrDescription : L"");
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    return S_OK;
  }
  STDMETHODIMP OnEnterScript() override { return S_OK; }
  STDMETHODIMP OnLeaveScript() override { return S_OK; }

 private:
  IDispatch* external_;
};

#pragma GCC diagnostic pop

std::wstring Wide(const char* text) {
  const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
  wide.resize(wide.size() - 1);
  return wide;
}

int Fail(const char* what, HRESULT hr) {
  std::fprintf(stderr, "%s failed: 0x%08lx\n", what, static_cast<unsigned long>(hr));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: page_script TITLE SCRIPT\n", stderr);
    return 2;
  }
  HWND viewer = nullptr;
  for (int i = 0; i < 600 && !viewer; ++i) {
    viewer = FindWindowA(nullptr, argv[1]);
    if (!viewer) Sleep(50);
  }
  if (!viewer) {
    std::fprintf(stderr, "no window titled \"%s\"\n", argv[1]);
    return 1;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ITessaroInterface* external = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_TessaroInterface, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                IID_ITessaroInterface, reinterpret_cast<void**>(&external));
  if (FAILED(hr)) return Fail("creating the interface object", hr);
  hr = external->SetHostWindow(static_cast<LONG>(reinterpret_cast<LONG_PTR>(viewer)));
  if (FAILED(hr)) return Fail("SetHostWindow", hr);

  CLSID jscript{};
  hr = CLSIDFromProgID(L"JScript", &jscript);
  if (FAILED(hr)) return Fail("finding JScript", hr);
  IActiveScript* engine = nullptr;
  hr = CoCreateInstance(jscript, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IActiveScript),
                        reinterpret_cast<void**>(&engine));
  if (FAILED(hr)) return Fail("creating the script engine", hr);
  IActiveScriptParse* parser = nullptr;
  hr = engine->QueryInterface(__uuidof(IActiveScriptParse), reinterpret_cast<void**>(&parser));
  if (FAILED(hr)) return Fail("IActiveScriptParse", hr);
  ScriptSite site(external);
  engine->SetScriptSite(&site);
  parser->InitNew();
  engine->AddNamedItem(L"external", SCRIPTITEM_ISVISIBLE);
  engine->SetScriptState(SCRIPTSTATE_CONNECTED);
  EXCEPINFO exception{};
  hr =
      parser->ParseScriptText(Wide(argv[2]).c_str(), nullptr, nullptr, nullptr, 0, 0, 0, nullptr, &exception);
  engine->Close();
  parser->Release();
  engine->Release();
  external->Release();
  CoUninitialize();
  if (FAILED(hr) || site.failed) return Fail("the script", hr);
  return 0;
}
