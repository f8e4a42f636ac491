#pragma once
// Whether the Flash runtime that books' pages need is installed: on Windows a registered player of
// a minimum major version, on Linux a runtime folder the launcher can add to the pages.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/components.h"
#include "platform/files.h"
#include "platform/places.h"
#include "platform/processes.h"

namespace tessaro::launcher {

// The registered player's in-process server key under HKEY_CLASSES_ROOT.
inline constexpr char kFlashPlayerServerKey[] =
    "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}\\InprocServer32";

// The variable that names a runtime folder to use before any other.
inline constexpr char kFlashRuntimeVariable[] = "TESSARO_FLASH_RUNTIME";
// The runtime's script file, which marks a runtime folder.
inline constexpr char kFlashRuntimeScript[] = "ruffle.js";
// Where the setup script installs the runtime.
inline constexpr char kInstalledFlashRuntimeFolder[] = "/usr/local/share/tessaro/ruffle";

// The folders that may hold the runtime, in the order they are tried: the variable's value (when
// set and not empty), the folder "ruffle" beside the program, share/tessaro/ruffle in the tree the
// program is installed in (bin/ beside share/), the folder the setup script installs.
std::vector<std::string> FlashRuntimeCandidates(const std::optional<std::string>& variableValue,
                                                const std::string& programPath, PathStyle style);

// The first candidate folder that holds kFlashRuntimeScript as a file; "" when none does.
std::string FindFlashRuntime(platform::Files& files, platform::Processes& processes, platform::Places& places);

// RegisteredPlayer: false when kFlashPlayerServerKey doesn't exist; its default value ("" when it
// can't be read) must name an existing file whose version text (GetFileVersionText) passes
// MajorVersionAtLeast(version, minimum). RuntimeFolder: true when FindFlashRuntime finds a folder;
// minimum plays no part.
bool IsFlashPlayerInstalled(std::string_view minimum, platform::Components& components, platform::Files& files,
                            platform::Processes& processes, platform::Places& places);

}  // namespace tessaro::launcher
