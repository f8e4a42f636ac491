/*
 * Loads the built COM DLL under Wine and drives its bridge object the way a viewer and a page
 * would. The class factory and unload check are fetched by export name. Each PageBridgeTest starts
 * apartment-threaded COM, loads the DLL and makes a message-only host window, then releases them
 * in reverse order. Requests the bridge receives come back as messages posted to that window and
 * are read with NextPosted. A separate parameterised suite reads the type library embedded in the
 * DLL and checks each method's vtable slot. The last tests cover the DLL's object and lock
 * counting and its registry registration and removal.
 */
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <string>

#include "VRInterface.h"

namespace {

// An entry point of the DLL, typed.
template <typename Function>
Function Entry(HMODULE dll, const char* name) {
  // GetProcAddress returns a FARPROC, and going through void* lets it be cast to any
  // function-pointer type. A missing export gives nullptr, which every caller asserts on.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

// The DLL as built; the build's Unix path reaches Wine through its Z: drive.
std::wstring DllPath() {
  // Each '/' becomes '\\' and every other byte is widened on its own, so a build path /b/x.dll
  // becomes Z:\b\x.dll.
  std::wstring path = L"Z:";
  for (const char* c = TESSARO_VRINTERFACE_DLL; *c; ++c)
    path += (*c == '/') ? L'\\' : static_cast<wchar_t>(*c);
  return path;
}

class PageBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Apartment threading matches the ThreadingModel the registration test expects. An ASSERT
    // failing in SetUp stops the test body from running.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    dll_ = LoadLibraryW(DllPath().c_str());
    ASSERT_NE(dll_, nullptr);
    getClassObject_ = Entry<decltype(getClassObject_)>(dll_, "DllGetClassObject");
    canUnloadNow_ = Entry<decltype(canUnloadNow_)>(dll_, "DllCanUnloadNow");
    ASSERT_NE(getClassObject_, nullptr);
    ASSERT_NE(canUnloadNow_, nullptr);
    // HWND_MESSAGE makes a message-only window: it is never shown, but it receives the messages
    // the bridge posts to the handle it is given.
    host_ = CreateWindowExW(0, L"STATIC", L"host", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(host_, nullptr);
  }
  // This runs even when SetUp stopped early, so each release is guarded by its handle; the window
  // goes before the DLL, and COM is uninitialised last.
  void TearDown() override {
    if (host_) DestroyWindow(host_);
    if (dll_) FreeLibrary(dll_);
    CoUninitialize();
  }

  // Goes straight through DllGetClassObject rather than CoCreateInstance, so no registration is
  // needed. The checks use EXPECT because ASSERT cannot be used in a helper that returns a value,
  // so callers check the returned pointer for null. The factory is released once the instance
  // exists, and the caller owns one reference to the bridge.
  ITessaroInterface* NewBridge() {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(getClassObject_(CLSID_TessaroInterface, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    if (!factory) return nullptr;
    ITessaroInterface* bridge = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_ITessaroInterface, reinterpret_cast<void**>(&bridge)),
              S_OK);
    factory->Release();
    return bridge;
  }

  // SetHostWindow takes the window as a LONG, so the handle is narrowed through LONG_PTR.
  LONG HostHandle() const { return static_cast<LONG>(reinterpret_cast<LONG_PTR>(host_)); }

  // Calls a method by name, as a page's script does.
  static HRESULT CallByName(IDispatch* object, const wchar_t* name, VARIANT* argument = nullptr) {
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    // The name is resolved through GetIDsOfNames, as a script's call is, and a failure is returned
    // without invoking anything.
    const HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    // Holds at most one positional argument and no named ones; a null argument gives an empty
    // argument list.
    DISPPARAMS params{argument, nullptr, argument ? 1u : 0u, 0};
    VARIANT result;
    VariantInit(&result);
    const HRESULT call = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result,
                                        nullptr, nullptr);
    // Any value the method returns is freed here; only the HRESULT of Invoke reaches the caller.
    VariantClear(&result);
    return call;
  }

