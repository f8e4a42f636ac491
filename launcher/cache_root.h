#pragma once
// Where books are unpacked: the first writable one of the machine's well-known folders.

#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/places.h"

namespace tessaro::launcher {

// The folder created and removed again to find out whether a candidate root can hold folders.
inline constexpr char kProbeFolderName[] = "8E78B4D2-F8E2-45B6-AD54-2A77CDFBB502";

// The path of a shell special folder, or "" when the lookup fails.
std::string GetSpecialFolderPath(platform::Places& places, platform::SpecialFolder folder);

// The system's temporary folder, ending in a separator, or "" when the lookup fails.
std::string GetTempFolderPath(platform::Places& places);

// root + separator + the probe folder's name. An empty root gives a probe at the top of the
// current drive (Linux: of the file system).
std::string ProbeFolderPath(platform::Files& files, const std::string& root);

// True when the probe folder can be created below root and the Tessaro folders already there (if
// any) can be trusted: no link, and nothing another user could change (platform::Folder::IsPrivate);
// the probe folder is removed again. Never throws: any error counts as a failed probe.
bool ProbeCacheRoot(platform::Files& files, const std::string& root);

// The cache root, which ends in "<sep>Tessaro<sep>SE": the first candidate that passes the probe
// among the common application data, the temporary folder and the user's application data,
// else the user's documents without a check. Never fails. A candidate that ends in a separator
// is joined as it is (the path then holds a doubled separator).
std::string GetCacheRoot(platform::Files& files, platform::Places& places);

// How OpenBookFolder ended.
enum class BookFolderOpening { Opened, Unsafe, CannotCreate };

// Opens the folder bookId below cacheRoot (as GetCacheRoot gives it), creating what is missing of
// Tessaro, SE and the book's folder one folder at a time, each opened without following a link.
// Unsafe: a link stands on the way, or one of them is a folder another user could change.
std::unique_ptr<platform::Folder> OpenBookFolder(platform::Files& files, const std::string& cacheRoot,
                                                 const std::string& bookId, BookFolderOpening& opening);

}  // namespace tessaro::launcher
