#pragma once
// The files port: open files, folders, attributes, listings and the current directory.
// Paths are 8-bit strings in the platform's own syntax (Style()).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/paths.h"

namespace tessaro::platform {

enum class SeekOrigin { Begin, Current, End };

// An open file. Moves bytes; never throws.
class File {
 public:
  virtual ~File() = default;
  // Reads up to size bytes at the position; returns the count read (0 at the end or on failure).
  virtual std::size_t Read(void* buffer, std::size_t size) = 0;
  // Writes size bytes at the position; returns the count written (0 on failure).
  virtual std::size_t Write(const void* data, std::size_t size) = 0;
  // Moves the position; returns the new position, or -1 on failure.
  virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;
  // The file's length in bytes, or -1 on failure.
  virtual std::int64_t Size() = 0;
  // Ends the file at the current position; false on failure.
  virtual bool Truncate() = 0;
  // True for a file on disk; false for a device, a pipe or a socket, whose reading may block or
  // never end. Readers of names that come from a document check it before reading.
  virtual bool IsRegular() { return true; }
};

enum class FileAccess { Read, Write, ReadWrite };
enum class FileShare { None, Read, ReadWrite };
enum class FileDisposition { OpenExisting, CreateAlways };

// File attribute bits, with the values Windows uses. On Linux: ReadOnly when the owner may not
// write, Hidden for names beginning with ".", Directory for folders; System is never set.
enum FileAttribute : std::uint32_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrNormal = 0x80,
};

struct FolderEntry {
  std::string name;          // name only, no folder part
  std::uint32_t attributes;  // FileAttribute bits
};

// An open folder. Every name is one entry of this folder (no separators), and no call ever follows a
// symbolic link (Windows: a reparse point) that stands at that name: while a folder is open, its
// entries can't be redirected elsewhere by swapping a folder on the way for a link.
class Folder {
 public:
  virtual ~Folder() = default;
  // The entries, as Files::List lists them (links without the directory bit).
  virtual std::vector<FolderEntry> List(bool includeHiddenAndSystem) = 0;
  // The sub-folder of that name; nullptr when it is missing, is no folder or is a link.
  virtual std::unique_ptr<Folder> OpenFolder(const std::string& name) = 0;
  virtual bool CreateFolder(const std::string& name) = 0;  // false when it can't (or exists)
  // Removes the entry as a file, read-only ones too; a link is removed as the link itself. False
  // for folders and when it can't.
  virtual bool DeleteFile(const std::string& name) = 0;
  virtual bool RemoveFolder(const std::string& name) = 0;  // an empty sub-folder; false when it can't
  // Creates a regular file that did not exist before, for writing only; nullptr when anything
  // (a file, a link, a FIFO, a device) already has the name, or it can't be created.
  virtual std::unique_ptr<File> CreateNewFile(const std::string& name) = 0;
  // Renames an entry over another of this folder, replacing a file (not a folder) of that name.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  // True when nobody but this user can change what the folder holds: it belongs to this user and
  // others may not write to it (Linux). Windows folders answer through their own access lists: true.
  virtual bool IsPrivate() = 0;
};

class Files {
 public:
  virtual ~Files() = default;

  // The path syntax of this file system.
  virtual PathStyle Style() const = 0;

  // Opens a file. CreateAlways creates or truncates it; on Linux it never follows a symbolic
  // link at the last component. Returns nullptr when the file can't be opened.
  virtual std::unique_ptr<File> Open(const std::string& path, FileAccess access, FileShare share,
                                     FileDisposition disposition) = 0;

  virtual bool FileExists(const std::string& path) = 0;  // an existing file, not a folder
  // The path of the existing file that path names when ASCII letter case is ignored in each of
  // its names, as a file system that ignores case would find it: path itself when it names a
  // file as written or when no name matches; of several matching names, the first in byte order.
  // Here, for file systems that ignore case themselves, path as it is.
  virtual std::string FindIgnoringCase(const std::string& path) { return path; }
  virtual bool FolderExists(const std::string& path) = 0;  // an existing folder (a link to one counts)
  // True when the path itself is a symbolic link (on Windows: any reparse point, junctions included).
  virtual bool IsSymbolicLink(const std::string& path) = 0;

  virtual bool CreateFolder(const std::string& path) = 0;  // one level; false when it can't
  virtual bool RemoveFolder(const std::string& path) = 0;  // an empty folder; false when it can't
  virtual bool DeleteFile(const std::string& path) = 0;    // false when it can't (also for folders)

  // The attribute bits of a file or folder; nullopt when it doesn't exist.
  virtual std::optional<std::uint32_t> GetAttributes(const std::string& path) = 0;
  virtual bool SetAttributes(const std::string& path, std::uint32_t attributes) = 0;

  // The entries of a folder, "." and ".." excluded. Entries marked hidden or system are listed
  // only when includeHiddenAndSystem is true (a Windows search without those bits in its mask
  // skips them). Symbolic links (Windows: reparse points) are listed without the directory bit, so
  // walks never enter them.
  virtual std::vector<FolderEntry> List(const std::string& folder, bool includeHiddenAndSystem) = 0;

  // Opens the folder at path, following links on the way as the system does (the trusted start of
  // a walk through Folder). nullptr when it is no folder or can't be opened, and always for file
  // systems without folder handles.
  virtual std::unique_ptr<Folder> OpenFolder(const std::string& /*path*/) { return nullptr; }

  virtual std::string CurrentDirectory() = 0;
  virtual bool SetCurrentDirectory(const std::string& path) = 0;
};

// The files of the machine this program runs on.
Files& SystemFiles();

// The whole content of a file. Throws std::runtime_error when it can't be opened or read.
inline std::string ReadWholeFile(Files& files, const std::string& path) {
  auto file = files.Open(path, FileAccess::Read, FileShare::Read, FileDisposition::OpenExisting);
  if (!file) throw std::runtime_error("Cannot open file \"" + path + "\".");
  const std::int64_t size = file->Size();
  if (size < 0) throw std::runtime_error("Cannot read file \"" + path + "\".");
  std::string text(static_cast<std::size_t>(size), '\0');
  if (file->Read(text.data(), text.size()) != text.size())
    throw std::runtime_error("Cannot read file \"" + path + "\".");
  return text;
}

}  // namespace tessaro::platform
