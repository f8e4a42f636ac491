#pragma once
// The launcher programs a self-extracting book is made from, found beside bookpack itself.

#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tessaro::bookpack {

// The places a stub named by platform ("linux" or "windows") is looked for, in order, for a
// bookpack at programPath: an installed tree (bin/ beside the Linux Launcher, the Windows programs
// in share/tessaro/windows/ or beside bookpack.exe) and the build tree (build/<preset>/...).
// nullopt for another name: it is then a path.
std::optional<std::vector<std::string>> StubCandidates(const std::string& platform,
                                                       const std::string& programPath, PathStyle style);

// The stub to use for a --stub value: the first existing candidate for "linux" or "windows", the
// value itself otherwise. Throws BookpackError listing the places looked at when none exists.
std::string ResolveStub(const std::string& value, const std::string& programPath, platform::Files& files);

// True when the program at path is a signed Windows program: appending a package to it breaks
// its signature, so the book has to be signed after it is made. False when it can't be read.
bool IsSignedProgram(const std::string& path, platform::Files& files);

}  // namespace tessaro::bookpack
