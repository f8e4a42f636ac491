#pragma once
// The Flash runtime of a platform whose browser engine plays no Flash itself: a script player
// in a folder of its own, found in a few known places and added to every page a program shows.

#include <optional>
#include <string>
#include <vector>

#include "common/paths.h"
#include "platform/browser.h"
#include "platform/files.h"
#include "platform/places.h"
#include "platform/processes.h"

namespace tessaro {

// The variable that names the runtime folder; when set and not empty, no other place is tried.
inline constexpr char kFlashRuntimeVariable[] = "TESSARO_FLASH_RUNTIME";
// The runtime's script file, which marks a runtime folder.
inline constexpr char kFlashRuntimeScript[] = "ruffle.js";
// Where the setup script installs the runtime.
inline constexpr char kInstalledFlashRuntimeFolder[] = "/usr/local/share/tessaro/ruffle";

// How the runtime plays the books' movies, as the player they were made for did: at once, with
// their sound, and with nothing of the runtime's own in front of them.
inline constexpr char kFlashRuntimeConfigScript[] =
    "window.RufflePlayer = window.RufflePlayer || {};"
    "window.RufflePlayer.config = Object.assign({"
    "  autoplay: 'on', unmuteOverlay: 'hidden', splashScreen: false"
    "}, window.RufflePlayer.config || {});";

// The folders that may hold the runtime, in the order they are tried: the variable's value alone
// when it is set and not empty; else the folder "ruffle" beside the program, then the installed
// folder.
std::vector<std::string> FlashRuntimeCandidates(const std::optional<std::string>& variableValue,
                                                const std::string& programPath, PathStyle style);

// The first candidate folder that holds kFlashRuntimeScript as a file; "" when none does.
std::string FindFlashRuntime(platform::Files& files, platform::Processes& processes,
                             platform::Places& places);

// Serves runtimeFolder to browser's pages and adds the runtime, with kFlashRuntimeConfigScript
// ahead of it, to every page (frames included) loaded from now on.
void AddFlashRuntimeToPages(platform::Browser& browser, PathStyle style, const std::string& runtimeFolder);

}  // namespace tessaro
