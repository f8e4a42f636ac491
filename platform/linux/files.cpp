// POSIX implementation of the files port.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "common/ascii_case.h"

namespace tessaro::platform {
namespace {

// Owns one open descriptor and closes it on destruction; copying is deleted so the descriptor is
// closed exactly once.
class PosixFile final : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  // Keeps reading until size bytes arrive, retrying calls interrupted by a signal; end of file or
  // an error stops it early, and the caller gets only the count. For example, asking 100 bytes
  // with 60 left returns 60.
  std::size_t Read(void* buffer, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  // Partial writes are continued from where they stopped; a zero or failed write ends the loop and
  // the count written so far is returned.
  std::size_t Write(const void* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      ssize_t n = ::write(fd_, static_cast<const char*>(data) + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  // Returns the new offset from the start of the file, or -1 when lseek fails.
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override {
    int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
    return r < 0 ? -1 : static_cast<std::int64_t>(r);
  }

  // Taken from fstat, so it is the file's current length, independent of the position; -1 when
  // fstat fails.
  std::int64_t Size() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_size);
  }

  // Cuts the file at the current position, so callers seek to the wanted end first; everything
  // after it is dropped.
  bool Truncate() override {
    off_t pos = ::lseek(fd_, 0, SEEK_CUR);
    return pos >= 0 && ::ftruncate(fd_, pos) == 0;
  }

  bool IsRegular() override {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
  }

 private:
  int fd_;
};

// Maps POSIX mode bits onto attribute flags: directory from the file type, read-only when the
// owner has no write bit, hidden for a leading dot; kAttrSystem is never set here. For example,
// "notes.txt" with mode 0644 gives kAttrNormal, ".profile" with 0444 gives kAttrHidden |
// kAttrReadOnly.
std::uint32_t AttributesOf(const std::string& name, const struct stat& st) {
  std::uint32_t a = 0;
  if (S_ISDIR(st.st_mode)) a |= kAttrDirectory;
  if (!(st.st_mode & S_IWUSR)) a |= kAttrReadOnly;
  if (!name.empty() && name[0] == '.') a |= kAttrHidden;
  if (a == 0) a = kAttrNormal;
  return a;
}

// A folder held by its descriptor; every call works relative to it with AT_SYMLINK_NOFOLLOW or
// O_NOFOLLOW, so a swapped entry is never followed.
class PosixFolder final : public Folder {
 public:
  explicit PosixFolder(int fd) : fd_(fd) {}
  ~PosixFolder() override { ::close(fd_); }
  PosixFolder(const PosixFolder&) = delete;
  PosixFolder& operator=(const PosixFolder&) = delete;

  // O_DIRECTORY makes the open fail on anything but a folder; extraFlags lets OpenFolder add
  // O_NOFOLLOW, while the open from a plain path does not.
  static std::unique_ptr<Folder> Open(int at, const char* name, int extraFlags) {
    const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | extraFlags);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixFolder>(fd);
  }

  std::vector<FolderEntry> List(bool includeHiddenAndSystem) override {
    std::vector<FolderEntry> entries;
    // closedir closes the descriptor fdopendir was given, so a duplicate is handed over and fd_
    // stays open for the folder's other calls.
    const int fd = ::dup(fd_);
    if (fd < 0) return entries;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
      ::close(fd);
      return entries;
    }
    ::rewinddir(dir);
    while (dirent* e = ::readdir(dir)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      struct stat st {};
      // An entry removed between readdir and fstatat is skipped; a link is described as itself,
      // not as its target.
      if (::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      const std::uint32_t attributes = AttributesOf(name, st);
      // Since kAttrSystem is never set, only dot-names are left out here.
      if (!includeHiddenAndSystem && (attributes & (kAttrHidden | kAttrSystem))) continue;
      entries.push_back({std::move(name), attributes});
    }
    ::closedir(dir);
    return entries;
  }

  std::unique_ptr<Folder> OpenFolder(const std::string& name) override {
    return Open(fd_, name.c_str(), O_NOFOLLOW);
  }

  bool CreateFolder(const std::string& name) override { return ::mkdirat(fd_, name.c_str(), 0755) == 0; }

  bool DeleteFile(const std::string& name) override { return ::unlinkat(fd_, name.c_str(), 0) == 0; }

  bool RemoveFolder(const std::string& name) override {
    return ::unlinkat(fd_, name.c_str(), AT_REMOVEDIR) == 0;
  }

  // O_EXCL together with O_NOFOLLOW fails when anything, a link included, already has that name,
  // so nothing existing is overwritten or written through.
  std::unique_ptr<File> CreateNewFile(const std::string& name) override {
    const int fd = ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixFile>(fd);
  }

  bool Rename(const std::string& from, const std::string& to) override {
    struct stat st {};
    // rename() would also put an empty folder in place of another one.
    if (::fstatat(fd_, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) return false;
    // A file already at to is replaced, as renameat overwrites it.
    return ::renameat(fd_, from.c_str(), fd_, to.c_str()) == 0;
  }

  // Private means owned by the effective user and not writable by others; group write is still
  // allowed.
  bool IsPrivate() override {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 && st.st_uid == ::geteuid() && !(st.st_mode & S_IWOTH);
  }

 private:
  int fd_;
};

class PosixFiles final : public Files {
 public:
  PathStyle Style() const override { return PathStyle::Posix; }

