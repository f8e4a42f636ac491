// regsvr32's entry points: the class, its interface and the type library under HKEY_CLASSES_ROOT.
// The type library's "win32" key is written whatever this build's bitness, because that is the
// key the viewer checks; a 64-bit build adds "win64", where the system's own loader looks.
#include <windows.h>
#include <olectl.h>

#include <string>

#include "VRInterface.h"
#include "module.h"

namespace tessaro::interface_library {
namespace {

std::wstring GuidText(REFGUID guid) {
  wchar_t text[40] = {};
  StringFromGUID2(guid, text, 40);
  return text;
}

// Creates the key (and its parents) and sets a string value; name nullptr is the default value.
bool SetText(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                      &handle, nullptr) != ERROR_SUCCESS)
    return false;
  const LONG status = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
  return status == ERROR_SUCCESS;
}

// Removes the key with everything below it; a key that isn't there counts as removed.
bool DeleteTree(const std::wstring& key) {
  const LONG status = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

std::wstring ClassKey() { return L"CLSID\\" + GuidText(CLSID_TessaroInterface); }
std::wstring InterfaceKey() { return L"Interface\\" + GuidText(IID_ITessaroInterface); }
std::wstring TypeLibKey() { return L"TypeLib\\" + GuidText(LIBID_VRInterface); }

// The universal marshaler, which marshals a dual interface from its type library.
constexpr wchar_t kUniversalMarshaler[] = L"{00020424-0000-0000-C000-000000000046}";

bool Register() {
  const std::wstring path = ModulePath();
  if (path.empty()) return false;
  std::wstring folder = path.substr(0, path.find_last_of(L'\\') + 1);
  const std::wstring library = GuidText(LIBID_VRInterface);

  const std::wstring typeLib = TypeLibKey() + L"\\1.0";
  bool ok = SetText(typeLib, nullptr, L"Vellora Quint page bridge") &&
            SetText(typeLib + L"\\FLAGS", nullptr, L"0") &&
            SetText(typeLib + L"\\HELPDIR", nullptr, folder) &&
            SetText(typeLib + L"\\0\\win32", nullptr, path);
  if (ok && sizeof(void*) == 8) ok = SetText(typeLib + L"\\0\\win64", nullptr, path);

  const std::wstring iface = InterfaceKey();
  ok = ok && SetText(iface, nullptr, L"ITessaroInterface") &&
       SetText(iface + L"\\ProxyStubClsid", nullptr, kUniversalMarshaler) &&
       SetText(iface + L"\\ProxyStubClsid32", nullptr, kUniversalMarshaler) &&
       SetText(iface + L"\\TypeLib", nullptr, library) && SetText(iface + L"\\TypeLib", L"Version", L"1.0");

  const std::wstring cls = ClassKey();
  ok = ok && SetText(cls, nullptr, L"Vellora Quint page bridge") &&
       SetText(cls + L"\\InprocServer32", nullptr, path) &&
       SetText(cls + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
       SetText(cls + L"\\TypeLib", nullptr, library) && SetText(cls + L"\\Version", nullptr, L"1.0");
  return ok;
}

bool Unregister() {
  // Every key is tried, so one that can't be removed leaves no others behind.
  const bool cls = DeleteTree(ClassKey());
  const bool iface = DeleteTree(InterfaceKey());
  const bool typeLib = DeleteTree(TypeLibKey());
  return cls && iface && typeLib;
}

}  // namespace
}  // namespace tessaro::interface_library

STDAPI DllRegisterServer() {
  if (tessaro::interface_library::Register()) return S_OK;
  // A half-written registration is taken back, so the viewer never sees a key naming this file
  // while the class can't be created.
  tessaro::interface_library::Unregister();
  return SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer() { return tessaro::interface_library::Unregister() ? S_OK : SELFREG_E_CLASS; }
