#pragma once
// Whether the Flash runtime that books' pages need is installed: on Windows a registered player of
// a minimum major version, on Linux a runtime folder the launcher can add to the pages.

#include <string>
#include <string_view>

#include "common/flash_runtime.h"
#include "platform/components.h"
#include "platform/files.h"
#include "platform/places.h"
#include "platform/processes.h"

namespace tessaro::launcher {

// The registered player's in-process server key under HKEY_CLASSES_ROOT.
inline constexpr char kFlashPlayerServerKey[] =
    "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}\\InprocServer32";

// RegisteredPlayer: false when kFlashPlayerServerKey doesn't exist; its default value ("" when it
// can't be read) must name an existing file whose version text (GetFileVersionText) passes
// MajorVersionAtLeast(version, minimum). RuntimeFolder: true when FindFlashRuntime finds a folder;
// minimum plays no part. FindFlashRuntime is common/flash_runtime.h's.
bool IsFlashPlayerInstalled(std::string_view minimum, platform::Components& components,
                            platform::Files& files, platform::Processes& processes, platform::Places& places);

}  // namespace tessaro::launcher