  std::unique_ptr<File> Open(const std::string& path, FileAccess access, FileShare /*share*/,
                             FileDisposition disposition) override {
    int flags = O_CLOEXEC;
    flags |= access == FileAccess::Read ? O_RDONLY : access == FileAccess::Write ? O_WRONLY : O_RDWR;
    // Only CreateAlways creates or truncates; O_NOFOLLOW refuses a link at the final name. Every
    // other disposition opens an existing file only.
    if (disposition == FileDisposition::CreateAlways) flags |= O_CREAT | O_TRUNC | O_NOFOLLOW;
    // Opening a pipe for reading waits for a writer; without waiting, the caller can ask
    // IsRegular first. Reads from it wait again as usual.
    const bool readOnly = access == FileAccess::Read;
    int fd = ::open(path.c_str(), flags | (readOnly ? O_NONBLOCK : 0), 0644);
    if (fd < 0) return nullptr;
    struct stat st {};
    // Folders are refused here, since opening one read-only succeeds on POSIX.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
      ::close(fd);
      return nullptr;
    }
    // Pipes and devices get blocking mode back so their reads wait; regular files keep O_NONBLOCK,
    // which does not affect them.
    if (readOnly && !S_ISREG(st.st_mode)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<PosixFile>(fd);
  }

  bool FileExists(const std::string& path) override {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  }

  // Returns the path itself when it is empty or already names a file, the rebuilt path when every
  // name resolves, and otherwise the input unchanged.
  std::string FindIgnoringCase(const std::string& path) override {
    if (path.empty() || FileExists(path)) return path;
    // Name by name from the start, each taken as written when it exists, else as the folder
    // lists it in another letter case.
    std::string found = path[0] == '/' ? "/" : "";
    std::size_t start = path[0] == '/' ? 1 : 0;
    // Trace for "/Data/Book.EPUB" when only "/data/book.epub" exists: found starts as "/", "Data"
    // is missing so "/" is listed and "data" matches, giving "/data/"; then "book.epub" is found
    // in the same way. Empty names from "//" or a trailing slash are copied as they stand.
    while (start <= path.size()) {
      const std::size_t end = std::min(path.find('/', start), path.size());
      const std::string name = path.substr(start, end - start);
      std::string next = found + name;
      if (!name.empty() && name != "." && name != ".." && !Exists(next)) {
        std::vector<std::string> matches;
        DIR* dir = ::opendir(found.empty() ? "." : found.c_str());
        if (dir == nullptr) return path;
        while (dirent* e = ::readdir(dir)) {
          if (EqualsIgnoringAsciiCase(e->d_name, name)) matches.emplace_back(e->d_name);
        }
        ::closedir(dir);
        if (matches.empty()) return path;
        // Among several case variants the lowest in byte order wins, so "Book" is taken before
        // "book" and the choice is stable.
        next = found + *std::min_element(matches.begin(), matches.end());
      }
      found = end < path.size() ? next + "/" : next;
      start = end + 1;
    }
    // A rebuilt path that ends in a folder or is still missing gives back the input.
    return FileExists(found) ? found : path;
  }

  bool FolderExists(const std::string& path) override {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  bool IsSymbolicLink(const std::string& path) override {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }

  bool CreateFolder(const std::string& path) override { return ::mkdir(path.c_str(), 0755) == 0; }
  bool RemoveFolder(const std::string& path) override { return ::rmdir(path.c_str()) == 0; }

  // lstat makes a link be removed as itself; folders are refused.
  bool DeleteFile(const std::string& path) override {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
  }

  std::optional<std::uint32_t> GetAttributes(const std::string& path) override {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    return AttributesOf(ExtractFileName(PathStyle::Posix, path), st);
  }

  // Only kAttrReadOnly is acted on: setting it clears all three write bits, clearing it restores
  // just the owner's. For example, 0664 becomes 0444, then 0644. Links are refused because chmod
  // would change their target.
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
    mode_t mode = st.st_mode & 07777;
    if (attributes & kAttrReadOnly)
      mode &= static_cast<mode_t>(~(S_IWUSR | S_IWGRP | S_IWOTH));
    else
      mode |= S_IWUSR;
    return ::chmod(path.c_str(), mode) == 0;
  }

  std::vector<FolderEntry> List(const std::string& folder, bool includeHiddenAndSystem) override {
    std::vector<FolderEntry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return entries;
    while (dirent* e = ::readdir(dir)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      struct stat st {};
      // Unlike PosixFolder::List, each entry is looked up again by its joined path rather than
      // relative to an open folder.
      std::string full = JoinPath(PathStyle::Posix, folder, name);
      if (::lstat(full.c_str(), &st) != 0) continue;
      std::uint32_t attributes = AttributesOf(name, st);
      if (!includeHiddenAndSystem && (attributes & (kAttrHidden | kAttrSystem))) continue;
      entries.push_back({std::move(name), attributes});
    }
    ::closedir(dir);
    return entries;
  }

  std::unique_ptr<Folder> OpenFolder(const std::string& path) override {
    // AT_FDCWD resolves relative paths from the current directory; without O_NOFOLLOW a link to a
    // folder opens that folder.
    return PosixFolder::Open(AT_FDCWD, path.c_str(), 0);
  }

  std::string CurrentDirectory() override {
    char buffer[PATH_MAX];
    // Empty when getcwd fails, for instance when the path is longer than the buffer.
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
  }

  bool SetCurrentDirectory(const std::string& path) override { return ::chdir(path.c_str()) == 0; }

 private:
  // lstat counts folders and dangling links as present, unlike FileExists; FindIgnoringCase needs
  // this for the folder names along a path.
  static bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
  }
};

}  // namespace

// One instance, built on the first call; C++ makes that initialisation thread-safe.
Files& SystemFiles() {
  static PosixFiles files;
  return files;
}

}  // namespace tessaro::platform
