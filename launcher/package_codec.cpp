/*
 * Turns the package layout's fixed-width fields to and from bytes, and reads a package through one
 * file handle. The encoders build headers, entry frames, index records and footers as byte
 * strings, and DecodeHeader and DecodeIndexRecord undo the header and record encoders.
 * PackageReader keeps its own position_ in step with every seek and read it makes. A caller first
 * finds the trailer with FindTrailerEnd, then reads the header in front of it with ReadHeader,
 * then walks the entry frames from the table offset. A failed seek or a short read leaves through
 * ReadError, not through a status.
 */
#include "launcher/package_codec.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tessaro::launcher::package {
namespace {

// Stops at the first NUL within width, or takes all width bytes when there is none, so a field
// filled to its last byte still reads back whole.
std::string TextField(const std::uint8_t* at, std::size_t width) {
  const auto* end = std::find(at, at + width, std::uint8_t{0});
  return std::string(reinterpret_cast<const char*>(at), static_cast<std::size_t>(end - at));
}

// Writes no terminator and leaves the rest of the field as it was, so a shorter text ends in NUL
// only when the caller's buffer starts zeroed.
void PutText(std::uint8_t* at, std::size_t width, const std::string& text) {
  std::memcpy(at, text.data(), std::min(text.size(), width));
}

}  // namespace

// The bytes E5 E5 2A 02 give 0x022AE5E5, the trailer word.
std::uint32_t GetU32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

