#include "launcher/flash_player.h"

#include "common/paths.h"
#include "launcher/flash_version.h"

namespace tessaro::launcher {

std::vector<std::string> FlashRuntimeCandidates(const std::optional<std::string>& variableValue,
                                                const std::string& programPath, PathStyle style) {
  std::vector<std::string> candidates;
  if (variableValue && !variableValue->empty()) candidates.push_back(*variableValue);
  const std::string programFolder = ExtractFileDir(style, programPath);
  if (!programFolder.empty()) {
    candidates.push_back(JoinPath(style, programFolder, "ruffle"));
    // An installed program: bin/Launcher beside share/tessaro/ruffle.
    const std::string prefix = ExtractFileDir(style, programFolder);
    if (!prefix.empty())
      candidates.push_back(JoinPath(style, JoinPath(style, JoinPath(style, prefix, "share"), "tessaro"), "ruffle"));
  }
  candidates.push_back(kInstalledFlashRuntimeFolder);
  return candidates;
}

std::string FindFlashRuntime(platform::Files& files, platform::Processes& processes, platform::Places& places) {
  const auto candidates = FlashRuntimeCandidates(processes.EnvironmentValue(kFlashRuntimeVariable),
                                                 places.ProgramPath(), files.Style());
  for (const std::string& folder : candidates)
    if (files.FileExists(JoinPath(files.Style(), folder, kFlashRuntimeScript))) return folder;
  return {};
}

bool IsFlashPlayerInstalled(std::string_view minimum, platform::Components& components, platform::Files& files,
                            platform::Processes& processes, platform::Places& places) {
  if (components.FlashProvisionKind() == platform::FlashProvision::RuntimeFolder)
    return !FindFlashRuntime(files, processes, places).empty();
  const platform::RegistryDefaultValue server = components.ReadClassesRootDefault(kFlashPlayerServerKey);
  if (!server.keyExists) return false;
  const std::string file = server.readOk ? server.text : std::string();
  if (file.empty() || !files.FileExists(file)) return false;
  return MajorVersionAtLeast(GetFileVersionText(components, file), minimum);
}

}  // namespace tessaro::launcher
