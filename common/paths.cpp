#include "common/paths.h"

namespace tessaro {

char Separator(PathStyle style) { return style == PathStyle::Windows ? '\\' : '/'; }

bool IsSeparator(PathStyle style, char c) { return c == '/' || (style == PathStyle::Windows && c == '\\'); }

std::string JoinPath(PathStyle style, std::string_view base, std::string_view name) {
  std::string result(base);
  if (!result.empty()) result += Separator(style);
  result += name;
  return result;
}

namespace {
// Index just past the last separator (or drive colon on Windows); 0 when there is none.
std::size_t NameStart(PathStyle style, std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    const char c = path[i - 1];
    if (IsSeparator(style, c) || (style == PathStyle::Windows && c == ':')) return i;
  }
  return 0;
}
}  // namespace

std::string ExtractFileDir(PathStyle style, std::string_view path) {
  std::size_t start = NameStart(style, path);
  if (start == 0) return {};
  std::size_t end = start;
  // Keep the separator of a root ("C:\", "/") so that the folder stays absolute.
  if (end > 1 && IsSeparator(style, path[end - 1]) &&
      !(style == PathStyle::Windows && end >= 2 && path[end - 2] == ':'))
    --end;
  return std::string(path.substr(0, end));
}

std::string ExtractFilePath(PathStyle style, std::string_view path) {
  return std::string(path.substr(0, NameStart(style, path)));
}

std::string ExtractFileDrive(PathStyle style, std::string_view path) {
  if (style != PathStyle::Windows) return {};
  if (path.size() >= 2 && path[1] == ':') return std::string(path.substr(0, 2));
  if (path.size() >= 2 && IsSeparator(style, path[0]) && IsSeparator(style, path[1])) {
    // "\\server\share": up to the separator after the share's name.
    std::size_t separators = 0;
    std::size_t i = 2;
    for (; i < path.size(); ++i)
      if (IsSeparator(style, path[i]) && ++separators == 2) break;
    return std::string(path.substr(0, i));
  }
  return {};
}

std::string ExtractFileName(PathStyle style, std::string_view path) {
  return std::string(path.substr(NameStart(style, path)));
}

std::string ExtractFileExt(PathStyle style, std::string_view path) {
  std::string name = ExtractFileName(style, path);
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  return name.substr(dot);
}

bool SplitEntryName(std::string_view name, std::vector<std::string>& components) {
  components.clear();
  if (name.empty()) return false;
  const char first = name[0];
  if (first == '\\' || first == '/') return false;  // absolute, or UNC ("\\server\share")
  std::string current;
  auto flush = [&]() -> bool {
    if (current.empty()) return true;
    // Windows drops trailing dots and blanks from a component, so "..", ". ." and "... " all climb.
    if (current.find_first_not_of(". ") == std::string::npos) return false;
    components.push_back(current);
    current.clear();
    return true;
  };
  for (char c : name) {
    if (c == '\0' || c == ':') {  // drive prefixes, alternate data streams, truncated names
      components.clear();
      return false;
    }
    if (c == '\\' || c == '/') {
      if (!flush()) {
        components.clear();
        return false;
      }
    } else {
      current += c;
    }
  }
  if (!flush() || components.empty()) {
    components.clear();
    return false;
  }
  return true;
}

}  // namespace tessaro
