#pragma once
// The viewer's start-up: the start page must lie beside the program; the interface library is
// registered for the run when it isn't yet, and that registration is undone afterwards.

#include <string>

#include "platform/components.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "viewer/viewer_services.h"

namespace tessaro::viewer {

inline constexpr char kStartPageName[] = "velloraquint.html";
inline constexpr char kInterfaceLibraryName[] = "VelloraQuintSystem\\VRInterface.dll";
inline constexpr char kInterfaceLibraryKey[] =
    "TypeLib\\{4477F932-58BC-45AA-ADF5-3BE1DDE1886A}\\1.0\\0\\win32";
inline constexpr char kMissingStartPageMessage[] = "%s does not exists";
inline constexpr char kRegisterCommand[] = "regsvr32 /s ";
inline constexpr char kUnregisterCommand[] = "regsvr32 /s /u ";

// True when the interface library's type library is registered: the registration key's default
// value names an existing file (any file, wherever it lies). A built-in page bridge counts as
// registered. A key whose default value can't be read as text counts as unregistered.
bool IsInterfaceLibraryRegistered(platform::Components& components, platform::Files& files);

// Runs "regsvr32 /s" (or "regsvr32 /s /u" to unregister) on the quoted short form of libraryPath
// and waits until it has ended; its result isn't looked at. Nothing happens when no file exists
// at libraryPath or the process can't be started.
void RunRegistrar(platform::Files& files, platform::Processes& processes, const std::string& libraryPath,
                  bool registering);

// Runs the viewer once: start page folder + "velloraquint.html" (the folder of the program file)
// or the message "<path> does not exists" and nothing else; the interface library registered when
// it isn't; the window shown until it is closed, and destroyed also when an error leaves it; then
// the library unregistered when this run registered it and it is registered now. Errors propagate
// (the unregistering is then skipped).
void RunViewer(ViewerServices& services);

}  // namespace tessaro::viewer
