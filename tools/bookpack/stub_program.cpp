/*
 * Finds the launcher program that a self-extracting book is built on, and tells whether a program
 * carries a signature. StubCandidates turns "linux" or "windows" into paths below the folder of
 * the running bookpack. ResolveStub returns the first of those paths that exists, or passes any
 * other value through unchanged as a path. IsSignedProgram asks the launcher's package reader for
 * a certificate table.
 */
#include "tools/bookpack/stub_program.h"

#include "common/paths.h"
#include "launcher/package_codec.h"
#include "tools/bookpack/bookpack_error.h"

namespace tessaro::bookpack {

std::optional<std::vector<std::string>> StubCandidates(const std::string& platform,
                                                       const std::string& programPath, PathStyle style) {
  // Every candidate is built by joining parts onto the folder that holds programPath, using the
  // given path style.
  const std::string bin = ExtractFileDir(style, programPath);
  auto below = [&](std::initializer_list<const char*> parts) {
    std::string path = bin;
    for (const char* part : parts) path = JoinPath(style, path, part);
    return path;
  };
  if (platform == "linux")
    return std::vector<std::string>{below({"Launcher"}), below({"..", "..", "launcher", "Launcher"})};
  if (platform == "windows")
    return std::vector<std::string>{
        below({"Launcher.exe"}),                                         // beside bookpack.exe
        below({"..", "share", "tessaro", "windows", "Launcher.exe"}),    // installed on Linux
        below({"..", "..", "launcher", "Launcher.exe"}),                 // the Windows build tree
        below({"..", "..", "..", "mingw", "launcher", "Launcher.exe"}),  // from the Linux build tree
    };
  // Any other name is taken as a path to the program.
  return std::nullopt;
}

std::string ResolveStub(const std::string& value, const std::string& programPath, platform::Files& files) {
  const auto candidates = StubCandidates(value, programPath, files.Style());
  // A plain path is returned without checking that it exists.
  if (!candidates) return value;
  std::string looked;
  for (const std::string& candidate : *candidates) {
    if (files.FileExists(candidate)) return candidate;
    // Collects every place tried, comma-separated, for the error message.
    looked += (looked.empty() ? "" : ", ") + candidate;
  }
  throw BookpackError("no " + value + " launcher found (looked for " + looked +
                      "); give the program's path with --stub PROGRAM");
}

bool IsSignedProgram(const std::string& path, platform::Files& files) {
  auto file = files.Open(path, platform::FileAccess::Read, platform::FileShare::ReadWrite,
                         platform::FileDisposition::OpenExisting);
  // A file that can't be opened, or that the reader rejects with ReadError, counts as unsigned.
  if (!file) return false;
  try {
    return launcher::package::PackageReader(*file).FindCertificateTable().has_value();
  } catch (const launcher::package::ReadError&) {
    return false;
  }
}

}  // namespace tessaro::bookpack
