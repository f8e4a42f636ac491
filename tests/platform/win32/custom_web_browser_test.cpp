/*
 * Exercises the COM site of TCustomWebBrowser without a window; most tests build a host with
 * nullptr. Query wraps QueryInterface and Unknown gives the identity pointer, and with these the
 * tests check which site interfaces are answered, that every answer leads back to one object, and
 * how references on added interfaces are counted. IDocHostUIHandler calls are expected to leave
 * menus, keys, URLs and drops to the browser, fill in DOCHOSTUIINFO, and hand out an external
 * object with a reference. The ambient IDispatch is read through ReadAmbient against a fixed
 * table, and the table of BrowserSite is compared with it.
 */
#include "platform/win32/custom_web_browser.h"

#include <mshtmdid.h>
#include <olectl.h>

#include <gtest/gtest.h>

namespace tessaro::platform::win32 {
namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// An external object that only counts its references.
class CountingExternal final : public ITessaroInterface {
 public:
  // Starts at 1 for the test's own hold on this stack object. AddRef and Release only move the
  // count and never delete.
  LONG refs = 1;
  STDMETHODIMP QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
  STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  // The remaining methods do nothing and answer S_OK or E_NOTIMPL.
  STDMETHODIMP Activate() override { return S_OK; }
  STDMETHODIMP FlipToPage(LONG) override { return S_OK; }
  STDMETHODIMP SetHostWindow(LONG) override { return S_OK; }
  STDMETHODIMP GetRequestText(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP OpenLink(BSTR) override { return S_OK; }
  STDMETHODIMP GetLinkText(BSTR*) override { return E_NOTIMPL; }
};

#pragma GCC diagnostic pop

// Returns the raw pointer without releasing it, so callers own the reference that a successful
// query adds.
template <typename T>
T* Query(IUnknown* object, REFIID riid, HRESULT* hr = nullptr) {
  void* out = reinterpret_cast<void*>(1);  // must be overwritten, with nullptr on failure
  const HRESULT result = object->QueryInterface(riid, &out);
  if (hr) *hr = result;
  return static_cast<T*>(out);
}

// The IOleClientSite base serves as the identity pointer that every IID_IUnknown query must give
// back.
IUnknown* Unknown(TCustomWebBrowser& host) { return static_cast<IOleClientSite*>(&host); }

// name labels the generated test, and iid points to one interface the site must answer.
struct SiteInterface {
  const char* name;
  const IID* iid;
};
class HostQueryTest : public ::testing::TestWithParam<SiteInterface> {};

TEST_P(HostQueryTest, InheritedSiteInterfacesAreAnswered) {
  TCustomWebBrowser host(nullptr);
  HRESULT hr = E_FAIL;
  IUnknown* answer = Query<IUnknown>(Unknown(host), *GetParam().iid, &hr);
  EXPECT_EQ(hr, S_OK);
  ASSERT_NE(answer, nullptr);
  // Every interface leads back to the same object.
  IUnknown* identity = Query<IUnknown>(answer, IID_IUnknown);
  EXPECT_EQ(identity, Unknown(host));
}

// Eleven interfaces, from IUnknown up to IDispatch for the ambient properties, each named after
// its test.
INSTANTIATE_TEST_SUITE_P(Site, HostQueryTest,
                         ::testing::Values(SiteInterface{"Unknown", &IID_IUnknown},
                                           SiteInterface{"ClientSite", &IID_IOleClientSite},
                                           SiteInterface{"Window", &IID_IOleWindow},
                                           SiteInterface{"InPlaceSite", &IID_IOleInPlaceSite},
                                           SiteInterface{"InPlaceUIWindow", &IID_IOleInPlaceUIWindow},
                                           SiteInterface{"InPlaceFrame", &IID_IOleInPlaceFrame},
                                           SiteInterface{"ControlSite", &IID_IOleControlSite},
                                           SiteInterface{"PropertyNotifySink", &IID_IPropertyNotifySink},
                                           SiteInterface{"SimpleFrameSite", &IID_ISimpleFrameSite},
                                           SiteInterface{"UiHandler", &IID_IDocHostUIHandler},
                                           SiteInterface{"Ambient", &IID_IDispatch}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostQuery, UnknownInterfaceIsRefusedWithANullAnswer) {
  TCustomWebBrowser host(nullptr);
  HRESULT hr = S_OK;
  // IOleObject is outside the site's list: the answer is E_NOINTERFACE, with the out pointer set
  // to nullptr over the non-null sentinel that Query puts there.
  EXPECT_EQ(Query<IUnknown>(Unknown(host), IID_IOleObject, &hr), nullptr);
  EXPECT_EQ(hr, E_NOINTERFACE);
}

TEST(HostCounting, AddedInterfacesCountOnTheSiteButTheirReleaseChangesNothing) {
  TCustomWebBrowser host(nullptr);
  auto* handler = Query<IDocHostUIHandler>(Unknown(host), IID_IDocHostUIHandler);
  auto* ambient = Query<IDispatch>(Unknown(host), IID_IDispatch);
  ASSERT_NE(handler, nullptr);
  ASSERT_NE(ambient, nullptr);
  // before is the site's count after one more AddRef, and the added interfaces then count on that
  // same number. With before at 4, handler->AddRef gives 5 and ambient->AddRef gives 6.
  const ULONG before = host.AddRef();
  EXPECT_EQ(handler->AddRef(), before + 1);
  EXPECT_EQ(ambient->AddRef(), before + 2);
  // Their Release returns 1 without lowering the shared count, so the next host AddRef gives
  // before + 3, which is 7 in that example.
  EXPECT_EQ(handler->Release(), 1u);
  EXPECT_EQ(ambient->Release(), 1u);
  EXPECT_EQ(host.AddRef(), before + 3);
}

TEST(UiHandler, LeavesMenusKeysAndUrlsToTheBrowser) {
  TCustomWebBrowser host(nullptr);
  auto* handler = Query<IDocHostUIHandler>(Unknown(host), IID_IDocHostUIHandler);
  ASSERT_NE(handler, nullptr);
  POINT point{10, 10};
  MSG msg{};
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_F5;
  // S_FALSE from each call leaves the default behaviour to the browser, and the host does not
  // translate the F5 key in msg.
  EXPECT_EQ(handler->ShowContextMenu(0, &point, nullptr, nullptr), S_FALSE);
  EXPECT_EQ(handler->ShowUI(0, nullptr, nullptr, nullptr, nullptr), S_FALSE);
  EXPECT_EQ(handler->HideUI(), S_FALSE);
  EXPECT_EQ(handler->UpdateUI(), S_FALSE);
  EXPECT_EQ(handler->EnableModeless(TRUE), S_FALSE);
  EXPECT_EQ(handler->OnDocWindowActivate(TRUE), S_FALSE);
  EXPECT_EQ(handler->OnFrameWindowActivate(TRUE), S_FALSE);
  EXPECT_EQ(handler->ResizeBorder(nullptr, nullptr, TRUE), S_FALSE);
  EXPECT_EQ(handler->TranslateAccelerator(&msg, nullptr, 0), S_FALSE);

  // Out values: the key path and the translated URL are left as they were; replacements are
  // cleared.
  LPOLESTR key = const_cast<LPOLESTR>(L"untouched");
  EXPECT_EQ(handler->GetOptionKeyPath(&key, 0), S_FALSE);
  EXPECT_STREQ(key, L"untouched");
  LPWSTR url = const_cast<LPWSTR>(L"untouched");
  EXPECT_EQ(handler->TranslateUrl(0, const_cast<LPWSTR>(L"file:///C:/b/velloraquint.html"), &url), S_FALSE);
  EXPECT_STREQ(url, L"untouched");
  // Non-null sentinels show that the drop target and data object outs are actively cleared; a null
  // out pointer is accepted too.
  IDropTarget* target = reinterpret_cast<IDropTarget*>(1);
  EXPECT_EQ(handler->GetDropTarget(nullptr, &target), S_FALSE);
  EXPECT_EQ(target, nullptr);
  IDataObject* data = reinterpret_cast<IDataObject*>(1);
  EXPECT_EQ(handler->FilterDataObject(nullptr, &data), S_FALSE);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(handler->GetDropTarget(nullptr, nullptr), S_FALSE);
}

TEST(UiHandler, HostInfoAsksForAFlatPageAndKeepsOtherMembers) {
  TCustomWebBrowser host(nullptr);
  auto* handler = Query<IDocHostUIHandler>(Unknown(host), IID_IDocHostUIHandler);
  DOCHOSTUIINFO info{};
  info.cbSize = sizeof info;
  // dwFlags is replaced, not merged: the high bits set here are gone and only 0x84 remains, and
  // dwDoubleClick is reset to 0.
  info.dwFlags = 0xFFFF0000;
  info.dwDoubleClick = 7;
  info.pchHostNS = const_cast<OLECHAR*>(L"ns");
  EXPECT_EQ(handler->GetHostInfo(&info), S_OK);
  EXPECT_EQ(info.dwFlags, 0x84u);
  EXPECT_EQ(info.dwDoubleClick, 0u);
  EXPECT_EQ(info.cbSize, sizeof info);
  // cbSize and pchHostNS are left as the caller set them.
  EXPECT_STREQ(info.pchHostNS, L"ns");
  EXPECT_EQ(handler->GetHostInfo(nullptr), E_POINTER);
}

TEST(UiHandler, ExternalObjectIsHandedOutWithAReferenceAndReleasedWithTheHost) {
  CountingExternal external;
  {
    TCustomWebBrowser host(nullptr);
    auto* handler = Query<IDocHostUIHandler>(Unknown(host), IID_IDocHostUIHandler);
    IDispatch* out = reinterpret_cast<IDispatch*>(1);
    // Before SetExternal there is nothing to give: the answer is S_FALSE with the out set to
    // nullptr.
    EXPECT_EQ(handler->GetExternal(&out), S_FALSE);
    EXPECT_EQ(out, nullptr);

    // SetExternal keeps one reference (1 to 2), and each GetExternal adds one for the caller (2 to
    // 3), which the Release below gives back.
    host.SetExternal(&external);
    EXPECT_EQ(external.refs, 2);
    ASSERT_EQ(handler->GetExternal(&out), S_OK);
    EXPECT_EQ(out, static_cast<IDispatch*>(&external));
    EXPECT_EQ(external.refs, 3);
    out->Release();
    EXPECT_EQ(handler->GetExternal(nullptr), E_POINTER);  // nowhere to put it: no reference taken
    EXPECT_EQ(external.refs, 2);
  }
  // Destroying the host at the closing brace released its reference, so the count is back to the
  // test's own 1.
  EXPECT_EQ(external.refs, 1);
}

// Ambient properties with fixed values.
struct AmbientValue {
  const char* name;
  // The DISPID read through Invoke; type is the VARTYPE the answer must carry.
  DISPID id;
  VARTYPE type;
  LONG value;  // VT_BOOL: VARIANT_TRUE (-1) or VARIANT_FALSE (0)
};
class AmbientTest : public ::testing::TestWithParam<AmbientValue> {};

// Invokes with no arguments, IID_NULL and the user's default locale. flags defaults to a property
// read, so callers can also try puts and method calls.
HRESULT ReadAmbient(IDispatch* ambient, DISPID id, VARIANT* result, WORD flags = DISPATCH_PROPERTYGET) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  return ambient->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &none, result, nullptr, nullptr);
}

TEST_P(AmbientTest, ReadGivesTheHostsValue) {
  TCustomWebBrowser host(nullptr);
  auto* ambient = Query<IDispatch>(Unknown(host), IID_IDispatch);
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(ReadAmbient(ambient, GetParam().id, &result), S_OK);
  ASSERT_EQ(V_VT(&result), GetParam().type);
  // V_BOOL is a short; VARIANT_TRUE widens to -1 and compares equal to the table's LONG.
  EXPECT_EQ(GetParam().type == VT_BOOL ? V_BOOL(&result) : V_I4(&result), GetParam().value);
}

// LocaleId and the two colours are read from the running system when the suite is instantiated, so
// they match whatever that machine reports.
INSTANTIATE_TEST_SUITE_P(
    Table, AmbientTest,
    ::testing::Values(AmbientValue{"DownloadControl", -5512, VT_I4, 0x40044470},
                      AmbientValue{"AutoClip", -715, VT_BOOL, VARIANT_TRUE},
                      AmbientValue{"SupportsMnemonics", -714, VT_BOOL, VARIANT_TRUE},
                      AmbientValue{"ShowHatching", -712, VT_BOOL, VARIANT_FALSE},
                      AmbientValue{"ShowGrabHandles", -711, VT_BOOL, VARIANT_FALSE},
                      AmbientValue{"UiDead", -710, VT_BOOL, VARIANT_FALSE},
                      AmbientValue{"UserMode", -709, VT_BOOL, VARIANT_TRUE},
                      AmbientValue{"MessageReflect", -706, VT_BOOL, VARIANT_TRUE},
                      AmbientValue{"LocaleId", -705, VT_I4, static_cast<LONG>(GetUserDefaultLCID())},
                      AmbientValue{"ForeColor", -704, VT_I4,
                                   static_cast<LONG>(GetSysColor(COLOR_WINDOWTEXT))},
                      AmbientValue{"BackColor", -701, VT_I4, static_cast<LONG>(GetSysColor(COLOR_WINDOW))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ambient, FontAndDisplayNameAreObjects) {
  TCustomWebBrowser host(nullptr);
  auto* ambient = Query<IDispatch>(Unknown(host), IID_IDispatch);
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(ReadAmbient(ambient, DISPID_AMBIENT_FONT, &result), S_OK);
  ASSERT_EQ(V_VT(&result), VT_DISPATCH);
  // Query adds a reference, which font->Release gives back; VariantClear then drops the variant's
  // own reference.
  IFont* font = Query<IFont>(V_DISPATCH(&result), IID_IFont);
  ASSERT_NE(font, nullptr);
  BSTR name = nullptr;
  EXPECT_EQ(font->get_Name(&name), S_OK);
  EXPECT_GT(SysStringLen(name), 0u);
  SysFreeString(name);
  font->Release();
  VariantClear(&result);

  // Without a control there is no name to give: an empty text.
  ASSERT_EQ(ReadAmbient(ambient, DISPID_AMBIENT_DISPLAYNAME, &result), S_OK);
  ASSERT_EQ(V_VT(&result), VT_BSTR);
  EXPECT_EQ(SysStringLen(V_BSTR(&result)), 0u);
  VariantClear(&result);
}

TEST(Ambient, WritesCallsUnlistedIdsAndMissingResultsAreNotMembers) {
  TCustomWebBrowser host(nullptr);
  auto* ambient = Query<IDispatch>(Unknown(host), IID_IDispatch);
  VARIANT result;
  VariantInit(&result);
  // A put or a method call on a listed id, an id not in the table, and a read with nowhere to put
  // the result are all refused the same way.
  EXPECT_EQ(ReadAmbient(ambient, DISPID_AMBIENT_USERMODE, &result, DISPATCH_PROPERTYPUT),
            DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(ReadAmbient(ambient, DISPID_AMBIENT_USERMODE, &result, DISPATCH_METHOD), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(ReadAmbient(ambient, DISPID_AMBIENT_USERAGENT, &result), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(ReadAmbient(ambient, DISPID_AMBIENT_USERMODE, nullptr), DISP_E_MEMBERNOTFOUND);
  // None of the refused calls wrote to result.
  EXPECT_EQ(V_VT(&result), VT_EMPTY);

  UINT count = 5;
  // No type information is offered: the count is set to 0 over the preset 5, and GetTypeInfo
  // clears its out pointer before failing.
  EXPECT_EQ(ambient->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(ambient->GetTypeInfo(0, 0, &info), E_NOTIMPL);
  EXPECT_EQ(info, nullptr);
  LPOLESTR names[] = {const_cast<LPOLESTR>(L"UserMode")};
  DISPID id = 0;
  // Names aren't mapped either, so ambient properties can be reached by DISPID only.
  EXPECT_EQ(ambient->GetIDsOfNames(IID_NULL, names, 1, 0, &id), E_NOTIMPL);
}

// The launcher's plain site answers the same table but for the download control, so the control
// keeps its own download behaviour there, and gives its component's name.
TEST(Ambient, ThePlainSiteLeavesTheDownloadControlToTheControl) {
  platform::win32::BrowserSite site(nullptr);
  auto* ambient = Query<IDispatch>(static_cast<IOleClientSite*>(&site), IID_IDispatch);
  ASSERT_NE(ambient, nullptr);
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(ReadAmbient(ambient, DISPID_AMBIENT_DLCONTROL, &result), DISP_E_MEMBERNOTFOUND);
  ASSERT_EQ(ReadAmbient(ambient, DISPID_AMBIENT_USERMODE, &result), S_OK);
  EXPECT_EQ(V_BOOL(&result), VARIANT_TRUE);
  ASSERT_EQ(ReadAmbient(ambient, DISPID_AMBIENT_DISPLAYNAME, &result), S_OK);
  ASSERT_EQ(V_VT(&result), VT_BSTR);
  EXPECT_STREQ(V_BSTR(&result), L"WebBrowser");
  VariantClear(&result);
  // Releases the reference that Query added; the site itself lives on the stack.
  ambient->Release();
}

}  // namespace
}  // namespace tessaro::platform::win32
