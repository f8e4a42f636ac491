/*
 * Checks whether the Flash runtime is usable: asks the components port how it is provided, then
 * either looks for a runtime folder or reads the version of the registered player's file.
 */
#include "launcher/flash_player.h"

#include "launcher/flash_version.h"

namespace tessaro::launcher {

bool IsFlashPlayerInstalled(std::string_view minimum, platform::Components& components,
                            platform::Files& files, platform::Processes& processes,
                            platform::Places& places) {
  if (components.FlashProvisionKind() == platform::FlashProvision::RuntimeFolder)
    return !FindFlashRuntime(files, processes, places).empty();
  const platform::RegistryDefaultValue server = components.ReadClassesRootDefault(kFlashPlayerServerKey);
  if (!server.keyExists) return false;
  // An unreadable default value becomes empty, so it fails the next check just as a missing file
  // does.
  const std::string file = server.readOk ? server.text : std::string();
  if (file.empty() || !files.FileExists(file)) return false;
  return MajorVersionAtLeast(GetFileVersionText(components, file), minimum);
}

}  // namespace tessaro::launcher
