#pragma once
// Reads a book package back (for list and verify) the way the launcher finds it: trailer search
// from the end of the file, header in front of it, file table at the header's table offset.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "launcher/package_codec.h"
#include "platform/files.h"

namespace tessaro::bookpack {

struct PackageEntry {
  std::string name;          // as stored (bytes)
  std::uint64_t offset = 0;  // of the entry's name-length field
  std::uint32_t size = 0;    // data bytes
  std::string digest;        // 32 hex digits over the entry as stored; empty unless asked for
};

struct Package {
  std::uint64_t fileSize = 0;
  std::uint64_t trailerEnd = 0;  // one past the trailer's last byte
  // A signed program's signature, which may stand after the package (the book was signed after it
  // was made).
  std::optional<launcher::package::CertificateTable> certificates;
  std::uint64_t headerOffset = 0;  // first byte of the 1024-byte header
  std::uint32_t headerMark = 0;
  std::string bookId;  // up to the first NUL, at most 32 bytes
  std::uint32_t fileCount = 0;
  std::uint32_t tableOffset = 0;
  std::uint32_t tableEndOffset = 0;
  std::uint8_t keepFilesByte = 0;
  std::string mainFile;  // up to the first NUL, at most 256 bytes
  bool reservedIsZero = true;
  std::uint64_t tableEnd = 0;  // where the last entry actually ends
  std::vector<PackageEntry> entries;

  bool KeepFiles() const;  // the launcher keeps the files only for a byte of exactly 1
};

// Reads the trailer, header and file table. With digestEntries the data of every entry is read
// and digested; otherwise the data are skipped. Throws BookpackError naming the file, and the
// entry and its offset where there is one, for everything that makes the launcher refuse the
// package or read past it: no trailer, a header size other than 1024, a table offset or count that
// doesn't match, an entry of 0 bytes or of 2 GiB and more, and an entry that reaches into the
// header.
Package ReadPackage(platform::Files& files, const std::string& path, bool digestEntries);

// Only the trailer and the header (entries stay empty, tableEnd 0): a few reads at the end of the
// file. Throws BookpackError as ReadPackage does for those parts.
Package ReadPackageHeader(platform::Files& files, const std::string& path);

// Checks a package against everything the builder writes: the structure (as ReadPackage), the
// header mark, the book id's form, the reserved bytes, each entry's name, the main file, the
// table end offset, and every index record (offset and digest). When the table doesn't line up,
// the index's offsets point out the entry whose length fields are off. Returns one line per
// problem, each naming the file and, for an entry, its name and offset; empty for a sound package.
std::vector<std::string> VerifyPackage(platform::Files& files, const std::string& path);

}  // namespace tessaro::bookpack
