#pragma once
// Unpacking a book package into the book folder <cache root>/Tessaro/SE/<book id>.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/package_codec.h"
#include "platform/progress_dialog.h"
#include "launcher/package_format.h"
#include "platform/files.h"
#include "platform/places.h"

namespace tessaro::launcher {

// The caption the progress dialog shows while a book is unpacked.
inline constexpr char16_t kExtractingCaption[] = u"Extracting Files...";

// An error while reading the package or writing a file: the package can't be opened, it ends
// before a field or an entry's data does, or a target file can't be created or written.
class ExtractError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why Extract ended without every entry written (None after a whole extraction). NoPackage: the
// file holds no package (or can't be opened); the kinds after Aborted are damaged packages or a
// cache folder that can't take the files.
enum class ExtractFailure { None, NoPackage, Aborted, BadTable, UnsafeName, Link, Truncated, CannotWrite };

// Told what the extraction is about to write, so the caller can account for it.
class UnpackObserver {
 public:
  virtual ~UnpackObserver() = default;
  // The book folder exists; nothing has been written into it yet.
  virtual void BookFolderReady(const std::string& folder) = 0;
  // The file at path is about to be created (replacing one of that name).
  virtual void FileUnpacking(const std::string& path) = 0;
};

// Splits an entry name (or the main file name) into the components of a path below the book
// folder. False, with no components, for a name that could leave the folder (see SplitEntryName)
// and, in Windows style, for a component that names a device ("CON", "nul.txt", "COM1").
bool SplitBookEntryName(PathStyle style, std::string_view name, std::vector<std::string>& components);

// True when id can serve as the name of one folder: not empty, no separator, no drive or stream
// colon, not made of dots and blanks only, and (Windows style) not a device name.
bool IsSafeBookId(PathStyle style, std::string_view id);

class TExtractBook {
 public:
  // Entries are copied through one buffer of this size, whatever the size of an entry.
  static constexpr std::size_t kCopyBufferSize = std::size_t{1} << 20;
  // Longest entry name (up to its first NUL) that is accepted; longer names make Extract false.
  static constexpr std::size_t kMaxEntryNameLength = 4096;

  // files and places are used for every file operation; progressFactory makes the dialog shown
  // while the entries are written.
  TExtractBook(platform::Files& files, platform::Places& places, platform::ProgressFactory progressFactory);
  ~TExtractBook();
  TExtractBook(const TExtractBook&) = delete;
  TExtractBook& operator=(const TExtractBook&) = delete;

  // Finds the package at the end of sourceFile, reads its header and unpacks every entry into the
  // book folder. True only when all entries were written. False, without an error, when the file
  // holds no package (no trailer within the last 8,000 bytes, a header size other than 1024), the
  // table's count differs from the header's, the book id is not a safe folder name, an entry has a
  // data length below 1 or an unsafe name, a symbolic link stands where a file or folder is to go
  // (from the cache root down) or a Tessaro folder could be changed by another user, or the user
  // aborts between entries. Entries written before a failure stay. The folders are opened one at a
  // time without following links, and each file is written under a new name and then renamed over
  // the target, so whatever stood there (a hard link, a FIFO) is replaced, never written through.
  // Throws ExtractError when the file can't be opened, when a field or an entry's data runs past
  // the end of the file (nothing is written for that entry), or when a target file can't be
  // created or fully written (the part written is removed; an earlier file of that name stays). The file is
  // closed and the dialog destroyed in every case.
  bool Extract(const std::string& sourceFile);

  // The book folder joined with the main file name; "" when there is no book folder yet or the
  // main file name is empty or unsafe (see SplitBookEntryName).
  std::string MainFilePath() const;

  // The header's keep-files flag: true only when its byte is exactly 1.
  bool FKeepFiles() const { return FKeepFilesFlag; }

  // Why the last Extract returned false or threw; None after a whole extraction.
  ExtractFailure Failure() const { return failure_; }
  // Told about the book folder and each file before it is written; null for nobody.
  void SetObserver(UnpackObserver* observer) { observer_ = observer; }

  // Deletes the book folder with everything in it, when it is known and exists.
  void DiscardBookFolder();

  const std::string& BookFolder() const { return FBookFolder; }  // "" until the count check passed
  const std::string& BookId() const { return FBookId; }
  const std::string& MainFileName() const { return FMainFileName; }
  const std::string& SourceFile() const { return FSourceFile; }

 private:
  bool FindTrailer();
  bool ReadHeader();
  bool ExtractAll();
  bool ExtractEntry();

  bool Fail(ExtractFailure failure);  // records why, returns false
  ExtractError Failed(ExtractFailure failure, const std::string& message);
  bool PathHasLink(const std::vector<std::string>& components) const;
  void CopyData(platform::Folder& folder, const std::string& name, const std::string& target,
                std::int64_t length);

  platform::Files& files_;
  platform::Places& places_;
  platform::ProgressFactory progressFactory_;

  std::unique_ptr<platform::File> FStream;
  std::unique_ptr<platform::Folder> bookFolder_;  // open only during ExtractAll
  std::string FBookFolder;
  std::string FSourceFile;
  std::string FBookId;
  std::string FMainFileName;
  bool FKeepFilesFlag = false;
  package::HeaderBytes FHeader{};
  std::unique_ptr<platform::ProgressDialog> FProgress;

  std::unique_ptr<package::PackageReader> reader_;  // over FStream, only during Extract
  std::int64_t trailerEnd_ = 0;
  std::vector<char> copyBuffer_;
  ExtractFailure failure_ = ExtractFailure::NoPackage;
  UnpackObserver* observer_ = nullptr;
};

}  // namespace tessaro::launcher