  // The next message posted to the host window; message 0 when none is waiting.
  MSG NextPosted() {
    MSG msg{};
    // PeekMessage with PM_REMOVE does not wait, so a test sees only what was posted before the
    // call. Filtering on host_ ignores messages sent to other windows.
    if (!PeekMessageW(&msg, host_, 0, 0, PM_REMOVE)) msg.message = 0;
    return msg;
  }

  // Takes ownership of a BSTR: it copies the string by its stored length, frees it, and turns a
  // null BSTR into an empty string.
  static std::wstring Take(BSTR text) {
    std::wstring result(text ? text : L"", text ? SysStringLen(text) : 0);
    SysFreeString(text);
    return result;
  }

  HMODULE dll_ = nullptr;
  HWND host_ = nullptr;
  // Filled in SetUp from the DLL's exports, so the tests call them directly instead of through
  // COM's own loader.
  HRESULT(STDAPICALLTYPE* getClassObject_)(REFCLSID, REFIID, void**) = nullptr;
  HRESULT(STDAPICALLTYPE* canUnloadNow_)() = nullptr;
};

// The viewer calls three methods by their place in the method table; a page calls the others by
// name. Both come from the one type library embedded in the DLL.
struct MethodPlace {
  const wchar_t* name;
  // IUnknown's three methods and IDispatch's four fill slots 0 to 6, so the interface's own first
  // method sits at slot 7.
  int position;
};
class TypeLibraryTest : public ::testing::TestWithParam<MethodPlace> {};

TEST_P(TypeLibraryTest, MethodStandsAtItsPlaceInTheEmbeddedTypeLibrary) {
  ITypeLib* library = nullptr;
  // REGKIND_NONE reads the library from the DLL itself without registering it, so this check does
  // not depend on the registration test.
  ASSERT_EQ(LoadTypeLibEx(DllPath().c_str(), REGKIND_NONE, &library), S_OK);
  TLIBATTR* attr = nullptr;
  ASSERT_EQ(library->GetLibAttr(&attr), S_OK);
  EXPECT_TRUE(IsEqualGUID(attr->guid, LIBID_VRInterface));
  // Version 1.0 is the one the registration test looks for under the TypeLib key.
  EXPECT_EQ(attr->wMajorVerNum, 1);
  EXPECT_EQ(attr->wMinorVerNum, 0);
  library->ReleaseTLibAttr(attr);

  ITypeInfo* dispatchInfo = nullptr;
  ASSERT_EQ(library->GetTypeInfoOfGuid(IID_ITessaroInterface, &dispatchInfo), S_OK);
  // A dual interface's vtable side is the implemented type -1 of its dispatch side.
  HREFTYPE vtableRef = 0;
  ASSERT_EQ(dispatchInfo->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtableRef), S_OK);
  ITypeInfo* vtableInfo = nullptr;
  ASSERT_EQ(dispatchInfo->GetRefTypeInfo(vtableRef, &vtableInfo), S_OK);
  TYPEATTR* typeAttr = nullptr;
  ASSERT_EQ(vtableInfo->GetTypeAttr(&typeAttr), S_OK);
  int found = -1;
  // found stays -1 when no function bears the name, which fails the final check.
  for (UINT i = 0; i < typeAttr->cFuncs; ++i) {
    FUNCDESC* func = nullptr;
    ASSERT_EQ(vtableInfo->GetFuncDesc(i, &func), S_OK);
    BSTR name = nullptr;
    vtableInfo->GetDocumentation(func->memid, &name, nullptr, nullptr, nullptr);
    // oVft is the byte offset of the method's slot, so dividing by the pointer size gives the slot
    // index: slot 7 is 56 bytes in on a 64-bit build and 28 on a 32-bit one.
    if (name && lstrcmpW(name, GetParam().name) == 0) found = func->oVft / static_cast<int>(sizeof(void*));
    SysFreeString(name);
    vtableInfo->ReleaseFuncDesc(func);
  }
  vtableInfo->ReleaseTypeAttr(typeAttr);
  vtableInfo->Release();
  dispatchInfo->Release();
  library->Release();
  EXPECT_EQ(found, GetParam().position);
}

