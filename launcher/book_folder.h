#pragma once
// The life of a book folder beyond one launch: several launchers may use one folder at once, a
// reader program may still need it after the launcher has ended, and two packages may share a
// book id. Each launch holds the folder while it runs and writes down what it unpacks; the last
// holder removes only what its own launch unpacked, and later launches sweep what was left.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "launcher/extract_book.h"
#include "platform/file_locks.h"
#include "platform/files.h"

namespace tessaro::launcher {

// The file in a book folder that every launcher using the folder holds.
inline constexpr char kBookLockName[] = ".tessaro-lock";
// A launch's record of what it unpacked: this prefix and a random suffix, one per launch, so
// launches at the same time never write into each other's. Only launches whose files are not to
// stay write one, so a folder without any is never swept.
inline constexpr char kJournalPrefix[] = ".tessaro-unpacked-";
// A folder left for a reader program is swept once its record is older than this (seconds): the
// reader has had a working day to read it, and nothing piles up for longer.
inline constexpr std::int64_t kSweepAge = 24 * 60 * 60;

// How a launch ends with its folder.
enum class BookEnding {
  Remove,  // the files this launch unpacked go, when no other launcher holds the folder
  Keep,    // the files stay for good
  HandOn,  // the files stay for the program that took the book over, until a sweep
};

class BookFolderLife final : public UnpackObserver {
 public:
  // keep is asked once the book folder exists: whether the files are meant to stay (then nothing
  // is written down). now is the time in seconds since 1970, written into the record.
  BookFolderLife(platform::Files& files, platform::FileLocks& locks, std::function<bool()> keep,
                 std::int64_t now);
  ~BookFolderLife() override;
  BookFolderLife(const BookFolderLife&) = delete;
  BookFolderLife& operator=(const BookFolderLife&) = delete;

  // Holds the folder, starts this launch's record when the files are not to stay, and sweeps the
  // other book folders beside it (SweepBookFolders).
  void BookFolderReady(const std::string& folder) override;
  void FileUnpacking(const std::string& path) override;

  // Ends the launch; only the first call counts. Remove: when no other launcher holds the folder,
  // the files this launch unpacked, its record and the folders then empty are deleted (a file the
  // launch did not write is never touched); when another holds it, only the record goes, as that
  // launcher now answers for the files. Keep and HandOn: the files and the record stay. In every
  // case the hold is given up, and the lock file goes with the last holder.
  void End(BookEnding ending);

  bool Holds() const { return hold_ != nullptr; }
  const std::string& Folder() const { return folder_; }
  // Relative names (with "/") of the files this launch unpacked, in order.
  const std::vector<std::string>& Unpacked() const { return unpacked_; }

 private:
  void Record(const std::string& line);

  platform::Files& files_;
  platform::FileLocks& locks_;
  std::function<bool()> keep_;
  std::int64_t now_;
  std::string folder_;
  std::unique_ptr<platform::FileLock> hold_;
  std::string journalPath_;
  std::unique_ptr<platform::File> journal_;
  std::vector<std::string> unpacked_;
  bool ended_ = false;
};

// Removes, under cacheRoot, what launches left in book folders that no launcher holds and whose
// records are all older than kSweepAge at now: the files each record names, the records, and the
// folders then empty. A folder without a record (a kept book, one unpacked from a package file
// named on the command line) is never touched, nor is skipFolder or a folder that is a link.
void SweepBookFolders(platform::Files& files, platform::FileLocks& locks, const std::string& cacheRoot,
                      std::int64_t now, const std::string& skipFolder);

}  // namespace tessaro::launcher
