#include "xml/entities/uri_reference.h"

#include <vector>

#include "common/ascii_case.h"

namespace tessaro::xml {

namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of "scheme:" at the start, or 0.
std::size_t SchemeLength(std::string_view reference) {
  if (reference.empty() || !IsAlpha(reference[0])) return 0;
  for (std::size_t i = 1; i < reference.size(); ++i) {
    const char c = reference[i];
    if (c == ':') return i >= 2 ? i + 1 : 0;  // one letter is a drive
    if (!IsAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

// The end of the authority that starts at from ("//host"), i.e. the start of the path.
std::size_t AuthorityEnd(std::string_view uri, std::size_t from) {
  const std::size_t end = uri.find_first_of("/?#", from + 2);
  return end == std::string_view::npos ? uri.size() : end;
}

std::string RemoveDotSegments(std::string_view path) {
  std::vector<std::string_view> kept;
  std::size_t start = 0;
  const bool absolute = path.starts_with('/');
  if (absolute) start = 1;
  bool endsInFolder = false;
  // Using <= visits the empty segment after a trailing "/", so "a/" stays "a/". For "/a/b/../c/.",
  // a and b are kept, ".." pops b, c is kept, and the final "." marks a folder, giving "/a/c/". A
  // ".." with nothing kept is dropped, so the path never climbs above its start.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    endsInFolder = segment == "." || segment == "..";
    if (segment == "..") {
      if (!kept.empty()) kept.pop_back();
    } else if (segment != ".") {
      kept.push_back(segment);
    }
    start = end + 1;
  }
  std::string result = absolute ? "/" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) result += '/';
    result.append(kept[i]);
  }
  if (endsInFolder && !result.ends_with('/')) result += '/';
  return result;
}

}  // namespace

bool HasUriScheme(std::string_view reference) { return SchemeLength(reference) > 0; }

std::string ResolveUriReference(std::string_view base, std::string_view reference) {
  if (HasUriScheme(reference)) return std::string(reference);
  const std::size_t scheme = SchemeLength(base);
  // A network-path reference takes only the base's scheme, and its own path is not cleaned of dot
  // segments.
  if (reference.starts_with("//")) return std::string(base.substr(0, scheme)).append(reference);
  const std::size_t pathStart = base.substr(scheme).starts_with("//") ? AuthorityEnd(base, scheme) : scheme;
  std::string_view basePath = base.substr(pathStart);
  basePath = basePath.substr(0, basePath.find_first_of("?#"));
  std::string path;
  if (reference.empty() || reference.starts_with('#')) {
    path = std::string(basePath);
  } else if (reference.starts_with('/')) {
    path = std::string(reference);
  } else {
    const std::size_t slash = basePath.rfind('/');
    path = slash == std::string_view::npos ? std::string() : std::string(basePath.substr(0, slash + 1));
    path.append(reference);
  }
  // The query and fragment stay with the reference; only the path loses its dot segments.
  const std::size_t tail = path.find_first_of("?#");
  const std::string suffix = tail == std::string::npos ? "" : path.substr(tail);
  if (tail != std::string::npos) path.resize(tail);
  return std::string(base.substr(0, pathStart)) + RemoveDotSegments(path) + suffix;
}

std::optional<std::string> FileUriToPath(std::string_view uri) {
  if (uri.size() < 5 || AsciiLowerCase(uri.substr(0, 5)) != "file:") return std::nullopt;
  std::string_view rest = uri.substr(5);
  if (rest.starts_with("//")) {
    const std::size_t end = AuthorityEnd(uri, 5);
    const std::string_view host = uri.substr(7, end - 7);
    rest = uri.substr(end);
    // Only an empty host or "localhost" in any letter case counts as this machine. Any other host
    // keeps its "//host" prefix in the path.
    if (!host.empty() && AsciiLowerCase(host) != "localhost") {
      // A file on another machine: the platform's UNC form.
      rest = uri.substr(5);
    }
  }
  rest = rest.substr(0, rest.find_first_of("?#"));
  // "/C:/x" is a Windows drive path.
  if (rest.size() >= 3 && rest[0] == '/' && IsAlpha(rest[1]) && rest[2] == ':') rest.remove_prefix(1);
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // A "%" that is not followed by two hex digits is copied as it is.
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
      const char c = static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      if (c == '\0') return std::nullopt;
      path += c;
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

std::string PathToFileUri(std::string_view absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  if (absolutePath.size() >= 2 && IsAlpha(absolutePath[0]) && absolutePath[1] == ':') uri += '/';
  for (const char c : absolutePath) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      uri += '/';
    } else if (byte <= 0x20 || byte >= 0x7F || c == '%' || c == '#' || c == '?' || c == '"') {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0x0F];
    } else {
      uri += c;
    }
  }
  return uri;
}

}  // namespace tessaro::xml
