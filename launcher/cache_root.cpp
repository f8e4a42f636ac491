#include "launcher/cache_root.h"

#include <exception>
#include <functional>
#include <string_view>
#include <vector>

#include "launcher/folder_tree.h"

namespace tessaro::launcher {

std::string GetSpecialFolderPath(platform::Places& places, platform::SpecialFolder folder) {
  return places.SpecialFolderPath(folder);
}

std::string GetTempFolderPath(platform::Places& places) { return places.TempFolderPath(); }

namespace {

constexpr char kTessaroFolder[] = "Tessaro";
constexpr char kBooksFolder[] = "SE";

// Walks from root down names, one open folder at a time and never through a link, creating the
// missing ones when create is true. nullptr when a folder is missing (unsafe false: not created,
// or create is false), or when a link or a folder someone else could change stands on the way
// (unsafe true).
std::unique_ptr<platform::Folder> WalkDown(platform::Files& files, const std::string& root,
                                           const std::vector<std::string>& names, bool create, bool& unsafe) {
  unsafe = false;
  // An empty root is the top of the current drive, as the joined paths make it.
  std::unique_ptr<platform::Folder> at =
      files.OpenFolder(root.empty() ? std::string(1, Separator(files.Style())) : root);
  std::string path = root;
  for (const std::string& name : names) {
    if (!at) return nullptr;
    path = path + Separator(files.Style()) + name;
    // Another launcher may create the folder at the same instant: then it is opened as it stands.
    std::unique_ptr<platform::Folder> sub = create ? ForceSubFolder(*at, name) : at->OpenFolder(name);
    if (!sub) {
      unsafe = files.IsSymbolicLink(path) || files.FileExists(path);
      return nullptr;
    }
    if (!sub->IsPrivate()) {
      unsafe = true;
      return nullptr;
    }
    at = std::move(sub);
  }
  return at;
}

}  // namespace

std::string ProbeFolderPath(platform::Files& files, const std::string& root) {
  // Not JoinPath: an empty root must still give a rooted path.
  return root + Separator(files.Style()) + kProbeFolderName;
}

bool ProbeCacheRoot(platform::Files& files, const std::string& root) {
  // A Tessaro folder someone else made (in a temporary folder all users share) would let them
  // change the book under us.
  bool unsafe = false;
  WalkDown(files, root, {kTessaroFolder, kBooksFolder}, false, unsafe);
  if (unsafe) return false;
  const std::string probe = ProbeFolderPath(files, root);
  try {
    ForceFolders(files, probe);
  } catch (const std::exception&) {
    // Creation errors only mean that the folder is missing, which the check below sees.
  }
  try {
    const bool passed = files.FolderExists(probe);
    DeleteFolderTree(files, probe);
    return passed;
  } catch (const std::exception&) {
    return false;
  }
}

std::string GetCacheRoot(platform::Files& files, platform::Places& places) {
  using platform::SpecialFolder;
  // Looked up one at a time, so later candidates are only asked for when needed.
  const std::function<std::string()> probed[] = {
      [&] { return GetSpecialFolderPath(places, SpecialFolder::CommonAppData); },
      [&] { return GetTempFolderPath(places); },
      [&] { return GetSpecialFolderPath(places, SpecialFolder::AppData); },
  };
  std::string root;
  bool found = false;
  for (const auto& candidate : probed) {
    root = candidate();
    if (ProbeCacheRoot(files, root)) {
      found = true;
      break;
    }
  }
  if (!found) {
    // The last candidate is taken whatever its probe says.
    root = GetSpecialFolderPath(places, SpecialFolder::Personal);
    ProbeCacheRoot(files, root);
  }
  const char sep = Separator(files.Style());
  return root + sep + kTessaroFolder + sep + kBooksFolder;
}

std::unique_ptr<platform::Folder> OpenBookFolder(platform::Files& files, const std::string& cacheRoot,
                                                 const std::string& bookId, BookFolderOpening& opening) {
  const char sep = Separator(files.Style());
  const std::string tail = std::string(1, sep) + kTessaroFolder + sep + kBooksFolder;
  bool unsafe = false;
  std::unique_ptr<platform::Folder> folder;
  if (cacheRoot.size() >= tail.size() &&
      cacheRoot.compare(cacheRoot.size() - tail.size(), tail.size(), tail) == 0)
    folder = WalkDown(files, cacheRoot.substr(0, cacheRoot.size() - tail.size()),
                      {kTessaroFolder, kBooksFolder, bookId}, true, unsafe);
  opening = folder   ? BookFolderOpening::Opened
            : unsafe ? BookFolderOpening::Unsafe
                     : BookFolderOpening::CannotCreate;
  return folder;
}

}  // namespace tessaro::launcher
