#pragma once
// The places port: where the program is, and the machine's well-known folders.

#include <string>

namespace tessaro::platform {

// Shell folder identifiers (Windows CSIDL values).
enum class SpecialFolder : int {
  CommonAppData = 35,  // Linux: $XDG_CACHE_HOME, else ~/.cache
  AppData = 26,        // Linux: $XDG_DATA_HOME, else ~/.local/share
  Personal = 5,        // Linux: $HOME
};

class Places {
 public:
  virtual ~Places() = default;
  // Full path of the running program file.
  virtual std::string ProgramPath() = 0;
  // The folder's path, or "" when the lookup fails.
  virtual std::string SpecialFolderPath(SpecialFolder folder) = 0;
  // The temporary folder, ending in a separator (Linux: $TMPDIR, else "/tmp/").
  virtual std::string TempFolderPath() = 0;
};

Places& SystemPlaces();

}  // namespace tessaro::platform
