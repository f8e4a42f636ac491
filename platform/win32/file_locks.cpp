// The file-locks port on Win32: a hold is an open handle that lets others read and write but not
// delete; the sole hold shares nothing and deletes the file when it is closed.
#include "platform/file_locks.h"

#include <windows.h>

#include <utility>

namespace tessaro::platform {
namespace {

class HandleLock final : public FileLock {
 public:
  explicit HandleLock(HANDLE handle) : handle_(handle) {}
  ~HandleLock() override { ::CloseHandle(handle_); }
  HandleLock(const HandleLock&) = delete;
  HandleLock& operator=(const HandleLock&) = delete;

 private:
  HANDLE handle_;
};

class HandleLocks final : public FileLocks {
 public:
  std::unique_ptr<FileLock> HoldShared(const std::string& path) override {
    for (DWORD waited = 0; waited <= static_cast<DWORD>(kSoleWaitMs); waited += 20) {
      HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
      if (h != INVALID_HANDLE_VALUE) return std::make_unique<HandleLock>(h);
      // A sole holder is removing it; anything else (no folder, no access) won't pass by waiting.
      const DWORD error = ::GetLastError();
      if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) return nullptr;
      ::Sleep(20);
    }
    return nullptr;
  }

  std::unique_ptr<FileLock> TakeSole(const std::string& path, std::unique_ptr<FileLock> own) override {
    own.reset();
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<HandleLock>(h);
  }
};

}  // namespace

FileLocks& SystemFileLocks() {
  static HandleLocks locks;
  return locks;
}

}  // namespace tessaro::platform