void PutU32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::string U32Bytes(std::uint32_t value) {
  std::uint8_t bytes[4];
  PutU32(bytes, value);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

Header DecodeHeader(const HeaderBytes& bytes) {
  Header header;
  header.mark = GetU32(&bytes[kHeaderMarkOffset]);
  header.bookId = TextField(&bytes[kBookIdOffset], kBookIdSize);
  header.fileCount = GetU32(&bytes[kFileCountOffset]);
  header.tableOffset = GetU32(&bytes[kTableOffsetOffset]);
  header.tableEndOffset = GetU32(&bytes[kTableEndOffsetOffset]);
  header.keepFilesByte = bytes[kKeepFilesOffset];
  header.mainFileName = TextField(&bytes[kMainFileNameOffset], kMainFileNameSize);
  return header;
}

HeaderBytes EncodeHeader(const Header& header) {
  // The value-initialized array keeps the reserved bytes zero and gives each shorter text its
  // ending NUL, since PutText writes neither.
  HeaderBytes bytes{};
  PutU32(&bytes[kHeaderMarkOffset], header.mark);
  PutText(&bytes[kBookIdOffset], kBookIdSize, header.bookId);
  PutU32(&bytes[kFileCountOffset], header.fileCount);
  PutU32(&bytes[kTableOffsetOffset], header.tableOffset);
  PutU32(&bytes[kTableEndOffsetOffset], header.tableEndOffset);
  bytes[kKeepFilesOffset] = header.keepFilesByte;
  PutText(&bytes[kMainFileNameOffset], kMainFileNameSize, header.mainFileName);
  return bytes;
}

bool ReservedBytesAreZero(const HeaderBytes& bytes) {
  // Checks from byte 305 through the last of the 1024 header bytes.
  return std::all_of(bytes.begin() + kReservedOffset, bytes.end(), [](std::uint8_t b) { return b == 0; });
}

std::string EncodeEntryFrame(std::uint32_t nameLength, std::string_view name, std::uint32_t dataLength) {
  // The lengths are written as given and not taken from name, so a frame may disagree with its own
  // name.
  std::string frame = U32Bytes(nameLength);
  frame += name;
  frame += U32Bytes(dataLength);
  return frame;
}

std::string EncodeIndexRecord(std::string_view text, std::uint32_t offset) {
  // "abc" becomes 3 bytes and 29 NULs, followed by 4 offset bytes, which makes 36 bytes, or
  // kIndexRecordSize.
  std::string record(text.substr(0, kIndexTextSize));
  record.resize(kIndexTextSize, '\0');
  return record + U32Bytes(offset);
}

IndexRecord DecodeIndexRecord(const std::uint8_t* record) {
  // Keeps all 32 text bytes, trailing NULs included, unlike the header's text fields.
  return {std::string(reinterpret_cast<const char*>(record), kIndexTextSize),
          GetU32(record + kIndexTextSize)};
}

std::string EncodeFooter(const HeaderBytes& header, std::uint32_t headerSizeField, std::size_t trailerWords) {
  // With the defaults the footer is 1024 + 4 + 24 = 1052 bytes, which is kPackageFooterSize.
  std::string footer(reinterpret_cast<const char*>(header.data()), header.size());
  footer += U32Bytes(headerSizeField);
  const std::string word = U32Bytes(kTrailerWord);
  for (std::size_t i = 0; i < trailerWords; ++i) footer += word;
  return footer;
}

ReadError::ReadError(Kind kind, std::int64_t offset)
    : std::runtime_error("read failed at offset " + std::to_string(offset)), kind(kind), offset(offset) {}

PackageReader::PackageReader(platform::File& file) : file_(file), size_(file.Size()) {}

std::optional<std::int64_t> PackageReader::FindTrailerEnd() {
  // A size of -1 (unknown) fails both searches, since it is below both the trailer size and the
  // DOS header size.
  if (auto end = FindTrailerEndBefore(size_)) return end;
  const auto table = FindCertificateTable();
  if (!table) return std::nullopt;
  // When signing came after appending, the signature lies behind the package, so the search is
  // repeated as if the file ended where the certificate table starts.
  return FindTrailerEndBefore(table->offset);
}

std::optional<std::int64_t> PackageReader::FindTrailerEndBefore(std::int64_t fileEnd) {
  constexpr auto kTrailer = static_cast<std::int64_t>(kTrailerSize);
  if (fileEnd < kTrailer) return std::nullopt;
  // The highest end wins, so scanning the tail once from its end backwards finds the same trailer
  // as trying each end position with its own read.
  const std::int64_t tailSize = std::min<std::int64_t>(fileEnd, kTailWindow + kTrailerSize - 1);
  const std::int64_t tailStart = fileEnd - tailSize;
  // For fileEnd 10000 this gives tailSize 8023, tailStart 1977 and lowestEnd 2001. The lowest end
  // reads its words at tail offset 0, and the highest end reads them at offset 7999, whose 24
  // bytes end the buffer. A 100-byte file reads all 100 bytes and tries ends 100 down to 24.
  const std::int64_t lowestEnd =
      std::max<std::int64_t>(kTrailer, fileEnd - static_cast<std::int64_t>(kTailWindow - 1));
  std::vector<std::uint8_t> tail(static_cast<std::size_t>(tailSize));
  ReadAt(tailStart, tail.data(), tail.size());
  for (std::int64_t end = fileEnd; end >= lowestEnd; --end) {
    const std::uint8_t* words = tail.data() + (end - kTrailer - tailStart);
    bool all = true;
    for (std::size_t i = 0; i < kTrailerWordCount && all; ++i) all = GetU32(words + 4 * i) == kTrailerWord;
    if (all) {
      // Returning right after this seek leaves the stream at the trailer's first byte, as
      // promised.
      SeekTo(end - kTrailer);
      return end;
    }
  }
  return std::nullopt;
}

std::optional<CertificateTable> PackageReader::FindCertificateTable() {
  // The DOS header's last field is the offset of the PE signature; the COFF file header and the
  // optional header follow it, and the fifth data directory of the optional header is the
  // certificate table (a file offset, unlike the other directories).
  constexpr std::int64_t kDosHeaderSize = 0x40;
  constexpr std::size_t kPeOffsetField = 0x3C;
  constexpr std::size_t kOptionalSizeField = 4 + 16;  // in the file header, after "PE\0\0"
  constexpr std::size_t kOptional = 4 + 20;
  constexpr std::size_t kCertificateDirectory = 4;
  // Files shorter than the DOS header are rejected before its 0x40 bytes are read.
  if (size_ < kDosHeaderSize) return std::nullopt;
  std::uint8_t dos[kDosHeaderSize];
  ReadAt(0, dos, sizeof dos);
  if (dos[0] != 'M' || dos[1] != 'Z') return std::nullopt;
  const std::int64_t pe = GetU32(dos + kPeOffsetField);
  // The array holds 176 bytes: the signature and file header (24), then a PE32+ optional header up
  // to the end of its fifth directory entry (112 + 40). The PE32 entry ends earlier, at 160.
  std::array<std::uint8_t, kOptional + 112 + 8 * (kCertificateDirectory + 1)> nt{};
  // This requires pe + 26 <= size_, so the signature, the file header and the 2-byte magic at 24
  // all lie in the file. Any bytes past got stay zero from the array's initialization.
  if (pe > size_ - static_cast<std::int64_t>(kOptional + 2)) return std::nullopt;
  const auto got = static_cast<std::size_t>(std::min<std::int64_t>(nt.size(), size_ - pe));
  ReadAt(pe, nt.data(), got);
  if (std::memcmp(nt.data(), "PE\0\0", 4) != 0) return std::nullopt;
  const auto u16 = [&nt](std::size_t at) { return static_cast<std::uint32_t>(nt[at] | nt[at + 1] << 8); };
  std::size_t countField = 0;   // the number of data directories, within the optional header
  std::size_t directories = 0;  // the first data directory, within the optional header
  switch (u16(kOptional)) {
    case 0x10B:
      countField = 92, directories = 96;
      break;  // PE32
    case 0x20B:
      countField = 108, directories = 112;
      break;  // PE32+
    default:
      return std::nullopt;
  }
  const std::size_t entry = directories + 8 * kCertificateDirectory;
  // Both the optional header's own declared size and the bytes actually read must cover the 8-byte
  // entry. The entry sits at 96 + 32 = 128 for PE32 and at 112 + 32 = 144 for PE32+.
  if (entry + 8 > u16(kOptionalSizeField) || kOptional + entry + 8 > got) return std::nullopt;
  // The directory count must exceed 4 for the fifth entry to be present.
  if (GetU32(&nt[kOptional + countField]) <= kCertificateDirectory) return std::nullopt;
  CertificateTable table;
  table.offset = GetU32(&nt[kOptional + entry]);
  table.size = GetU32(&nt[kOptional + entry + 4]);
  // The end check is written as offset > size_ - size, which avoids adding the two. A zero offset
  // or zero size counts as no table.
  if (table.offset == 0 || table.size == 0 || table.offset > size_ - table.size) return std::nullopt;
  return table;
}

HeaderRead PackageReader::ReadHeader(std::int64_t trailerEnd, HeaderBytes& header) {
  HeaderRead read;
  // Below 1052 bytes the header would start before byte 0, so the default NoRoom status, with
  // sizeField 0, is returned without any read.
  if (trailerEnd < static_cast<std::int64_t>(kPackageFooterSize)) return read;
  // For a trailerEnd of 5000 the size field is read at 4972 and the header at 3948.
  read.sizeField = ReadU32At(SizeFieldOffset(trailerEnd));
  if (read.sizeField != kHeaderSize) {
    read.status = HeaderStatus::WrongSize;
    return read;
  }
  ReadAt(HeaderOffset(trailerEnd), header.data(), header.size());
  read.status = HeaderStatus::Read;
  return read;
}

std::uint32_t PackageReader::ReadTableCount(std::uint32_t tableOffset) { return ReadU32At(tableOffset); }

FrameStatus PackageReader::ReadEntryFrame(std::int64_t limit, std::size_t maxNameBytes, EntryFrame& frame) {
  frame = EntryFrame{};
  frame.offset = position_;
  // A frame is its two length fields and the name between them.
  if (frame.offset + 8 > limit) return FrameStatus::PastLimit;
  frame.nameLength = ReadU32();
  // The first check makes limit - offset - 8 non-negative, so this 64-bit comparison cannot wrap.
  if (frame.nameLength > limit - frame.offset - 8) return FrameStatus::NamePastLimit;
  const std::size_t kept = std::min<std::size_t>(frame.nameLength, maxNameBytes);
  frame.name.assign(kept, '\0');
  ReadExact(frame.name.data(), kept);
  // The name bytes past maxNameBytes are skipped so that the data-length field is still read from
  // its place.
  if (kept < frame.nameLength) SeekTo(position_ + static_cast<std::int64_t>(frame.nameLength - kept));
  frame.dataLength = ReadU32();
  // Read as signed, 0 and any value with the top bit set both fall below 1.
  if (static_cast<std::int32_t>(frame.dataLength) < 1) return FrameStatus::NoData;
  // At this point position_ stands at the data, just after the data-length field.
  if (frame.dataLength > limit - position_) return FrameStatus::DataPastLimit;
  return FrameStatus::Read;
}

void PackageReader::SeekTo(std::int64_t position) {
  // position_ changes only after the seek lands where it was asked to, so a throw leaves the
  // recorded position as it was.
  if (position < 0 || file_.Seek(position, platform::SeekOrigin::Begin) != position)
    throw ReadError(ReadError::Kind::Seek, position);
  position_ = position;
}

void PackageReader::ReadExact(void* buffer, std::size_t size) {
  if (size == 0) return;
  const std::int64_t start = position_;
  const std::size_t got = file_.Read(buffer, size);
  // position_ is advanced by what was actually read before the throw, so Position() matches the
  // file even after a short read. The error names where the read started.
  position_ += static_cast<std::int64_t>(got);
  if (got != size) throw ReadError(ReadError::Kind::ShortRead, start);
}

std::uint32_t PackageReader::ReadU32() {
  std::uint8_t bytes[4];
  ReadExact(bytes, sizeof bytes);
  return GetU32(bytes);
}

void PackageReader::ReadAt(std::int64_t position, void* buffer, std::size_t size) {
  SeekTo(position);
  ReadExact(buffer, size);
}

std::uint32_t PackageReader::ReadU32At(std::int64_t position) {
  SeekTo(position);
  return ReadU32();
}

}  // namespace tessaro::launcher::package
