#include "launcher/cache_root.h"

#include <exception>
#include <functional>

#include "launcher/folder_tree.h"

namespace tessaro::launcher {

std::string GetSpecialFolderPath(platform::Places& places, platform::SpecialFolder folder) {
  return places.SpecialFolderPath(folder);
}

std::string GetTempFolderPath(platform::Places& places) { return places.TempFolderPath(); }

std::string ProbeFolderPath(platform::Files& files, const std::string& root) {
  // Not JoinPath: an empty root must still give a rooted path.
  return root + Separator(files.Style()) + kProbeFolderName;
}

bool ProbeCacheRoot(platform::Files& files, const std::string& root) {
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
  return root + sep + "Tessaro" + sep + "SE";
}

}  // namespace tessaro::launcher
