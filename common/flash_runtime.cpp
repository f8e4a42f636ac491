/*
 * Finds the folder of the script-based Flash runtime and attaches it to a browser.
 * FindFlashRuntime reads the variable and the program path through the platform interfaces and
 * hands them to FlashRuntimeCandidates. It then probes each candidate for kFlashRuntimeScript. A
 * non-empty result is what AddFlashRuntimeToPages expects as runtimeFolder.
 */
#include "common/flash_runtime.h"

#include "common/page_scheme.h"

namespace tessaro {

std::vector<std::string> FlashRuntimeCandidates(const std::optional<std::string>& variableValue,
                                                const std::string& programPath, PathStyle style) {
  // The variable decides alone, so a user (or a test) can also say there is no runtime.
  if (variableValue && !variableValue->empty()) return {*variableValue};
  std::vector<std::string> candidates;
  // Posix example: "/opt/t/bin/Launcher" gives "/opt/t/bin/ruffle" and then
  // "/opt/t/share/tessaro/ruffle". A bare program name has no folder, so only the installed folder
  // is tried.
  const std::string programFolder = ExtractFileDir(style, programPath);
  if (!programFolder.empty()) {
    candidates.push_back(JoinPath(style, programFolder, "ruffle"));
    // An installed program: bin/Launcher beside share/tessaro/ruffle.
    const std::string prefix = ExtractFileDir(style, programFolder);
    if (!prefix.empty())
      candidates.push_back(
          JoinPath(style, JoinPath(style, JoinPath(style, prefix, "share"), "tessaro"), "ruffle"));
  }
  // This candidate is a fixed Posix path and is appended whatever the style is.
  candidates.push_back(kInstalledFlashRuntimeFolder);
  return candidates;
}

std::string FindFlashRuntime(platform::Files& files, platform::Processes& processes,
                             platform::Places& places) {
  const auto candidates = FlashRuntimeCandidates(processes.EnvironmentValue(kFlashRuntimeVariable),
                                                 places.ProgramPath(), files.Style());
  // Candidates are probed in order, and the first one that holds the script wins.
  for (const std::string& folder : candidates)
    if (files.FileExists(JoinPath(files.Style(), folder, kFlashRuntimeScript))) return folder;
  return {};
}

void AddFlashRuntimeToPages(platform::Browser& browser, PathStyle style, const std::string& runtimeFolder) {
  // The folder is served under kFlashRuntimeFolderName before the script is registered, and the
  // script is given by its file path inside runtimeFolder.
  browser.ServeFolder(kFlashRuntimeFolderName, runtimeFolder);
  browser.AddScriptToPages(JoinPath(style, runtimeFolder, kFlashRuntimeScript), kFlashRuntimeConfigScript);
}

}  // namespace tessaro
