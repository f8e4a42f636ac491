// The file-locks port on Linux: flock on a file opened without following links.
#include "platform/file_locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

namespace tessaro::platform {
namespace {

class FlockLock final : public FileLock {
 public:
  FlockLock(int fd, std::string deleteOnRelease) : fd_(fd), deleteOnRelease_(std::move(deleteOnRelease)) {}
  ~FlockLock() override {
    // Unlinked while still held: a program that opened the old file sees it gone and starts again.
    if (!deleteOnRelease_.empty()) ::unlink(deleteOnRelease_.c_str());
    ::close(fd_);
  }
  FlockLock(const FlockLock&) = delete;
  FlockLock& operator=(const FlockLock&) = delete;
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
  std::string deleteOnRelease_;
};

int OpenLockFile(const std::string& path) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// True when fd is still the file at path (a remover may have unlinked it meanwhile).
bool StillAtPath(int fd, const std::string& path) {
  struct stat held {
  }, named{};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

int Flock(int fd, int operation) {
  int r;
  do r = ::flock(fd, operation);
  while (r != 0 && errno == EINTR);
  return r;
}

class FlockLocks final : public FileLocks {
 public:
  std::unique_ptr<FileLock> HoldShared(const std::string& path) override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSoleWaitMs);
    do {
      const int fd = OpenLockFile(path);
      if (fd < 0) return nullptr;
      if (Flock(fd, LOCK_SH | LOCK_NB) == 0) {
        if (StillAtPath(fd, path)) return std::make_unique<FlockLock>(fd, "");
        ::close(fd);  // held the file a remover had just unlinked: open the new one
        continue;
      }
      const bool removing = errno == EWOULDBLOCK;
      ::close(fd);
      if (!removing) return nullptr;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return nullptr;
  }

  std::unique_ptr<FileLock> TakeSole(const std::string& path, std::unique_ptr<FileLock> own) override {
    int fd = -1;
    // The own hold's descriptor is converted; a failed conversion leaves it unlocked.
    if (auto* held = dynamic_cast<FlockLock*>(own.get())) fd = held->Release();
    own.reset();
    if (fd < 0) fd = OpenLockFile(path);
    if (fd < 0) return nullptr;
    if (Flock(fd, LOCK_EX | LOCK_NB) != 0 || !StillAtPath(fd, path)) {
      ::close(fd);
      return nullptr;
    }
    return std::make_unique<FlockLock>(fd, path);
  }
};

}  // namespace

FileLocks& SystemFileLocks() {
  static FlockLocks locks;
  return locks;
}

}  // namespace tessaro::platform
