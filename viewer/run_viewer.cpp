/*
 * Drives one viewer run. It requires the start page beside the program, registers the interface
 * library for the run when it isn't registered, and shows the viewer window. Afterwards it
 * unregisters only a registration this run made. Registration is checked both before and after the
 * window, so nothing is unregistered when the library is no longer registered by then.
 */
#include "viewer/run_viewer.h"

#include <algorithm>

#include "common/paths.h"
#include "viewer/viewer_window.h"

namespace tessaro::viewer {

bool IsInterfaceLibraryRegistered(platform::Components& components, platform::Files& files) {
  // A built-in bridge needs no library, so RunViewer then neither registers nor unregisters
  // anything.
  if (components.InterfaceProvisionKind() == platform::InterfaceProvision::BuiltIn) return true;
  const platform::RegistryDefaultValue value = components.ReadClassesRootDefault(kInterfaceLibraryKey);
  // A value of another type can't name the library: registering again mends it.
  if (!value.keyExists || !value.readOk || value.text.empty()) return false;
  return files.FileExists(value.text);
}

void RunRegistrar(platform::Files& files, platform::Processes& processes, const std::string& libraryPath,
                  bool registering) {
  if (!files.FileExists(libraryPath)) return;
  // Without a short form the command names the library by its full path rather than by nothing.
  std::string shortPath = processes.ShortPathName(libraryPath);
  if (shortPath.empty()) shortPath = libraryPath;
  const std::string command =
      std::string(registering ? kRegisterCommand : kUnregisterCommand) + '"' + shortPath + '"';
  const std::unique_ptr<platform::Process> process = processes.Start(command);
  if (process) process->WaitForExit();
}

void RunViewer(ViewerServices& services) {
  const PathStyle style = services.files.Style();
  const std::string folder = ExtractFilePath(style, services.places.ProgramPath());
  const std::string startPage = folder + kStartPageName;
  if (!services.files.FileExists(startPage)) {
    std::string text = kMissingStartPageMessage;
    // The message's single %s is replaced by the full start page path.
    text.replace(text.find("%s"), 2, startPage);
    services.ui.ShowInformation(text);
    return;
  }
  std::string library = folder + kInterfaceLibraryName;
  // Only the part after the folder is converted, so the library name's backslashes become the
  // platform's separator while the folder stays as given.
  std::replace(library.begin() + static_cast<std::ptrdiff_t>(folder.size()), library.end(), '\\',
               Separator(style));

  const bool registeredAtStart = IsInterfaceLibraryRegistered(services.components, services.files);
  if (!registeredAtStart) RunRegistrar(services.files, services.processes, library, true);
  {
    // The inner scope destroys the form before any unregistering, and stack unwinding also
    // destroys it when ShowViewer throws.
    TfmLauncher form(services);
    form.ShowViewer(startPage);
  }
  if (!registeredAtStart && IsInterfaceLibraryRegistered(services.components, services.files))
    RunRegistrar(services.files, services.processes, library, false);
}

}  // namespace tessaro::viewer
