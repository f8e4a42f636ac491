// Win32 implementation of the places port.
#include "platform/places.h"

#include <windows.h>
#include <shlobj.h>

namespace tessaro::platform {
namespace {

class Win32Places final : public Places {
 public:
  std::string ProgramPath() override {
    char buffer[MAX_PATH + 1] = {};
    DWORD n = ::GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    return std::string(buffer, n);
  }

  // The shell's item list converted to a path in a zero-filled buffer of 1,025 bytes; the list is
  // freed with the shell's allocator when that can be had.
  std::string SpecialFolderPath(SpecialFolder folder) override {
    char buffer[1025] = {};
    LPITEMIDLIST list = nullptr;
    if (::SHGetSpecialFolderLocation(nullptr, static_cast<int>(folder), &list) != S_OK || list == nullptr)
      return {};
    BOOL converted = ::SHGetPathFromIDListA(list, buffer);
    IMalloc* allocator = nullptr;
    if (::SHGetMalloc(&allocator) == S_OK && allocator != nullptr) {
      allocator->Free(list);
      allocator->Release();
    }
    return converted ? std::string(buffer) : std::string();
  }

  std::string TempFolderPath() override {
    char buffer[MAX_PATH + 1] = {};
    DWORD n = ::GetTempPathA(MAX_PATH, buffer);
    return std::string(buffer, n <= MAX_PATH ? n : 0);
  }
};

}  // namespace

Places& SystemPlaces() {
  static Win32Places places;
  return places;
}

}  // namespace tessaro::platform
