#pragma once
// Creating and removing the folders of the book cache.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace tessaro::launcher {

// Raised for the few folder failures that can't simply be ignored.
class FolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Creates every missing folder of path, parents first. A trailing separator is ignored; a path
// shorter than 3 characters or an existing folder counts as done. Returns false when a folder
// can't be created (callers may ignore this: the file they create next then fails).
// Throws FolderError("Unable to create directory") for an empty path.
bool ForceFolders(platform::Files& files, const std::string& path);

// Removes folder with its files and sub-folders, depth first, as far as it can. Files and folders
// that can't be deleted are left; sub-folders marked hidden or system are not entered, so they and
// the folders above them remain. Read-only files are deleted. The walk goes through open folders
// (platform::Folder), so a symbolic link is removed as a link and never followed, even one swapped
// in for a sub-folder while the walk runs; when folder itself is a link, nothing is touched. A tree
// deeper than the folders the process can hold open at once is removed only down to that depth.
// The current directory is
// moved to each folder's parent while it is removed and put back afterwards when it still exists;
// throws FolderError when either change fails.
void DeleteFolderTree(platform::Files& files, const std::string& folder);

// The folder at path itself, never the target of a link standing there; nullptr when it is
// missing, no folder, a link, or the file system has no folder handles.
std::unique_ptr<platform::Folder> OpenFolderItself(platform::Files& files, const std::string& path);

// The sub-folder name of parent, created when missing; nullptr when it can't be created or a link
// or file stands at that name.
std::unique_ptr<platform::Folder> ForceSubFolder(platform::Folder& parent, const std::string& name);

// prefix followed by 16 random hexadecimal digits: a name nobody can have picked in advance.
std::string RandomEntryName(std::string_view prefix);

// Deletes every entry of folder (hidden and system ones too) as a file, clearing the read-only bit
// first. Entries that are folders fail to delete and stay.
void DeleteFolderFiles(platform::Files& files, const std::string& folder);

// When all of bits are set in the attributes of path, writes them back with those bits cleared;
// otherwise (or when path doesn't exist) does nothing.
void ClearFileAttributes(platform::Files& files, const std::string& path, std::uint32_t bits);

}  // namespace tessaro::launcher
