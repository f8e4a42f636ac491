#pragma once
// Builds a book package from a folder, optionally appended to a copy of a program (the stub),
// which makes a self-extracting book.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/files.h"

namespace tessaro::bookpack {

struct CreateOptions {
  std::string sourceFolder;                // every file below it becomes an entry
  std::string mainFile;                    // relative to sourceFolder; "/" or "\" separators
  std::optional<std::string> bookId;       // 32 lowercase hex digits; derived from the content when absent
  bool keepFiles = false;                  // the header's keep-files flag
  std::optional<std::string> stubProgram;  // leading bytes of the output; none for a bare package
  std::string output;
};

struct CreateResult {
  std::string bookId;
  std::string mainFile;  // entry-name form ("\" separators)
  std::uint32_t entryCount = 0;
  std::uint32_t tableOffset = 0;  // the stub's size, 0 without a stub
  std::uint64_t fileSize = 0;     // of the output
};

// The largest data length an entry may have: the launcher reads it as a signed 32-bit value.
inline constexpr std::uint64_t kMaxEntrySize = 0x7FFFFFFF;

// Writes the package to options.output (through a temporary file beside it, renamed at the end,
// so a failed run leaves no half-written book). Entries come in CollectBookFiles order; each index
// record holds the first 128 bits of SHA-256 over the entry as stored (its name-length field,
// name, data-length field and data) and the entry's offset. The default book id is the first 128
// bits of SHA-256 over the file table as stored, so the same files always get the same id. With
// a stub the output is executable like the stub.
// Throws BookpackError, naming the file, for: an id that isn't 32 lowercase hex digits; a main
// file that isn't a file in the folder or whose name doesn't fit the header's 256 bytes; an empty
// file (the launcher refuses entries of 0 bytes) or one of kMaxEntrySize + 1 bytes or more; more
// entries than a u32 counts; a stub or table that reaches past the 4 GiB the header's offsets can
// address; an output inside the source folder; a file that changes size while it is copied; and
// any read or write failure.
CreateResult CreatePackage(const CreateOptions& options, platform::Files& files);

}  // namespace tessaro::bookpack
