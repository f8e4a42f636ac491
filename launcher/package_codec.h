#pragma once
// Reading and writing the package layout of package_format.h. This is the one place that knows
// how the trailer is found, how the header's fields are encoded and how an entry is framed: the
// launcher unpacks with the reader, the package builder writes with the encoders and checks with
// the reader, and the tests lay out malformed packages with the encoders.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "launcher/package_format.h"
#include "platform/files.h"

namespace tessaro::launcher::package {

std::uint32_t GetU32(const std::uint8_t* at);  // little-endian
void PutU32(std::uint8_t* at, std::uint32_t value);
std::string U32Bytes(std::uint32_t value);

using HeaderBytes = std::array<std::uint8_t, kHeaderSize>;

// The header's fields. The texts end at their first NUL or fill their whole field.
struct Header {
  std::uint32_t mark = kHeaderMark;
  std::string bookId;
  std::uint32_t fileCount = 0;
  std::uint32_t tableOffset = 0;
  std::uint32_t tableEndOffset = 0;
  std::uint8_t keepFilesByte = 0;
  std::string mainFileName;

  bool KeepFiles() const { return keepFilesByte == kKeepFilesYes; }  // only for exactly 1
};

Header DecodeHeader(const HeaderBytes& bytes);
// Texts longer than their field are cut to it; the reserved bytes are zero.
HeaderBytes EncodeHeader(const Header& header);
bool ReservedBytesAreZero(const HeaderBytes& bytes);

// Where the parts in front of a trailer that ends at trailerEnd begin.
constexpr std::int64_t SizeFieldOffset(std::int64_t trailerEnd) {
  return trailerEnd - static_cast<std::int64_t>(kTrailerSize + kHeaderSizeFieldSize);
}
constexpr std::int64_t HeaderOffset(std::int64_t trailerEnd) {
  return trailerEnd - static_cast<std::int64_t>(kPackageFooterSize);
}

// The bytes in front of an entry's data: name length, name, data length. The lengths are given
// apart from the name so that malformed frames can be written too.
std::string EncodeEntryFrame(std::uint32_t nameLength, std::string_view name, std::uint32_t dataLength);

struct IndexRecord {
  std::string text;  // kIndexTextSize bytes
  std::uint32_t offset = 0;
};
// The text is cut or NUL-padded to kIndexTextSize bytes.
std::string EncodeIndexRecord(std::string_view text, std::uint32_t offset);
IndexRecord DecodeIndexRecord(const std::uint8_t* record);  // kIndexRecordSize bytes

// Everything after the entry index: the header, the header size field and the trailer words.
std::string EncodeFooter(const HeaderBytes& header, std::uint32_t headerSizeField = kHeaderSize,
                         std::size_t trailerWords = kTrailerWordCount);

// A seek outside the file, or a read that got fewer bytes than it asked for. offset is where the
// seek or the read was to start.
class ReadError : public std::runtime_error {
 public:
  enum class Kind { Seek, ShortRead };
  ReadError(Kind kind, std::int64_t offset);
  Kind kind;
  std::int64_t offset;
};

enum class HeaderStatus {
  Read,       // the size field is kHeaderSize and the header has been read
  NoRoom,     // the trailer ends before kPackageFooterSize: the header would start before the file
  WrongSize,  // the size field holds another value
};

struct HeaderRead {
  HeaderStatus status = HeaderStatus::NoRoom;
  std::uint32_t sizeField = 0;  // as read; 0 for NoRoom
};

// The fields in front of an entry's data, as read.
struct EntryFrame {
  std::int64_t offset = 0;  // of the name-length field
  std::uint32_t nameLength = 0;
  std::string name;              // the stored bytes, NULs included, at most maxNameBytes of them
  std::uint32_t dataLength = 0;  // as stored; read as signed, it must be at least 1

  std::int64_t DataOffset() const { return offset + 8 + static_cast<std::int64_t>(nameLength); }
  std::int64_t DataEnd() const { return DataOffset() + static_cast<std::int64_t>(dataLength); }
};

enum class FrameStatus {
  Read,           // the frame lies within the limit and its data fit before it
  PastLimit,      // not even the two length fields fit before the limit; nothing was read
  NamePastLimit,  // the name and the data-length field don't fit; only the name length was read
  NoData,         // the data length is 0 or has its top bit set
  DataPastLimit,  // the data run past the limit
};

// The certificate table of a signed Windows program: the signature lies there, at the end of the
// file, behind anything appended before signing.
struct CertificateTable {
  std::int64_t offset = 0;  // of its first byte
  std::uint32_t size = 0;
};

// Reads a package from an open file, front to back, as the launcher does. Every read goes through
// here; a failed seek or a short read throws ReadError.
class PackageReader {
 public:
  explicit PackageReader(platform::File& file);  // takes the file's size once (-1 when unknown)

  std::int64_t Size() const { return size_; }
  std::int64_t Position() const { return position_; }

  // The end of the trailer: the highest end position E, from the file's size down to
  // size - (kTailWindow - 1) and never in front of the file's first byte, after kTrailerWordCount
  // trailer words. The last kTailWindow + kTrailerSize - 1 bytes (fewer in a shorter file) are read
  // once and scanned from their end. When they hold none and the file is a signed program, the
  // same search runs once more with the certificate table's offset in place of the file's size, so
  // a book signed after its package was appended still finds it. Leaves the stream at the
  // trailer's first byte; nullopt when there is no trailer.
  std::optional<std::int64_t> FindTrailerEnd();

  // The certificate table a PE image records in its headers, when the file is one and the table
  // lies within the file; nullopt for anything else. Reads a few hundred bytes at the start.
  std::optional<CertificateTable> FindCertificateTable();

  // Reads the size field in front of the trailer and, when it is kHeaderSize, the header in front
  // of that into header.
  HeaderRead ReadHeader(std::int64_t trailerEnd, HeaderBytes& header);

  // Seeks to the table offset and reads the table's own count.
  std::uint32_t ReadTableCount(std::uint32_t tableOffset);

  // Reads the frame of the entry at the stream's position. limit is where entries must end: the
  // file's size for the launcher, the header for the builder's checks. At most maxNameBytes of the
  // name are kept, the rest is skipped. For Read, DataPastLimit and NoData the stream stands at
  // the entry's data.
  FrameStatus ReadEntryFrame(std::int64_t limit, std::size_t maxNameBytes, EntryFrame& frame);

  void SeekTo(std::int64_t position);
  void ReadExact(void* buffer, std::size_t size);
  std::uint32_t ReadU32();
  void ReadAt(std::int64_t position, void* buffer, std::size_t size);
  std::uint32_t ReadU32At(std::int64_t position);

 private:
  // The trailer search of FindTrailerEnd for a file that would end at end.
  std::optional<std::int64_t> FindTrailerEndBefore(std::int64_t end);

  platform::File& file_;
  std::int64_t size_;
  std::int64_t position_ = 0;
};

}  // namespace tessaro::launcher::package
