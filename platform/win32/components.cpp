// Win32 implementation of the installed-components port: HKEY_CLASSES_ROOT, version resources and
// the shell's file associations.
#include "platform/components.h"

#include <windows.h>
#include <shlwapi.h>

#include <cstring>
#include <vector>

namespace tessaro::platform {
namespace {

constexpr REGSAM kReadAccess = 0x20019;  // KEY_READ

// Holds the raw block GetFileVersionInfoA filled; each lookup runs VerQueryValueA over it and
// copies the result out before returning.
class Win32VersionResource final : public VersionResource {
 public:
  explicit Win32VersionResource(std::vector<char> data) : data_(std::move(data)) {}

  // The Translation value is an array of 4-byte entries, language in the low word and code page in
  // the high word; only the first is returned, copied with memcpy because the pointer need not be
  // DWORD-aligned.
  std::optional<std::uint32_t> FirstTranslation() override {
    void* value = nullptr;
    UINT length = 0;
    if (!::VerQueryValueA(data_.data(), "\\VarFileInfo\\Translation", &value, &length) || !value ||
        length < sizeof(DWORD))
      return std::nullopt;
    DWORD entry = 0;
    std::memcpy(&entry, value, sizeof entry);
    return static_cast<std::uint32_t>(entry);
  }

  // subBlock is a full VerQueryValueA path; for string values the length counts characters, so
  // "Hello" stored with its terminator gives length 6 and n stops at 5.
  std::optional<std::string> StringValue(const std::string& subBlock) override {
    void* value = nullptr;
    UINT length = 0;
    if (!::VerQueryValueA(data_.data(), subBlock.c_str(), &value, &length) || !value) return std::nullopt;
    const char* text = static_cast<const char*>(value);
    // The length counts characters and may include the terminator; stop at the first NUL.
    std::size_t n = 0;
    while (n < length && text[n] != '\0') ++n;
    return std::string(text, n);
  }

 private:
  std::vector<char> data_;
};

class Win32Components final : public Components {
 public:
  FlashProvision FlashProvisionKind() const override { return FlashProvision::RegisteredPlayer; }
  InterfaceProvision InterfaceProvisionKind() const override { return InterfaceProvision::RegisteredLibrary; }

  // keyExists only means the key opened; readOk and text are set only for a string-typed default
  // whose second read succeeds, so a key whose default is a DWORD gives keyExists true, readOk
  // false and empty text.
  RegistryDefaultValue ReadClassesRootDefault(const std::string& subKey) override {
    RegistryDefaultValue result;
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, subKey.c_str(), 0, kReadAccess, &key) != ERROR_SUCCESS)
      return result;
    result.keyExists = true;
    DWORD type = 0;
    DWORD size = 0;
    // The first query passes no buffer and learns only the type and byte size; REG_EXPAND_SZ text
    // is returned unexpanded.
    if (::RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
      // One zero byte beyond the stored size, so the text still ends if the value was stored
      // without a terminator.
      std::vector<char> buffer(size + 1, '\0');
      DWORD read = size;
      if (::RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &read) ==
          ERROR_SUCCESS) {
        result.readOk = true;
        result.text.assign(buffer.data());  // up to the terminator, which the size may include
      }
    }
    ::RegCloseKey(key);
    return result;
  }

  std::unique_ptr<VersionResource> ReadVersionResource(const std::string& file) override {
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(file.c_str(), &handle);
    if (size == 0) return nullptr;
    // Two zeroed bytes follow the size the call reports; GetFileVersionInfoA is told to fill only
    // size bytes.
    std::vector<char> data(size + 2, '\0');
    if (!::GetFileVersionInfoA(file.c_str(), 0, size, data.data())) return nullptr;
    return std::make_unique<Win32VersionResource>(std::move(data));
  }

  std::string EpubReaderProgram() override {
    // Unknown types give nothing rather than the "Open with" program.
    constexpr ASSOCF kFlags = ASSOCF_INIT_IGNOREUNKNOWN;
    DWORD size = 0;
    // A null buffer asks only for the length; that call returns S_FALSE, which FAILED lets
    // through, while the second call must return exactly S_OK.
    if (FAILED(::AssocQueryStringA(kFlags, ASSOCSTR_EXECUTABLE, ".epub", "open", nullptr, &size)) ||
        size == 0)
      return {};
    std::vector<char> buffer(size + 1, '\0');
    if (::AssocQueryStringA(kFlags, ASSOCSTR_EXECUTABLE, ".epub", "open", buffer.data(), &size) != S_OK)
      return {};
    return std::string(buffer.data());
  }
};

}  // namespace

// One instance, built on the first call and shared by every caller.
Components& SystemComponents() {
  static Win32Components components;
  return components;
}

}  // namespace tessaro::platform
