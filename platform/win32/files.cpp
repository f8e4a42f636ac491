// Win32 implementation of the files port.
#include "platform/files.h"

#include <windows.h>
// The port's method names are plain words; windows.h maps these to its A/W variants.
#undef DeleteFile
#undef SetCurrentDirectory

#include <algorithm>
#include <utility>

namespace tessaro::platform {
namespace {

// Owns the handle and closes it on destruction; copying is deleted so each handle is closed once.
class Win32File final : public File {
 public:
  explicit Win32File(HANDLE handle) : handle_(handle) {}
  ~Win32File() override { ::CloseHandle(handle_); }
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;

  // ReadFile takes a 32-bit count, so the request goes in chunks of at most 1 GiB; a 3 GiB read
  // makes three calls. A zero-byte read (end of file) or a failure stops the loop, and the bytes
  // read so far are returned, so a short count means end or error.
  std::size_t Read(void* buffer, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
      DWORD n = 0;
      if (!::ReadFile(handle_, static_cast<char*>(buffer) + done, chunk, &n, nullptr) || n == 0) break;
      done += n;
    }
    return done;
  }

  // Same chunking as Read; a failed or zero-byte write returns the count written so far.
  std::size_t Write(const void* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
      DWORD n = 0;
      if (!::WriteFile(handle_, static_cast<const char*>(data) + done, chunk, &n, nullptr) || n == 0) break;
      done += n;
    }
    return done;
  }

  // Any origin other than Begin or Current is taken as End. Returns the new absolute position, or
  // -1 on failure.
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override {
    DWORD method = origin == SeekOrigin::Begin     ? FILE_BEGIN
                   : origin == SeekOrigin::Current ? FILE_CURRENT
                                                   : FILE_END;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER result;
    if (!::SetFilePointerEx(handle_, distance, &result, method)) return -1;
    return result.QuadPart;
  }

  std::int64_t Size() override {
    LARGE_INTEGER size;
    return ::GetFileSizeEx(handle_, &size) ? size.QuadPart : -1;
  }

  // SetEndOfFile cuts the file at the current position, so callers Seek to the wanted length
  // first.
  bool Truncate() override { return ::SetEndOfFile(handle_) != 0; }

  // False for pipes, consoles and character devices, which report other file types.
  bool IsRegular() override { return ::GetFileType(handle_) == FILE_TYPE_DISK; }

 private:
  HANDLE handle_;
};

