#pragma once
// Lays out book packages byte by byte from the package layout, with knobs for malformed ones.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::test {

struct PackageEntry {
  std::string name;  // raw bytes, NULs and any separators included
  std::string data;
  // Written instead of data.size() when set (0, negative, or longer than the data that follow).
  std::optional<std::int32_t> dataLength;
  // Written instead of name.size() when set.
  std::optional<std::uint32_t> nameLength = {};
};

struct PackageLayout {
  std::string leading = "MZ leading program bytes";         // their length is the table offset
  std::string bookId = "0123456789abcdef0123456789abcdef";  // cut to 32 bytes, NUL-padded
  std::string mainFileName = "start.html";                  // cut to 256 bytes, NUL-padded
  std::uint8_t keepFiles = 0;
  std::vector<PackageEntry> entries;

  std::optional<std::uint32_t> headerFileCount;  // default: entries.size()
  std::optional<std::uint32_t> tableFileCount;   // default: entries.size()
  std::optional<std::uint32_t> tableOffset;      // default: leading.size()
  std::uint32_t headerSizeField = 1024;
  bool garbleIndex = false;           // index records with wrong texts and offsets
  std::size_t extraTrailerWords = 0;  // trailer words written in front of the six
  std::string tail;                   // bytes after the trailer
};

// The whole file: leading bytes, table, index, header, size field, trailer, tail.
std::string WritePackage(const PackageLayout& layout);

}  // namespace tessaro::test
