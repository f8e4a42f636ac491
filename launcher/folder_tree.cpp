#include "launcher/folder_tree.h"

#include <vector>

#include "common/paths.h"

namespace tessaro::launcher {
namespace {

std::string WithoutTrailingSeparator(PathStyle style, std::string path) {
  if (!path.empty() && IsSeparator(style, path.back())) path.pop_back();
  return path;
}

// Removes the (now empty) folder from its parent: a folder can't be removed while it is the
// current directory, so step out of it first.
void RemoveEmptyFolder(platform::Files& files, const std::string& folder) {
  const std::string remembered = files.CurrentDirectory();
  const std::string parent = ExtractFileDir(files.Style(), folder);
  if (!files.SetCurrentDirectory(parent)) throw FolderError("Unable to change directory to " + parent);
  files.RemoveFolder(folder);
  if (files.FolderExists(remembered) && !files.SetCurrentDirectory(remembered))
    throw FolderError("Unable to change directory to " + remembered);
}

}  // namespace

bool ForceFolders(platform::Files& files, const std::string& path) {
  if (path.empty()) throw FolderError("Unable to create directory");
  const PathStyle style = files.Style();
  // Walk up to the first folder that exists, then create the missing ones top down. A loop, not
  // recursion: the depth comes from entry names in the package.
  std::vector<std::string> missing;
  std::string current = WithoutTrailingSeparator(style, path);
  while (current.size() >= 3 && !files.FolderExists(current)) {
    missing.push_back(current);
    std::string parent = WithoutTrailingSeparator(style, ExtractFileDir(style, current));
    if (parent.size() >= current.size()) break;
    current = std::move(parent);
  }
  bool created = true;
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) created = files.CreateFolder(*it);
  return created;
}

void ClearFileAttributes(platform::Files& files, const std::string& path, std::uint32_t bits) {
  const std::optional<std::uint32_t> attributes = files.GetAttributes(path);
  if (attributes && (*attributes & bits) == bits) files.SetAttributes(path, *attributes & ~bits);
}

void DeleteFolderFiles(platform::Files& files, const std::string& folder) {
  const PathStyle style = files.Style();
  for (const platform::FolderEntry& entry : files.List(folder, true)) {
    const std::string path = JoinPath(style, folder, entry.name);
    ClearFileAttributes(files, path, platform::kAttrReadOnly);
    files.DeleteFile(path);
  }
}

void DeleteFolderTree(platform::Files& files, const std::string& folder) {
  // A link planted in place of the folder would lead the walk into someone else's files.
  if (files.IsSymbolicLink(folder)) return;
  const PathStyle style = files.Style();
  // Depth first with an explicit stack: each folder's sub-folders are done before its files and
  // before the folder itself is removed. Links are listed without the directory bit, so the walk
  // never enters one.
  struct Pending {
    std::string path;
    bool expanded;
  };
  std::vector<Pending> stack{{folder, false}};
  while (!stack.empty()) {
    if (!stack.back().expanded) {
      stack.back().expanded = true;
      const std::string path = stack.back().path;
      for (const platform::FolderEntry& entry : files.List(path, false))
        if (entry.attributes & platform::kAttrDirectory) stack.push_back({JoinPath(style, path, entry.name), false});
      continue;
    }
    const std::string path = std::move(stack.back().path);
    stack.pop_back();
    DeleteFolderFiles(files, path);
    RemoveEmptyFolder(files, path);
  }
}

}  // namespace tessaro::launcher