// Opens path itself, never the target of a reparse point standing there. A folder opened without
// delete sharing can't be renamed or removed while the handle is open, so paths through it stay
// where they were.
HANDLE OpenEntry(const std::string& path, DWORD access, DWORD share) {
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileA open a folder at all.
  return ::CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// True only for a directory that is not a reparse point; false too when the information can't be
// read.
bool IsPlainFolder(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info;
  return ::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
         !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Returns an empty list when the folder can't be opened; "." and ".." are always skipped.
std::vector<FolderEntry> ListFolder(const std::string& folder, bool includeHiddenAndSystem) {
  std::vector<FolderEntry> entries;
  WIN32_FIND_DATAA data;
  HANDLE h = ::FindFirstFileA(JoinPath(PathStyle::Windows, folder, "*.*").c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return entries;
  do {
    std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    if (!includeHiddenAndSystem && (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
      continue;
    std::uint32_t attributes = data.dwFileAttributes;
    // A junction or folder link loses its directory bit, so a caller walking the tree treats it as
    // a file and never descends into it; DIRECTORY|REPARSE_POINT is reported as REPARSE_POINT
    // alone.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) attributes &= ~std::uint32_t{FILE_ATTRIBUTE_DIRECTORY};
    entries.push_back({std::move(name), attributes});
  } while (::FindNextFileA(h, &data));
  ::FindClose(h);
  return entries;
}

// Deletes the entry the handle is open on (a reparse point as itself), read-only or not.
bool DeleteByHandle(HANDLE handle) {
  // Deletion through the handle fails on a read-only file, so that bit is cleared first; the
  // result of that write is not checked.
  FILE_BASIC_INFO basic{};
  if (::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) &&
      (basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
    basic.FileAttributes &= ~DWORD{FILE_ATTRIBUTE_READONLY};
    // In FILE_BASIC_INFO a zero attribute value means "leave unchanged", so a file whose only
    // attribute was read-only gets FILE_ATTRIBUTE_NORMAL instead.
    if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
  }
  FILE_DISPOSITION_INFO disposition{TRUE};  // its one member is renamed by the DeleteFile macro
  // The entry is only marked; it goes when the last handle on it closes. For a folder the call
  // fails unless the folder is empty.
  return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// Keeps its own folder open without delete sharing for its whole life, so the folder can't be
// renamed or removed and names joined onto path_ keep pointing inside it.
class Win32Folder final : public Folder {
 public:
  Win32Folder(std::string path, HANDLE handle) : path_(std::move(path)), handle_(handle) {}
  ~Win32Folder() override { ::CloseHandle(handle_); }
  Win32Folder(const Win32Folder&) = delete;
  Win32Folder& operator=(const Win32Folder&) = delete;

  // followLinks true opens whatever a link points to; false opens the entry itself. Either way the
  // handle must be a directory, and without following it must also not be a reparse point.
  static std::unique_ptr<Folder> Open(const std::string& path, bool followLinks) {
    HANDLE h = followLinks
                   ? ::CreateFileA(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)
                   : OpenEntry(path, FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    BY_HANDLE_FILE_INFORMATION info;
    const bool folder =
        ::GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (!folder || (!followLinks && !IsPlainFolder(h))) {
      ::CloseHandle(h);
      return nullptr;
    }
    return std::make_unique<Win32Folder>(path, h);
  }

  std::vector<FolderEntry> List(bool includeHiddenAndSystem) override {
    return ListFolder(path_, includeHiddenAndSystem);
  }

  // Children are always opened without following links, so a walk that starts here never passes
  // through a junction below.
  std::unique_ptr<Folder> OpenFolder(const std::string& name) override { return Open(Below(name), false); }

  bool CreateFolder(const std::string& name) override {
    return ::CreateDirectoryA(Below(name).c_str(), nullptr) != 0;
  }

  bool DeleteFile(const std::string& name) override { return DeleteEntry(name, false); }
  bool RemoveFolder(const std::string& name) override { return DeleteEntry(name, true); }

  // CREATE_NEW fails when anything already stands at the name, a link included, and share mode 0
  // keeps the new file to this handle alone.
  std::unique_ptr<File> CreateNewFile(const std::string& name) override {
    HANDLE h = ::CreateFileA(Below(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<Win32File>(h);
  }

  // Refuses when the destination is a folder; an existing file there is replaced.
  bool Rename(const std::string& from, const std::string& to) override {
    const DWORD a = ::GetFileAttributesA(Below(to).c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) return false;
    return ::MoveFileExA(Below(from).c_str(), Below(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  }

  bool IsPrivate() override { return true; }

 private:
  std::string Below(const std::string& name) const { return JoinPath(PathStyle::Windows, path_, name); }

  // A reparse point counts as a file here: it is removed as itself, never entered.
  bool DeleteEntry(const std::string& name, bool folder) {
    // Full sharing lets the open succeed while others have the entry open; the delete still waits
    // for their handles to close.
    HANDLE h = OpenEntry(Below(name), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool deleted = false;
    // Deletes only when the kind matches: with folder true a file or reparse point is left alone,
    // and with folder false a plain folder is; a junction is removed only through DeleteFile.
    if (::GetFileInformationByHandle(h, &info) && folder == IsPlainFolder(h)) deleted = DeleteByHandle(h);
    ::CloseHandle(h);
    return deleted;
  }

  std::string path_;
  HANDLE handle_;
};

// Path-based operations; unlike Win32Folder nothing is held open between calls.
class Win32Files final : public Files {
 public:
  PathStyle Style() const override { return PathStyle::Windows; }

  // Any disposition other than OpenExisting creates or truncates the file; share values beyond
  // None and Read allow reading and writing but never deletion.
  std::unique_ptr<File> Open(const std::string& path, FileAccess access, FileShare share,
                             FileDisposition disposition) override {
    DWORD desired = access == FileAccess::Read    ? GENERIC_READ
                    : access == FileAccess::Write ? GENERIC_WRITE
                                                  : GENERIC_READ | GENERIC_WRITE;
    DWORD shareMode = share == FileShare::None   ? 0
                      : share == FileShare::Read ? FILE_SHARE_READ
                                                 : FILE_SHARE_READ | FILE_SHARE_WRITE;
    DWORD creation = disposition == FileDisposition::OpenExisting ? OPEN_EXISTING : CREATE_ALWAYS;
    HANDLE h =
        ::CreateFileA(path.c_str(), desired, shareMode, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<Win32File>(h);
  }

  // A missing path and a failed lookup both give false.
  bool FileExists(const std::string& path) override {
    DWORD a = ::GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
  }

  bool FolderExists(const std::string& path) override {
    DWORD a = ::GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
  }

  // Junctions and symbolic links are reparse points; walks must never follow them out of a tree.
  bool IsSymbolicLink(const std::string& path) override {
    DWORD a = ::GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
  }

  bool CreateFolder(const std::string& path) override {
    return ::CreateDirectoryA(path.c_str(), nullptr) != 0;
  }
  bool RemoveFolder(const std::string& path) override { return ::RemoveDirectoryA(path.c_str()) != 0; }
  bool DeleteFile(const std::string& path) override { return ::DeleteFileA(path.c_str()) != 0; }

  std::optional<std::uint32_t> GetAttributes(const std::string& path) override {
    DWORD a = ::GetFileAttributesA(path.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return static_cast<std::uint32_t>(a);
  }

  bool SetAttributes(const std::string& path, std::uint32_t attributes) override {
    return ::SetFileAttributesA(path.c_str(), attributes) != 0;
  }

  std::vector<FolderEntry> List(const std::string& folder, bool includeHiddenAndSystem) override {
    return ListFolder(folder, includeHiddenAndSystem);
  }

  // Only this top folder is opened through links; folders opened from it are not.
  std::unique_ptr<Folder> OpenFolder(const std::string& path) override {
    return Win32Folder::Open(path, true);
  }

  std::string CurrentDirectory() override {
    char buffer[MAX_PATH + 1];
    DWORD n = ::GetCurrentDirectoryA(sizeof buffer, buffer);
    // On success n is the length without the terminator; when the buffer is short it is the size
    // needed, so a 300-character directory gives n 301, not below 261, and an empty string.
    return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
  }

  bool SetCurrentDirectory(const std::string& path) override {
    return ::SetCurrentDirectoryA(path.c_str()) != 0;
  }
};

}  // namespace

// One instance, built on the first call and shared by every caller.
Files& SystemFiles() {
  static Win32Files files;
  return files;
}

}  // namespace tessaro::platform
