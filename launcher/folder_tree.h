#pragma once
// Creating and removing the folders of the book cache.

#include <cstdint>
#include <stdexcept>
#include <string>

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
// the folders above them remain. Read-only files are deleted. A symbolic link is removed as a link
// and never followed; when folder itself is a link, nothing is touched. The current directory is
// moved to each folder's parent while it is removed and put back afterwards when it still exists;
// throws FolderError when either change fails.
void DeleteFolderTree(platform::Files& files, const std::string& folder);

// Deletes every entry of folder (hidden and system ones too) as a file, clearing the read-only bit
// first. Entries that are folders fail to delete and stay.
void DeleteFolderFiles(platform::Files& files, const std::string& folder);

// When all of bits are set in the attributes of path, writes them back with those bits cleared;
// otherwise (or when path doesn't exist) does nothing.
void ClearFileAttributes(platform::Files& files, const std::string& path, std::uint32_t bits);

}  // namespace tessaro::launcher
