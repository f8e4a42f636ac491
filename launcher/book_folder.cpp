#include "launcher/book_folder.h"

#include <algorithm>
#include <exception>
#include <random>
#include <set>
#include <utility>

#include "common/paths.h"
#include "launcher/folder_tree.h"

namespace tessaro::launcher {
namespace {

constexpr char kRecordTitle[] = "tessaro unpacked";
constexpr char kTimeField[] = "time ";
constexpr char kFileField[] = "file ";

std::string RandomSuffix() {
  std::random_device random;
  const std::uint64_t value = (std::uint64_t{random()} << 32) ^ random();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (int shift = 60; shift >= 0; shift -= 4) text += kHex[(value >> shift) & 0xF];
  return text;
}

// The path of a relative name below folder, or "" when the name could leave it or passes through
// a link (a record is a file anybody with access to the cache could have changed).
std::string PathBelow(platform::Files& files, const std::string& folder, const std::string& name) {
  std::vector<std::string> components;
  if (!SplitBookEntryName(files.Style(), name, components)) return {};
  std::string path = folder;
  for (const std::string& component : components) {
    path = JoinPath(files.Style(), path, component);
    if (files.IsSymbolicLink(path) && &component != &components.back()) return {};
  }
  return path;
}

// Deletes the named files below folder, then the folders between them and folder that are then
// empty, deepest first. folder itself stays.
void RemoveUnpacked(platform::Files& files, const std::string& folder, const std::vector<std::string>& names) {
  std::set<std::string> parents;
  for (const std::string& name : names) {
    const std::string path = PathBelow(files, folder, name);
    if (path.empty()) continue;
    ClearFileAttributes(files, path, platform::kAttrReadOnly);
    files.DeleteFile(path);
    for (std::string parent = ExtractFileDir(files.Style(), path); parent.size() > folder.size();
         parent = ExtractFileDir(files.Style(), parent))
      parents.insert(parent);
  }
  std::vector<std::string> deepestFirst(parents.begin(), parents.end());
  std::sort(deepestFirst.begin(), deepestFirst.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& parent : deepestFirst) files.RemoveFolder(parent);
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
      if (!digits.empty() && digits.size() < 19 && std::all_of(digits.begin(), digits.end(), [](char c) {
            return c >= '0' && c <= '9';
          }))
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
    journalPath_ = JoinPath(files_.Style(), folder_, std::string(kJournalPrefix) + RandomSuffix());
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
    std::unique_ptr<platform::FileLock> sole = locks.TakeSole(JoinPath(style, folder, kBookLockName), nullptr);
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