// The six methods must fill slots 7 to 12 in exactly this order.
INSTANTIATE_TEST_SUITE_P(Methods, TypeLibraryTest,
                         ::testing::Values(MethodPlace{L"Activate", 7}, MethodPlace{L"FlipToPage", 8},
                                           MethodPlace{L"SetHostWindow", 9},
                                           MethodPlace{L"GetRequestText", 10}, MethodPlace{L"OpenLink", 11},
                                           MethodPlace{L"GetLinkText", 12}));

TEST_F(PageBridgeTest, PageRequestsByNameArePostedToTheHostWindow) {
  ITessaroInterface* bridge = NewBridge();
  ASSERT_NE(bridge, nullptr);
  // Requests fail without a host window (see the last bridge test), so the window is set first.
  ASSERT_EQ(bridge->SetHostWindow(HostHandle()), S_OK);

  EXPECT_EQ(CallByName(bridge, L"activate"), S_OK);  // names ignore case, as in a page
  // Activate posts message 1132 to the host window.
  EXPECT_EQ(NextPosted().message, 1132u);

  VARIANT page;
  VariantInit(&page);
  V_VT(&page) = VT_I4;
  // A negative page number travels through wParam unchanged and is checked after casting back to
  // int.
  V_I4(&page) = -3;
  EXPECT_EQ(CallByName(bridge, L"FlipToPage", &page), S_OK);
  MSG msg = NextPosted();
  EXPECT_EQ(msg.message, 1136u);
  EXPECT_EQ(static_cast<int>(msg.wParam), -3);

  V_VT(&page) = VT_R8;  // a script's numbers may arrive as doubles
  V_R8(&page) = 7.0;
  // The lower-case name exercises the case-insensitive lookup again, and the double 7.0 must
  // arrive as the integer 7.
  EXPECT_EQ(CallByName(bridge, L"flipToPage", &page), S_OK);
  msg = NextPosted();
  EXPECT_EQ(msg.message, 1136u);
  EXPECT_EQ(static_cast<int>(msg.wParam), 7);

  BSTR text = nullptr;
  ASSERT_EQ(bridge->GetRequestText(&text), S_OK);
  // The request text gives the method's declared name, not the casing the call used, and reading
  // it posts nothing.
  EXPECT_EQ(Take(text), L"FlipToPage");
  EXPECT_EQ(NextPosted().message, 0u);
  bridge->Release();
}

TEST_F(PageBridgeTest, EachLinkRequestIsFetchedOnceInOrder) {
  ITessaroInterface* bridge = NewBridge();
  ASSERT_NE(bridge, nullptr);
  ASSERT_EQ(bridge->SetHostWindow(HostHandle()), S_OK);
  // Both links are queued before either is read, and each one posts its own 2024 message.
  for (const wchar_t* link : {L"LinkToId:intro", L"LinkToUrl:docs/guide.pdf"}) {
    VARIANT argument;
    VariantInit(&argument);
    V_VT(&argument) = VT_BSTR;
    V_BSTR(&argument) = SysAllocString(link);
    EXPECT_EQ(CallByName(bridge, L"OpenLink", &argument), S_OK);
    VariantClear(&argument);
  }
  EXPECT_EQ(NextPosted().message, 2024u);
  EXPECT_EQ(NextPosted().message, 2024u);

  BSTR text = nullptr;
  ASSERT_EQ(bridge->GetRequestText(&text), S_OK);
  EXPECT_EQ(Take(text), L"OpenLink");
  // GetLinkText hands out the queued links first in, first out, one per call.
  ASSERT_EQ(bridge->GetLinkText(&text), S_OK);
  EXPECT_EQ(Take(text), L"LinkToId:intro");
  ASSERT_EQ(bridge->GetLinkText(&text), S_OK);
  EXPECT_EQ(Take(text), L"LinkToUrl:docs/guide.pdf");
  ASSERT_EQ(bridge->GetLinkText(&text), S_OK);  // nothing queued: the last text again
  EXPECT_EQ(Take(text), L"LinkToUrl:docs/guide.pdf");
  bridge->Release();
}

