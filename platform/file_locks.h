#pragma once
// The file-locks port: advisory holds on a file that several programs share, and taking one alone
// to remove what the holders were using. Linux: flock on the file; Windows: the share mode of an
// open handle.

#include <memory>
#include <string>

namespace tessaro::platform {

// One program's hold on a lock file; destroying it gives the hold up.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

class FileLocks {
 public:
  virtual ~FileLocks() = default;

  // Holds the file at path, creating it when missing, together with any other holders. While a
  // program has it alone (it is removing it), waits for that to end, up to kSoleWaitMs. nullptr
  // when it can't be held: its folder is missing, it can't be created, or the wait ran out.
  virtual std::unique_ptr<FileLock> HoldShared(const std::string& path) = 0;

  // Takes the file at path (created when missing) for this program alone, without waiting;
  // nullptr while anybody else holds it. own is this program's own hold (may be null), given up in
  // the attempt whatever the result. The file is deleted when the returned lock is destroyed,
  // before anybody else can hold it again.
  virtual std::unique_ptr<FileLock> TakeSole(const std::string& path, std::unique_ptr<FileLock> own) = 0;
};

// The longest a shared hold waits for a sole holder to finish.
inline constexpr int kSoleWaitMs = 10000;

FileLocks& SystemFileLocks();

}  // namespace tessaro::platform
