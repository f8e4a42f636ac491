#include "support/rebased_files.h"

#include <utility>

namespace tessaro::test {

namespace {

bool IsAbsolute(PathStyle style, const std::string& path) {
  if (path.empty()) return false;
  if (IsSeparator(style, path[0])) return true;
  // A drive ("C:") counts as absolute on Windows, also without a separator after it.
  return style == PathStyle::Windows && path.size() >= 2 && path[1] == ':';
}

}  // namespace

RebasedFiles::RebasedFiles(std::string folder, platform::Files& files)
    : folder_(std::move(folder)), files_(files) {}

std::string RebasedFiles::Resolve(const std::string& path) const {
  if (path.empty() || IsAbsolute(files_.Style(), path)) return path;
  return JoinPath(files_.Style(), folder_, path);
}

bool RebasedFiles::SetCurrentDirectory(const std::string& path) {
  const std::string folder = Resolve(path);
  if (!files_.FolderExists(folder)) return false;
  folder_ = folder;
  return true;
}

}  // namespace tessaro::test