TEST_F(PageBridgeTest, LinkTextFromAnotherBridgeIsKeptByTheBridgeServingTheWindow) {
  ITessaroInterface* viewerBridge = NewBridge();  // the first given the window, on its thread
  ITessaroInterface* pageBridge = NewBridge();
  ASSERT_NE(viewerBridge, nullptr);
  ASSERT_NE(pageBridge, nullptr);
  ASSERT_EQ(viewerBridge->SetHostWindow(HostHandle()), S_OK);
  // Both bridges are given the same window; the viewer bridge got it first and so serves it.
  ASSERT_EQ(pageBridge->SetHostWindow(HostHandle()), S_OK);
  BSTR link = SysAllocString(L"LinkToUrl:media/clip.avi");
  // The link goes in through the page bridge, but its text is read back through the viewer bridge.
  EXPECT_EQ(pageBridge->OpenLink(link), S_OK);
  SysFreeString(link);
  EXPECT_EQ(NextPosted().message, 2024u);
  BSTR text = nullptr;
  ASSERT_EQ(viewerBridge->GetLinkText(&text), S_OK);
  EXPECT_EQ(Take(text), L"LinkToUrl:media/clip.avi");
  // Releasing both bridges removes the window's serving bridge, which the rest of the test depends
  // on.
  pageBridge->Release();
  viewerBridge->Release();

  // Once the serving bridge is gone, the next one given the window serves it.
  ITessaroInterface* next = NewBridge();
  // A bridge given the window only after the server is gone becomes the server and keeps its own
  // links.
  ASSERT_EQ(next->SetHostWindow(HostHandle()), S_OK);
  link = SysAllocString(L"LinkToId:intro");
  EXPECT_EQ(next->OpenLink(link), S_OK);
  SysFreeString(link);
  ASSERT_EQ(next->GetLinkText(&text), S_OK);
  EXPECT_EQ(Take(text), L"LinkToId:intro");
  next->Release();
}

TEST_F(PageBridgeTest, WithoutAHostWindowRequestsFailAndNothingIsQueued) {
  ITessaroInterface* bridge = NewBridge();
  ASSERT_NE(bridge, nullptr);
  // A zero handle is refused with E_INVALIDARG and leaves the bridge without a window.
  EXPECT_EQ(bridge->SetHostWindow(0), E_INVALIDARG);
  EXPECT_TRUE(FAILED(bridge->Activate()));
  BSTR link = SysAllocString(L"LinkToId:lost");
  EXPECT_TRUE(FAILED(bridge->OpenLink(link)));
  SysFreeString(link);
  BSTR text = nullptr;
  // GetLinkText still succeeds with nothing ever queued and returns an empty string, which shows
  // the failed OpenLink stored nothing.
  ASSERT_EQ(bridge->GetLinkText(&text), S_OK);
  EXPECT_EQ(Take(text), L"");
  bridge->Release();
}

