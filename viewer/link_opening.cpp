/*
 * Turns a page's link request into a local path and opens it through the desktop shell.
 * ResolveLinkPath takes the path from an id or url marker and anchors relative paths to the
 * viewer's folder or drive. ResolveLink adds an existence check. OpenWithShell refuses anything
 * RunsAProgram flags, then tries shell verbs in turn.
 */
#include "viewer/link_opening.h"

#include <algorithm>

#include "common/ascii_case.h"
#include "common/trim.h"

namespace tessaro::viewer {
std::string ResolveLinkPath(std::string_view link, const TUrlDefinition* definitions, const LinkBase& base) {
  // Markers are searched in a lowercased copy, but the offsets are applied to the original link so
  // the id or path keeps its case; ASCII lowercasing keeps lengths equal.
  const std::string lower = AsciiLowerCase(link);
  std::string path;
  const std::string idMarker = AsciiLowerCase(kLinkToIdMarker);
  if (const std::size_t p = lower.find(idMarker); p != std::string::npos)
    path = FindDefinitionUrl(definitions, TrimControls(link.substr(p + idMarker.size())));
  const std::string urlMarker = AsciiLowerCase(kLinkToUrlMarker);
  // An id with no definition falls through to the url marker when the link also carries one.
  if (path.empty())
    if (const std::size_t q = lower.find(urlMarker); q != std::string::npos)
      path = std::string(link.substr(q + urlMarker.size()));
  if (path.empty()) return path;

  if (base.style == PathStyle::Windows) {
    std::replace(path.begin(), path.end(), '/', '\\');
    const bool network = path.rfind("\\\\", 0) == 0;
    const bool drive = path.size() >= 3 && path[1] == ':' && path[2] == '\\';
    // Example: drive "C:" with "\docs\a.pdf" gives "C:\docs\a.pdf", while "docs\a.pdf" gets the
    // folder in front instead.
    if (!network && !drive) path = (path[0] == '\\' ? base.drive : base.folder) + path;
  } else {
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path[0] != '/') path = base.folder + path;
  }
  return path;
}

bool ResolveLink(platform::Files& files, std::string_view link, const TUrlDefinition* definitions,
                 const LinkBase& base, std::string& path) {
  path = ResolveLinkPath(link, definitions, base);
  return !path.empty() && files.FileExists(path);
}

bool RunsAProgram(platform::Shell& shell, PathStyle style, const std::string& path) {
  if (style != PathStyle::Posix) return false;
  constexpr std::string_view kDesktopEntry = ".desktop";
  const bool desktopEntry =
      path.size() >= kDesktopEntry.size() &&
      EqualsIgnoringAsciiCase(std::string_view(path).substr(path.size() - kDesktopEntry.size()),
                              kDesktopEntry);
  return desktopEntry || shell.IsProgram(path);
}

bool OpenWithShell(platform::Shell& shell, PathStyle style, const std::string& path,
                   platform::Window* owner) {
  if (RunsAProgram(shell, style, path)) return false;
  std::string file = path;
  // The search starts at index 1, so a blank in the first position alone doesn't cause quoting.
  if (style == PathStyle::Windows && file.find(' ', 1) != std::string::npos && file.front() != '"')
    file = '"' + file + '"';
  // The empty verb asks for the file type's default action before "open" and "play" are tried.
  for (const char* verb : {"", "open", "play"})
    if (shell.Open(file, verb, owner)) return true;
  return false;
}

}  // namespace tessaro::viewer
