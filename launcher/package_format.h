#pragma once
// The byte layout of a book package. The launcher reads it and the package builder writes it;
// both take every size and offset from here so that they can't drift apart.
//
// A file that holds a package, from its first byte:
//   leading bytes (anything; their length D is the header's table offset)
//   file table: u32 count N, then N entries { u32 name length L, L name bytes,
//               u32 data length S (read as signed, at least 1), S data bytes }
//   entry index: N records of kIndexRecordSize bytes (builder's business; never read back)
//   header:      kHeaderSize bytes (fields below)
//   u32 header size, always kHeaderSize
//   trailer:     kTrailerWordCount u32 words, each kTrailerWord
//   tail:        0 to kTailWindow - 1 bytes of anything
// All integers are little-endian.

#include <cstddef>
#include <cstdint>

namespace tessaro::launcher::package {

inline constexpr std::uint32_t kTrailerWord = 0x022AE5E5;  // bytes E5 E5 2A 02
inline constexpr std::size_t kTrailerWordCount = 6;
inline constexpr std::size_t kTrailerSize = kTrailerWordCount * 4;  // 24

inline constexpr std::uint32_t kHeaderSize = 1024;
inline constexpr std::size_t kHeaderSizeFieldSize = 4;
// Header, its size field and the trailer: the smallest file that can hold a package.
inline constexpr std::size_t kPackageFooterSize = kHeaderSize + kHeaderSizeFieldSize + kTrailerSize;  // 1052

// The trailer's end must lie within the last kTailWindow bytes of the file (end >= size - 7999),
// so at most kTailWindow end positions are tried and kTailWindow + kTrailerSize - 1 bytes are read.
inline constexpr std::size_t kTailWindow = 8000;

// Header fields: offsets within the header and their widths.
inline constexpr std::uint32_t kHeaderMark = 1000;
inline constexpr std::size_t kHeaderMarkOffset = 0;
inline constexpr std::size_t kBookIdOffset = 4;
inline constexpr std::size_t kBookIdSize = 32;  // ends at the first NUL or fills the field
inline constexpr std::size_t kFileCountOffset = 36;
inline constexpr std::size_t kTableOffsetOffset = 40;     // absolute offset of the table's count
inline constexpr std::size_t kTableEndOffsetOffset = 44;  // absolute offset of the entry index
inline constexpr std::size_t kKeepFilesOffset = 48;       // u8; exactly 1 means keep
inline constexpr std::uint8_t kKeepFilesYes = 1;
inline constexpr std::size_t kMainFileNameOffset = 49;
inline constexpr std::size_t kMainFileNameSize = 256;  // ends at the first NUL or fills the field
inline constexpr std::size_t kReservedOffset = 305;    // zero up to the end of the header

// Entry index record: kIndexTextSize ASCII characters (builders write lowercase hex digits), then
// a u32 absolute offset of the entry's name-length field (same frame as the table offset).
inline constexpr std::size_t kIndexTextSize = 32;
inline constexpr std::size_t kIndexRecordSize = 36;

static_assert(kMainFileNameOffset + kMainFileNameSize == kReservedOffset);
static_assert(kBookIdOffset + kBookIdSize == kFileCountOffset);
static_assert(kIndexTextSize + 4 == kIndexRecordSize);

}  // namespace tessaro::launcher::package
