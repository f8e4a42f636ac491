#include "launcher/book_folder.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "common/paths.h"
#include "launcher/folder_tree.h"

namespace tessaro::launcher {
namespace {

constexpr char kRecordTitle[] = "tessaro unpacked";
constexpr char kTimeField[] = "time ";
constexpr char kFileField[] = "file ";

// Deletes the named files below folder, then the folders between them and folder that are then
// empty, deepest first. folder itself stays. Each name is walked from the open book folder without
// following links: a record is a file anybody with access to the cache could have changed, and the
// folders on the way could be swapped while this runs.
void RemoveUnpacked(platform::Files& files, const std::string& folder,
                    const std::vector<std::string>& names) {
  const std::unique_ptr<platform::Folder> book = OpenFolderItself(files, folder);
  if (!book) return;
  for (const std::string& name : names) {
    std::vector<std::string> components;
    if (!SplitBookEntryName(files.Style(), name, components)) continue;
    std::vector<std::unique_ptr<platform::Folder>> chain;
    platform::Folder* at = book.get();
    for (std::size_t i = 0; at && i + 1 < components.size(); ++i) {
      chain.push_back(at->OpenFolder(components[i]));
      at = chain.back().get();
    }
    if (!at) continue;
    at->DeleteFile(components.back());
    // A folder that still holds something simply fails to go.
    while (!chain.empty()) {
      chain.pop_back();
      platform::Folder& parent = chain.empty() ? *book : *chain.back();
      parent.RemoveFolder(components[chain.size()]);
    }
  }
}

struct LaunchRecord {
  std::int64_t time = -1;  // -1: none readable
  std::vector<std::string> names;
};

LaunchRecord ReadRecord(platform::Files& files, const std::string& path) {
  LaunchRecord record;
  std::string text;
  try {
    text = platform::ReadWholeFile(files, path);
  } catch (const std::exception&) {
    return record;
  }
  std::size_t start = 0;
  bool titled = false;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!titled) {
      if (line != kRecordTitle) return record;
      titled = true;
    } else if (line.rfind(kTimeField, 0) == 0) {
      const std::string digits = line.substr(sizeof kTimeField - 1);
      if (!digits.empty() && digits.size() < 19 &&
          std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        record.time = std::stoll(digits);
    } else if (line.rfind(kFileField, 0) == 0) {
      record.names.push_back(line.substr(sizeof kFileField - 1));
    }
  }
  return record;
}

bool IsRecordName(const std::string& name) { return name.rfind(kJournalPrefix, 0) == 0; }

}  // namespace

BookFolderLife::BookFolderLife(platform::Files& files, platform::FileLocks& locks, std::function<bool()> keep,
                               std::int64_t now)
    : files_(files), locks_(locks), keep_(std::move(keep)), now_(now) {}

BookFolderLife::~BookFolderLife() = default;

void BookFolderLife::BookFolderReady(const std::string& folder) {
  folder_ = folder;
  const std::string lockPath = JoinPath(files_.Style(), folder_, kBookLockName);
  // A launcher that was removing the folder may take it away between its creation and the hold.
  for (int attempt = 0; attempt < 3 && !hold_; ++attempt) {
    hold_ = locks_.HoldShared(lockPath);
    if (!hold_) ForceFolders(files_, folder_);
  }
  if (!keep_()) {
    journalPath_ = JoinPath(files_.Style(), folder_, RandomEntryName(kJournalPrefix));
    journal_ = files_.Open(journalPath_, platform::FileAccess::Write, platform::FileShare::Read,
                           platform::FileDisposition::CreateAlways);
    Record(std::string(kRecordTitle) + "\n" + kTimeField + std::to_string(now_) + "\n");
  }
  SweepBookFolders(files_, locks_, ExtractFileDir(files_.Style(), folder_), now_, folder_);
}

void BookFolderLife::FileUnpacking(const std::string& path) {
  if (folder_.empty() || path.size() <= folder_.size() + 1) return;
  std::string name = path.substr(folder_.size() + 1);
  std::replace(name.begin(), name.end(), '\\', '/');
  // Written down before the file exists, so a launch that dies midway still leaves its record.
  Record(kFileField + name + "\n");
  unpacked_.push_back(std::move(name));
}

void BookFolderLife::Record(const std::string& line) {
  if (journal_ && journal_->Write(line.data(), line.size()) != line.size()) journal_.reset();
}

void BookFolderLife::End(BookEnding ending) {
  if (ended_ || folder_.empty()) return;
  ended_ = true;
  journal_.reset();
  const bool wasHeld = hold_ != nullptr;
  std::unique_ptr<platform::FileLock> sole =
      locks_.TakeSole(JoinPath(files_.Style(), folder_, kBookLockName), std::move(hold_));
  if (ending != BookEnding::Remove) return;
  if (!journalPath_.empty()) files_.DeleteFile(journalPath_);
  // Another launcher shows the book from these files; it removes them when it ends. Without any
  // hold (locks unsupported here) this launch is taken to be alone, as it always was.
  if (!sole && wasHeld) return;
  RemoveUnpacked(files_, folder_, unpacked_);
  sole.reset();  // the lock file goes now, so the folder can be empty
  files_.RemoveFolder(folder_);
}

void SweepBookFolders(platform::Files& files, platform::FileLocks& locks, const std::string& cacheRoot,
                      std::int64_t now, const std::string& skipFolder) {
  const PathStyle style = files.Style();
  for (const platform::FolderEntry& entry : files.List(cacheRoot, true)) {
    if (!(entry.attributes & platform::kAttrDirectory)) continue;
    const std::string folder = JoinPath(style, cacheRoot, entry.name);
    if (folder == skipFolder || files.IsSymbolicLink(folder)) continue;
    std::vector<std::string> recordPaths;
    for (const platform::FolderEntry& inner : files.List(folder, true))
      if (!(inner.attributes & platform::kAttrDirectory) && IsRecordName(inner.name))
        recordPaths.push_back(JoinPath(style, folder, inner.name));
    if (recordPaths.empty()) continue;
    std::vector<LaunchRecord> records;
    bool allOld = true;
    for (const std::string& path : recordPaths) {
      records.push_back(ReadRecord(files, path));
      // A record without a readable time is taken as new: it may be one being written right now.
      allOld = allOld && records.back().time >= 0 && now - records.back().time > kSweepAge;
    }
    if (!allOld) continue;
    std::unique_ptr<platform::FileLock> sole =
        locks.TakeSole(JoinPath(style, folder, kBookLockName), nullptr);
    if (!sole) continue;  // a launcher still uses it
    for (std::size_t i = 0; i < records.size(); ++i) {
      RemoveUnpacked(files, folder, records[i].names);
      files.DeleteFile(recordPaths[i]);
    }
    sole.reset();
    files.RemoveFolder(folder);
  }
}

}  // namespace tessaro::launcher
