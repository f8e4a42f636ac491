/*
 * Reads and compares Flash version texts. MajorVersionAtLeast parses both major parts with
 * DecimalInteger. GetFileVersionText reads a file's version resource through the components port
 * and, through FileVersionSubBlock and Hex4, queries the FileVersion string of its first
 * translation.
 */
#include "launcher/flash_version.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace tessaro::launcher {
namespace {

std::optional<std::int64_t> DecimalInteger(std::string_view text) {
  // A single leading '+' is dropped because from_chars doesn't accept it; a second '+', as in
  // "++9", or nothing left after it is refused.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);  // from_chars takes '-' only
  if (text.empty() || text.front() == '+') return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing characters or an out-of-range value give nullopt, so "9a" or a 20-digit number never
  // compares.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string Hex4(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(4, '0');
  // Fills from the right, one nibble per digit, and bits above the low 16 are dropped: 0x12345
  // gives "2345".
  for (int i = 3; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  return out;
}

}  // namespace

bool MajorVersionAtLeast(std::string_view versionText, std::string_view minimumText) {
  std::size_t split = versionText.find(',');
  if (split == std::string_view::npos) split = versionText.find('.');
  const std::string_view major =
      split == std::string_view::npos ? std::string_view() : versionText.substr(0, split);
  const auto version = DecimalInteger(major);
  const auto minimum = DecimalInteger(minimumText);
  return version && minimum && *version >= *minimum;
}

std::string FileVersionSubBlock(std::uint32_t translation) {
  // Translation 0x04B00409 gives \StringFileInfo\040904B0\FileVersion, with the language 0409
  // first and then the code page 04B0.
  return "\\StringFileInfo\\" + Hex4(translation & 0xFFFF) + Hex4(translation >> 16) + "\\FileVersion";
}

std::string VersionTextFromResource(platform::VersionResource* resource) {
  if (!resource) return kUnknownVersion;
  const auto translation = resource->FirstTranslation();
  if (!translation) return kUnknownVersion;
  std::string text = resource->StringValue(FileVersionSubBlock(*translation)).value_or(std::string());
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

std::string GetFileVersionText(platform::Components& components, const std::string& file) {
  return VersionTextFromResource(components.ReadVersionResource(file).get());
}

}  // namespace tessaro::launcher
