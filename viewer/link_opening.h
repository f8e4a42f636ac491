#pragma once
// Turning a page's link request into a local file and opening it with the desktop's program for it.

#include <string>
#include <string_view>

#include "common/paths.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "viewer/url_definitions.h"

namespace tessaro::viewer {

inline constexpr char kLinkToIdMarker[] = "LinkToId:";
inline constexpr char kLinkToUrlMarker[] = "LinkToUrl:";
inline constexpr char kInvalidLinkMessage[] = "URL of link does not exist or invalid.\r\n";
inline constexpr char kNoApplicationMessage[] = "Could not find a proper application to open your link.\r\n";

// Where relative link paths are taken from: the viewer's folder (with its final separator) and
// drive ("C:", "\\server\share"; "" on Posix), in the path style of the machine.
struct LinkBase {
  PathStyle style = PathStyle::Windows;
  std::string folder;
  std::string drive;
};

// The path a link request names, before any check that it exists; "" when it names none.
// A "LinkToId:" marker (any letter case, first occurrence, anything before it ignored) gives the
// url defined for the trimmed id after it; when that gives nothing, a "LinkToUrl:" marker gives
// the text after it as it stands. Windows: "/" becomes "\"; a path that isn't a network path
// ("\\...") or a drive path ("X:\...") gets the drive in front when it begins with "\", else the
// folder. Posix: "\" becomes "/"; a path that doesn't begin with "/" gets the folder in front.
std::string ResolveLinkPath(std::string_view link, const TUrlDefinition* definitions, const LinkBase& base);

// ResolveLinkPath, and whether a file (not a folder) exists there.
bool ResolveLink(platform::Files& files, std::string_view link, const TUrlDefinition* definitions,
                 const LinkBase& base, std::string& path);

// Whether a link to path is refused because opening it would run a program: on Posix a desktop
// entry (a name ending in ".desktop", letter case ignored) or a file the shell calls a program.
// On Windows nothing is refused here; the shell's own rules stand.
bool RunsAProgram(platform::Shell& shell, PathStyle style, const std::string& path);

// Opens path with the desktop's program for it: with the file type's default action, then the
// verbs "open" and "play", until one is accepted. Windows: a path holding a blank after its first
// character, and not beginning with a double quote, is passed in double quotes. Returns whether
// an attempt was accepted; a path that RunsAProgram is never offered to the shell (false).
bool OpenWithShell(platform::Shell& shell, PathStyle style, const std::string& path, platform::Window* owner);

}  // namespace tessaro::viewer
