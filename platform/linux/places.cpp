// Linux implementation of the places port: /proc/self/exe and the XDG folders.
#include "platform/places.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace tessaro::platform {
namespace {

// Unset and empty variables both give an empty string, so callers treat either as absent.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string HomeFolder() { return Env("HOME"); }

class LinuxPlaces final : public Places {
 public:
  std::string ProgramPath() override {
    char buffer[PATH_MAX];
    // readlink neither terminates the text nor reports truncation, so the string is built from the
    // returned length; empty on failure.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  }

  std::string SpecialFolderPath(SpecialFolder folder) override {
    const std::string home = HomeFolder();
    // CommonAppData uses the XDG cache folder and AppData the XDG data folder, each falling back
    // under HOME, and empty when neither is set.
    switch (folder) {
      case SpecialFolder::CommonAppData: {
        std::string v = Env("XDG_CACHE_HOME");
        if (!v.empty()) return v;
        return home.empty() ? std::string() : home + "/.cache";
      }
      case SpecialFolder::AppData: {
        std::string v = Env("XDG_DATA_HOME");
        if (!v.empty()) return v;
        return home.empty() ? std::string() : home + "/.local/share";
      }
      case SpecialFolder::Personal:
        return home;
    }
    return {};
  }

  std::string TempFolderPath() override {
    std::string v = Env("TMPDIR");
    if (v.empty()) v = "/tmp";
    // The result always ends with a slash: TMPDIR=/var/tmp gives "/var/tmp/".
    if (v.back() != '/') v += '/';
    return v;
  }
};

}  // namespace

Places& SystemPlaces() {
  static LinuxPlaces places;
  return places;
}

}  // namespace tessaro::platform