TEST_F(PageBridgeTest, DllStaysLoadedWhileObjectsOrLocksRemain) {
  // Nothing is alive or locked before the test creates anything.
  EXPECT_EQ(canUnloadNow_(), S_OK);
  IClassFactory* factory = nullptr;
  ASSERT_EQ(getClassObject_(CLSID_TessaroInterface, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
            S_OK);
  IUnknown* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
  // The lock is taken before the factory is released, so the count never reaches zero in between.
  factory->LockServer(TRUE);
  factory->Release();
  // The live object and the lock are each enough on their own to keep S_FALSE.
  EXPECT_EQ(canUnloadNow_(), S_FALSE);
  object->Release();
  EXPECT_EQ(canUnloadNow_(), S_FALSE);  // still locked
  // A fresh factory drops the lock, which shows the lock count belongs to the DLL and not to one
  // factory object.
  IClassFactory* again = nullptr;
  ASSERT_EQ(getClassObject_(CLSID_TessaroInterface, IID_IClassFactory, reinterpret_cast<void**>(&again)),
            S_OK);
  again->LockServer(FALSE);
  again->Release();
  EXPECT_EQ(canUnloadNow_(), S_OK);

  void* none = nullptr;
  // IID_IDispatch is passed as the class ID here; any GUID the DLL does not serve gets
  // CLASS_E_CLASSNOTAVAILABLE.
  EXPECT_EQ(getClassObject_(IID_IDispatch, IID_IClassFactory, &none), CLASS_E_CLASSNOTAVAILABLE);
}

// Reads a string value under HKEY_CLASSES_ROOT, or the key's default value when name is null. Any
// failure gives the marker <missing>: a missing key, a value that is not REG_SZ, or one longer
// than the 2048-byte buffer.
std::wstring ReadDefault(const wchar_t* key, const wchar_t* name = nullptr) {
  wchar_t value[1024] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
    return L"<missing>";
  return value;
}

TEST_F(PageBridgeTest, RegistrationMakesTheClassCreatableAndUnregistrationRemovesIt) {
  auto reg = Entry<HRESULT(STDAPICALLTYPE*)()>(dll_, "DllRegisterServer");
  auto unreg = Entry<HRESULT(STDAPICALLTYPE*)()>(dll_, "DllUnregisterServer");
  ASSERT_NE(reg, nullptr);
  ASSERT_NE(unreg, nullptr);
  // These are the keys registration must write: the type library's 1.0 Win32 path and the class's
  // in-process server.
  const wchar_t* typeLibKey = L"TypeLib\\{4477F932-58BC-45AA-ADF5-3BE1DDE1886A}\\1.0\\0\\win32";
  const wchar_t* serverKey = L"CLSID\\{9D207015-A08A-4331-9B60-3799E8969643}\\InprocServer32";

  ASSERT_EQ(reg(), S_OK);
  EXPECT_EQ(ReadDefault(typeLibKey), DllPath());
  EXPECT_EQ(ReadDefault(serverKey), DllPath());
  EXPECT_EQ(ReadDefault(serverKey, L"ThreadingModel"), L"Apartment");
  IUnknown* object = nullptr;
  // Unlike NewBridge, CoCreateInstance looks the class up in the registry, so this can only
  // succeed after reg().
  ASSERT_EQ(CoCreateInstance(CLSID_TessaroInterface, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                             IID_IUnknown, reinterpret_cast<void**>(&object)),
            S_OK);
  ITessaroInterface* bridge = nullptr;
  EXPECT_EQ(object->QueryInterface(IID_ITessaroInterface, reinterpret_cast<void**>(&bridge)), S_OK);
  if (bridge) bridge->Release();
  object->Release();

  ASSERT_EQ(unreg(), S_OK);
  EXPECT_EQ(ReadDefault(typeLibKey), L"<missing>");
  EXPECT_EQ(ReadDefault(serverKey), L"<missing>");
  HKEY key = nullptr;
  // Unregistration must remove the whole TypeLib entry, not just its version subkey.
  EXPECT_NE(
      RegOpenKeyExW(HKEY_CLASSES_ROOT, L"TypeLib\\{4477F932-58BC-45AA-ADF5-3BE1DDE1886A}", 0, KEY_READ, &key),
      ERROR_SUCCESS);
  EXPECT_EQ(unreg(), S_OK);  // a second unregistration finds nothing and is content
}

}  // namespace
