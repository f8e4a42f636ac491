/*
 * Maps files in named folders to addresses on one origin and back. Serve stores each folder
 * trimmed, keyed by name. AddressOf picks the longest folder that holds the path, checks the
 * remainder with SplitEntryName and percent-encodes the name, the components and the query. FileOf
 * reverses this by checking the origin, decoding, looking up the name, checking again and joining
 * with the style's separator. ContentTypeOf is independent of the folders.
 */
#include "common/page_scheme.h"

#include <array>
#include <vector>

#include "common/ascii_case.h"

namespace tessaro {
namespace {

constexpr std::string_view kOriginAndSlash = "tessaro://local/";

// Bytes an address carries as they are in a path component; every other byte is escaped.
constexpr std::array<bool, 256> kPlainInComponent = [] {
  // The table holds the unreserved characters, the sub-delimiters, ':' and '@', which are the
  // characters RFC 3986 allows unescaped in a path segment.
  std::array<bool, 256> plain{};
  for (int c = 'a'; c <= 'z'; ++c) plain[c] = true;
  for (int c = 'A'; c <= 'Z'; ++c) plain[c] = true;
  for (int c = '0'; c <= '9'; ++c) plain[c] = true;
  for (unsigned char c : std::string_view("-._~!$&'()*+,;=:@")) plain[c] = true;
  return plain;
}();

void AppendEscaped(std::string& out, std::string_view text, std::string_view alsoPlain) {
  constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // alsoPlain lets the query keep '/' and '?' unescaped.
    if (kPlainInComponent[byte] || alsoPlain.find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += '%';
      // Example: a blank (0x20) becomes "%20", and byte 0xE9 becomes "%E9", using upper-case
      // digits.
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = AsciiLower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // A '%' needs two more characters: "%4" at the end of the text fails, while "%41" of size 3
    // passes because 0 + 2 < 3.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // A decoded byte may be a separator or a NUL, and SplitEntryName in FileOf sorts those out
    // afterwards.
    out += static_cast<char>(high << 4 | low);
    i += 2;
  }
  return out;
}

// The folder without separators at its end, except the one of a root.
std::string_view TrimmedFolder(PathStyle style, std::string_view folder) {
  // Examples: Windows "C:\B\\" becomes "C:\B", and "C:\" stays as it is; Posix "/" stays because
  // of the size check.
  while (folder.size() > 1 && IsSeparator(style, folder.back()) &&
         !(style == PathStyle::Windows && folder.size() >= 2 && folder[folder.size() - 2] == ':'))
    folder.remove_suffix(1);
  return folder;
}

}  // namespace

void ServedFolders::Serve(const std::string& name, const std::string& folder) {
  // Serving a name a second time replaces its folder.
  folders_[name] = std::string(TrimmedFolder(style_, folder));
}

std::optional<std::string> ServedFolders::AddressOf(std::string_view path, std::string_view query) const {
  // The folder that holds the path most closely, so a folder served inside another keeps its name.
  const std::pair<const std::string, std::string>* best = nullptr;
  for (const auto& entry : folders_) {
    const std::string& folder = entry.second;
    // The path must be strictly longer than the folder, so the folder itself has no address.
    if (folder.empty() || path.size() <= folder.size() || path.substr(0, folder.size()) != folder) continue;
    // This is the boundary check: folder "/a/b" does not match path "/a/bc". A folder ending in a
    // separator, such as the root "/", matches any path under it.
    if (!IsSeparator(style_, folder.back()) && !IsSeparator(style_, path[folder.size()])) continue;
    // The longest folder wins. Equal lengths keep the entry met first, which in the map is the
    // name that sorts first.
    if (best == nullptr || folder.size() > best->second.size()) best = &entry;
  }
  if (best == nullptr) return std::nullopt;
  // The rest starts with the separator after the folder, which SplitEntryName would take for a root.
  std::string_view rest = path.substr(best->second.size());
  while (!rest.empty() && IsSeparator(style_, rest.front())) rest.remove_prefix(1);
  std::vector<std::string> components;
  // This fails for an empty remainder, "..", a ':' or a NUL, so no address is made for them.
  if (!SplitEntryName(rest, components)) return std::nullopt;
  std::string address(kOriginAndSlash);
  // The name is escaped too, so FileOf must decode it before the lookup.
  AppendEscaped(address, best->first, {});
  for (const std::string& component : components) {
    address += '/';
    AppendEscaped(address, component, {});
  }
  if (!query.empty()) {
    address += '?';
    AppendEscaped(address, query, "/?");
  }
  return address;
}

std::optional<std::string> ServedFolders::FileOf(std::string_view address) const {
  if (address.size() < kOriginAndSlash.size() ||
      !EqualsIgnoringAsciiCase(address.substr(0, kOriginAndSlash.size()), kOriginAndSlash))
    return std::nullopt;
  std::string_view path = address.substr(kOriginAndSlash.size());
  // Query and fragment are cut before decoding, so an encoded "%3F" stays part of the path.
  path = path.substr(0, path.find_first_of("?#"));
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto name = PercentDecoded(path.substr(0, slash));
  // Decoding comes before splitting, so "%2F" separates components and "%2E%2E" is rejected as
  // "..".
  const auto rest = PercentDecoded(path.substr(slash + 1));
  if (!name || !rest) return std::nullopt;
  const auto folder = folders_.find(*name);
  if (folder == folders_.end()) return std::nullopt;
  std::vector<std::string> components;
  if (!SplitEntryName(*rest, components)) return std::nullopt;
  std::string file = folder->second;
  for (const std::string& component : components) file = JoinPath(style_, file, component);
  return file;
}

std::string_view ContentTypeOf(std::string_view path) {
  struct Type {
    std::string_view extension;
    std::string_view contentType;
  };
  static constexpr Type kTypes[] = {
      {".html", "text/html"},
      {".htm", "text/html"},
      {".xhtml", "application/xhtml+xml"},
      {".css", "text/css"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".wasm", "application/wasm"},
      {".swf", "application/x-shockwave-flash"},
      {".xml", "application/xml"},
      {".txt", "text/plain"},
      {".png", "image/png"},
      {".gif", "image/gif"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".bmp", "image/bmp"},
      {".mp3", "audio/mpeg"},
      {".wav", "audio/wav"},
      {".ogg", "audio/ogg"},
      {".mp4", "video/mp4"},
      {".flv", "video/x-flv"},
      {".pdf", "application/pdf"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
  };
  // Separators are searched as well, so a dot in a folder name does not count: "a.b/c" falls
  // through to octet-stream. For "x.SWF", ".SWF" matches ".swf".
  const std::size_t dot = path.find_last_of("./\\");
  if (dot != std::string_view::npos && path[dot] == '.') {
    const std::string_view extension = path.substr(dot);
    for (const Type& type : kTypes)
      if (EqualsIgnoringAsciiCase(extension, type.extension)) return type.contentType;
  }
  return "application/octet-stream";
}

}  // namespace tessaro
