#pragma once
// Unpacks a package with the launcher's own extraction code, into a folder of the caller's choice.

#include <cstdint>
#include <string>

#include "platform/progress_dialog.h"
#include "platform/files.h"

namespace tessaro::bookpack {

struct UnpackResult {
  std::string bookFolder;    // root/Tessaro/SE/<book id>, as the launcher lays out its cache
  std::string mainFilePath;  // the main file inside it
  std::uint32_t entryCount = 0;
};

// Unpacks the package in packagePath below root, which stands where the launcher puts its cache
// root (root is created when missing). The launcher's checks and safety apply unchanged: unsafe
// names, links in the book folder and invalid entries stop the extraction. Throws BookpackError,
// naming the file and the problem (for a broken table, the entry and its offset), when the package
// is refused or a file can't be written. A broken trailer or header is found before anything is
// written; otherwise files written before the failure stay, as with the launcher.
UnpackResult UnpackBook(platform::Files& files, const std::string& packagePath, const std::string& root,
                        platform::ProgressFactory progressFactory);

}  // namespace tessaro::bookpack
