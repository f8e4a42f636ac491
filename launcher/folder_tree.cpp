#include "launcher/folder_tree.h"

#include <random>
#include <utility>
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

std::unique_ptr<platform::Folder> OpenFolderItself(platform::Files& files, const std::string& path) {
  const PathStyle style = files.Style();
  const std::string trimmed = WithoutTrailingSeparator(style, path);
  const std::string name = ExtractFileName(style, trimmed);
  const std::string parentPath = ExtractFileDir(style, trimmed);
  if (name.empty() || name == "." || name == "..") return nullptr;
  // A path without a folder part names an entry of the current directory.
  std::unique_ptr<platform::Folder> parent = files.OpenFolder(parentPath.empty() ? "." : parentPath);
  return parent ? parent->OpenFolder(name) : nullptr;
}

std::unique_ptr<platform::Folder> ForceSubFolder(platform::Folder& parent, const std::string& name) {
  if (std::unique_ptr<platform::Folder> existing = parent.OpenFolder(name)) return existing;
  parent.CreateFolder(name);
  return parent.OpenFolder(name);
}

std::string RandomEntryName(std::string_view prefix) {
  std::random_device random;
  const std::uint64_t value = (std::uint64_t{random()} << 32) ^ random();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text(prefix);
  for (int shift = 60; shift >= 0; shift -= 4) text += kHex[(value >> shift) & 0xF];
  return text;
}

void DeleteFolderTree(platform::Files& files, const std::string& folder) {
  // A link planted in place of the folder would lead the walk into someone else's files.
  if (files.IsSymbolicLink(folder)) return;
  // Depth first with an explicit stack of open folders: each folder's sub-folders are done before
  // its files, and it is closed before its parent removes it. Entries are opened and removed
  // relative to the open folder above them, so nothing swapped in on the way is followed.
  struct Level {
    std::unique_ptr<platform::Folder> folder;
    std::vector<std::string> subFolders;  // not yet entered
    std::string name;                     // in the folder below it on the stack
  };
  auto subFoldersOf = [](platform::Folder& at) {
    std::vector<std::string> names;
    for (const platform::FolderEntry& entry : at.List(false))
      if (entry.attributes & platform::kAttrDirectory) names.push_back(entry.name);
    return names;
  };
  std::vector<Level> stack;
  if (std::unique_ptr<platform::Folder> top = OpenFolderItself(files, folder)) {
    std::vector<std::string> names = subFoldersOf(*top);
    stack.push_back({std::move(top), std::move(names), {}});
  }
  while (!stack.empty()) {
    if (!stack.back().subFolders.empty()) {
      const std::string name = std::move(stack.back().subFolders.back());
      stack.back().subFolders.pop_back();
      if (std::unique_ptr<platform::Folder> sub = stack.back().folder->OpenFolder(name)) {
        std::vector<std::string> names = subFoldersOf(*sub);
        stack.push_back({std::move(sub), std::move(names), name});
      }
      continue;
    }
    platform::Folder& at = *stack.back().folder;
    // Folders among the entries simply fail to delete.
    for (const platform::FolderEntry& entry : at.List(true)) at.DeleteFile(entry.name);
    const std::string name = std::move(stack.back().name);
    stack.pop_back();
    if (!stack.empty()) stack.back().folder->RemoveFolder(name);
  }
  RemoveEmptyFolder(files, folder);
}

}  // namespace tessaro::launcher
