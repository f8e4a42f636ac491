/*
 * Creates a freshly named folder under the system temporary folder, builds paths inside it using
 * native separators, writes and reads whole files there, and on destruction removes the whole
 * tree, including read-only files.
 */
#include "support/temp_folder.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "platform/places.h"

namespace tessaro::test {
namespace fs = std::filesystem;

namespace {
std::string NativeSeparators(std::string name) {
  // Both kinds of slash become the native separator, so tests can write names like "a/b" on any
  // platform.
  const char sep = platform::SystemFiles().Style() == PathStyle::Windows ? '\\' : '/';
  for (char& c : name)
    if (c == '\\' || c == '/') c = sep;
  return name;
}
}  // namespace

TempFolder::TempFolder() {
  // The atomic counter keeps names distinct within a process, even when two folders are made in
  // the same clock tick or on different threads.
  static std::atomic<unsigned> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  std::ostringstream name;
  name << "tessaro-test-" << stamp << "-" << counter++;
  fs::path p = fs::temp_directory_path() / name.str();
  // This overload throws on failure, so a folder that cannot be made fails the test at
  // construction.
  fs::create_directories(p);
  path_ = p.string();
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Tests make files read-only; give write permission back so that everything goes.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

std::string TempFolder::operator/(const std::string& name) const {
  return JoinPath(platform::SystemFiles().Style(), path_, NativeSeparators(name));
}

std::string TempFolder::WriteFile(const std::string& name, const std::string& content) const {
  std::string full = *this / name;
  // Creating the parent folders lets names that include subfolders be written directly.
  fs::create_directories(fs::path(full).parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return full;
}

std::string TempFolder::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // An unopenable file yields this marker rather than an empty string, so test failures show it.
  if (!in) return "<missing>";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace tessaro::test
