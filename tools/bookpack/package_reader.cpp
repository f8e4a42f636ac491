/*
 * Reads and checks package files. PackageFile opens the file over the launcher's PackageReader and
 * turns its ReadErrors into BookpackErrors that name the path. ReadHeader finds the trailer, the
 * certificate table and the header, and must run first because ReadTable uses headerOffset as the
 * limit for entries. ReadTable walks the entries and can hash each one into a 32-digit text.
 * VerifyPackage then collects problems from CheckHeader, CheckEntries and CheckIndex, and asks
 * LocateByIndex to find an earlier damaged length field when the walk or the index fails.
 */
#include "tools/bookpack/package_reader.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "common/ascii_case.h"
#include "launcher/package_codec.h"
#include "launcher/package_format.h"
#include "tools/bookpack/bookpack_error.h"
#include "tools/bookpack/digest.h"
#include "tools/bookpack/entry_name.h"

namespace tessaro::bookpack {
namespace pkg = launcher::package;

namespace {

// Entry data is hashed in pieces of at most 1 MiB.
constexpr std::size_t kChunkSize = 1 << 20;

// A stored name as a message shows it: quoted, with bytes that aren't printable ASCII escaped.
std::string Quoted(const std::string& name) { return "\"" + Printable(name) + "\""; }

std::string EntryWhere(const PackageEntry& entry) {
  return "entry " + Quoted(entry.name) + " at offset " + std::to_string(entry.offset);
}

// The package file and the layout's reader over it; a read that fails names the file.
class PackageFile {
 public:
  // The file is opened for reading only, must already exist, and others may keep it open for
  // reading or writing.
  PackageFile(platform::Files& files, std::string path) : path_(std::move(path)) {
    file_ = files.Open(path_, platform::FileAccess::Read, platform::FileShare::ReadWrite,
                       platform::FileDisposition::OpenExisting);
    if (!file_) throw BookpackError(path_ + ": can't open for reading");
    reader_ = std::make_unique<pkg::PackageReader>(*file_);
  }

  pkg::PackageReader& Reader() { return *reader_; }
  std::uint64_t Size() const {
    // A negative size from the reader is reported as 0.
    return static_cast<std::uint64_t>(std::max<std::int64_t>(reader_->Size(), 0));
  }

  [[noreturn]] void Fail(const std::string& problem) const { throw BookpackError(path_ + ": " + problem); }

  // Runs a read of the layout; a seek or read that fails becomes an error naming the offset.
  template <typename Read>
  auto Guarded(Read read) -> decltype(read()) {
    try {
      return read();
    } catch (const pkg::ReadError& error) {
      Fail(error.what());
    }
  }

  void ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
    Guarded([&] { reader_->ReadAt(static_cast<std::int64_t>(offset), buffer, size); });
  }

  std::uint32_t ReadU32At(std::uint64_t offset) {
    return Guarded([&] { return reader_->ReadU32At(static_cast<std::int64_t>(offset)); });
  }

 private:
  std::string path_;
  std::unique_ptr<platform::File> file_;
  std::unique_ptr<pkg::PackageReader> reader_;
};

void ReadHeader(PackageFile& file, Package& package) {
  std::optional<std::int64_t> end;
  try {
    // An empty result and a read error in the tail both end in the same "no trailer" message.
    end = file.Reader().FindTrailerEnd();
  } catch (const pkg::ReadError&) {
    // A tail that can't be read holds no trailer that could be found.
  }
  if (!end) file.Fail("no package trailer within the last " + std::to_string(pkg::kTailWindow) + " bytes");
  package.trailerEnd = static_cast<std::uint64_t>(*end);
  package.certificates = file.Guarded([&] { return file.Reader().FindCertificateTable(); });
  pkg::HeaderBytes header{};
  const pkg::HeaderRead read = file.Guarded([&] { return file.Reader().ReadHeader(*end, header); });
  if (read.status == pkg::HeaderStatus::NoRoom)
    file.Fail("the trailer at offset " + std::to_string(package.trailerEnd - pkg::kTrailerSize) +
              " leaves no room for the header in front of it");
  // The size field's offset is computed only to name it in the WrongSize message.
  const auto sizeField = static_cast<std::uint64_t>(pkg::SizeFieldOffset(*end));
  if (read.status == pkg::HeaderStatus::WrongSize)
    file.Fail("header size field at offset " + std::to_string(sizeField) + " is " +
              std::to_string(read.sizeField) + ", not " + std::to_string(pkg::kHeaderSize));
  package.headerOffset = static_cast<std::uint64_t>(pkg::HeaderOffset(*end));

  // Every header field is copied as stored. Their values are judged later by CheckHeader, not
  // here.
  const pkg::Header fields = pkg::DecodeHeader(header);
  package.headerMark = fields.mark;
  package.bookId = fields.bookId;
  package.fileCount = fields.fileCount;
  package.tableOffset = fields.tableOffset;
  package.tableEndOffset = fields.tableEndOffset;
  package.keepFilesByte = fields.keepFilesByte;
  package.mainFile = fields.mainFileName;
  package.reservedIsZero = pkg::ReservedBytesAreZero(header);
}

// Walks the table front to back as the launcher does; entries must end before the header.
void ReadTable(PackageFile& file, Package& package, bool digestEntries) {
  const std::uint64_t limit = package.headerOffset;
  // The table's 4-byte count must end at or before the header. Widening to 64 bits keeps a
  // tableOffset near 2^32 from wrapping around.
  if (std::uint64_t{package.tableOffset} + 4 > limit)
    file.Fail("table offset " + std::to_string(package.tableOffset) + " lies past the header at offset " +
              std::to_string(limit));
  const std::uint32_t count = file.Guarded([&] { return file.Reader().ReadTableCount(package.tableOffset); });
  if (count != package.fileCount)
    file.Fail("the table at offset " + std::to_string(package.tableOffset) + " counts " +
              std::to_string(count) + " entries, the header " + std::to_string(package.fileCount));

  std::vector<std::uint8_t> chunk;
  if (digestEntries) chunk.resize(kChunkSize);
  // One hasher serves all entries. Finish starts it over, so each digest covers a single entry.
  Sha256 digest;
  pkg::PackageReader& reader = file.Reader();
  package.entries.reserve(std::min<std::uint32_t>(count, 1u << 16));
  for (std::uint32_t i = 0; i < count; ++i) {
    pkg::EntryFrame frame;
    const pkg::FrameStatus status = file.Guarded(
        [&] { return reader.ReadEntryFrame(static_cast<std::int64_t>(limit), SIZE_MAX, frame); });
    PackageEntry entry;
    entry.offset = static_cast<std::uint64_t>(frame.offset);
    entry.name = std::move(frame.name);
    const std::string where = "entry " + std::to_string(i + 1) + " of " + std::to_string(count) +
                              " at offset " + std::to_string(entry.offset);
    const std::uint32_t dataLength = frame.dataLength;
    // Each failing status calls Fail, which never returns, so no case falls through.
    switch (status) {
      case pkg::FrameStatus::PastLimit:
        file.Fail(where + " runs into the header");
      case pkg::FrameStatus::NamePastLimit:
        file.Fail(where + ": name of " + std::to_string(frame.nameLength) + " bytes runs into the header");
      case pkg::FrameStatus::NoData:
        file.Fail(EntryWhere(entry) + ": data length " + std::to_string(dataLength) +
                  (dataLength == 0 ? " (the launcher refuses entries of 0 bytes)"
                                   : " (2 GiB or more; read as negative)"));
      case pkg::FrameStatus::DataPastLimit:
        file.Fail(EntryWhere(entry) + ": " + std::to_string(dataLength) + " data bytes run into the header");
      case pkg::FrameStatus::Read:
        break;
    }
    entry.size = dataLength;
    if (digestEntries) {
      // The digest covers, in this order, the name length (4 bytes LE), the name, the data length
      // (4 bytes LE) and the data. The index texts are compared against this.
      digest.UpdateU32(frame.nameLength);
      digest.Update(entry.name);
      digest.UpdateU32(dataLength);
      std::uint64_t left = dataLength;
      // ReadExact continues right after the frame. A 2.5 MiB entry is read as 1 MiB, 1 MiB and 0.5
      // MiB.
      while (left > 0) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
        try {
          reader.ReadExact(chunk.data(), n);
        } catch (const pkg::ReadError&) {
          file.Fail(EntryWhere(entry) + ": read failed");
        }
        digest.Update(chunk.data(), n);
        left -= n;
      }
      entry.digest = HexPrefix128(digest.Finish());
    } else {
      // Without hashing, the data is skipped by seeking to its end, so the next frame is read from
      // the right place.
      file.Guarded([&] { reader.SeekTo(frame.DataEnd()); });
    }
    package.entries.push_back(std::move(entry));
  }
  package.tableEnd = static_cast<std::uint64_t>(reader.Position());
}

void CheckHeader(const Package& package, std::vector<std::string>& problems) {
  if (package.headerMark != pkg::kHeaderMark)
    problems.push_back("header mark is " + std::to_string(package.headerMark) + ", not " +
                       std::to_string(pkg::kHeaderMark));
  if (!IsHex32(package.bookId))
    problems.push_back("book id " + Quoted(package.bookId) + " is not 32 lowercase hexadecimal digits");
  if (package.keepFilesByte > 1)
    problems.push_back("keep-files byte is " + std::to_string(package.keepFilesByte) + ", not 0 or 1");
  if (!package.reservedIsZero)
    problems.push_back("reserved header bytes (header offsets " + std::to_string(pkg::kReservedOffset) +
                       " to " + std::to_string(pkg::kHeaderSize - 1) + ") are not zero");
  // The header's recorded end must equal the position where the walk actually stopped.
  if (package.tableEndOffset != package.tableEnd)
    problems.push_back("header's table end offset " + std::to_string(package.tableEndOffset) +
                       " differs from the table's actual end " + std::to_string(package.tableEnd));
}

void CheckEntries(const Package& package, std::vector<std::string>& problems) {
  std::map<std::string, const PackageEntry*> seen;
  bool mainFound = false;
  for (const PackageEntry& entry : package.entries) {
    if (auto problem = EntryNameProblem(entry.name)) problems.push_back(EntryWhere(entry) + ": " + *problem);
    // Names are compared in ASCII lower case. The first entry with a given name is kept, and each
    // later one is reported against it.
    auto [at, added] = seen.emplace(AsciiLowerCase(entry.name), &entry);
    if (!added)
      problems.push_back(EntryWhere(entry) + ": same name as the entry at offset " +
                         std::to_string(at->second->offset) +
                         " (letter case ignored); it would overwrite that file");
    // The main file must match an entry exactly, including letter case.
    if (entry.name == package.mainFile) mainFound = true;
  }
  if (!mainFound)
    problems.push_back("main file " + Quoted(package.mainFile) + " is not an entry of the package");
}

// When the table walk fails, a damaged length field usually lies in an earlier entry than the one
// where the walk noticed. The index records where every entry begins, so the first entry whose
// lengths don't lead to the next recorded start is the damaged one.
std::optional<std::string> LocateByIndex(PackageFile& file, const Package& package) {
  const std::uint64_t count = package.fileCount;
  const std::uint64_t tableStart = std::uint64_t{package.tableOffset} + 4;
  // Gives up when there are no entries, or when count records cannot fit between the table count
  // and the header. The product cannot overflow 64 bits for a 32-bit count.
  if (count == 0 || package.headerOffset < tableStart ||
      count * pkg::kIndexRecordSize > package.headerOffset - tableStart)
    return std::nullopt;
  // The index is taken to be the last count records directly in front of the header.
  const std::uint64_t indexStart = package.headerOffset - count * pkg::kIndexRecordSize;
  std::uint64_t expected = tableStart;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t recordAt = indexStart + i * pkg::kIndexRecordSize;
    // Each record holds its text first and then a 4-byte entry offset. The first offset must equal
    // tableStart, and each later one must equal the previous record's next.
    const std::uint64_t offset = file.ReadU32At(recordAt + pkg::kIndexTextSize);
    if (offset != expected) return std::nullopt;  // the index itself is off; it can't tell
    const std::uint64_t next =
        i + 1 < count ? file.ReadU32At(recordAt + pkg::kIndexRecordSize + pkg::kIndexTextSize) : indexStart;
    // next must leave room for the two 4-byte length fields and must not pass the index.
    if (next < offset + 8 || next > indexStart) return std::nullopt;
    const std::uint32_t nameLength = file.ReadU32At(offset);
    // Example: offset 100 and next 150 leave room for a 42-byte name, so a name length of 60 is
    // reported here.
    if (nameLength > next - offset - 8)
      return "entry at offset " + std::to_string(offset) + ": name length " + std::to_string(nameLength) +
             " runs past the next entry, which the index puts at offset " + std::to_string(next);
    std::string name(nameLength, '\0');
    file.ReadAt(offset + 4, name.data(), nameLength);
    const std::uint32_t dataLength = file.ReadU32At(offset + 4 + nameLength);
    // Example: offset 100, name length 6 and data length 36 give end 150, which must equal next.
    const std::uint64_t end = offset + 8 + nameLength + std::uint64_t{dataLength};
    if (end != next)
      return "entry " + Quoted(name) + " at offset " + std::to_string(offset) + ": name length " +
             std::to_string(nameLength) + " and data length " + std::to_string(dataLength) +
             " end it at offset " + std::to_string(end) + ", but the index puts the next entry at offset " +
             std::to_string(next);
    expected = next;
  }
  return std::nullopt;
}

// False when the index doesn't fill the space between the table and the header.
bool CheckIndex(PackageFile& file, const Package& package, std::vector<std::string>& problems) {
  const std::uint64_t count = package.entries.size();
  // After a full walk, entries.size() equals the header's fileCount.
  const std::uint64_t expectedEnd = package.tableEnd + count * pkg::kIndexRecordSize;
  if (expectedEnd != package.headerOffset) {
    problems.push_back("entry index: " + std::to_string(count) + " records need " +
                       std::to_string(count * pkg::kIndexRecordSize) + " bytes between the table's end " +
                       std::to_string(package.tableEnd) + " and the header at offset " +
                       std::to_string(package.headerOffset));
    return false;
  }
  std::vector<std::uint8_t> index(count * pkg::kIndexRecordSize);
  // With no entries the index is empty, and nothing is read.
  if (!index.empty()) file.ReadAt(package.tableEnd, index.data(), index.size());
  for (std::size_t i = 0; i < count; ++i) {
    const PackageEntry& entry = package.entries[i];
    const auto [text, offset] = pkg::DecodeIndexRecord(&index[i * pkg::kIndexRecordSize]);
    const std::string recordWhere = "index record " + std::to_string(i + 1) + " at offset " +
                                    std::to_string(package.tableEnd + i * pkg::kIndexRecordSize);
    if (offset != entry.offset)
      problems.push_back(EntryWhere(entry) + ": " + recordWhere + " points to offset " +
                         std::to_string(offset));
    // entry.digest is filled only when ReadTable hashed the data, which VerifyPackage does.
    if (text != entry.digest)
      problems.push_back(EntryWhere(entry) + ": digest " + entry.digest + " differs from " + Quoted(text) +
                         " in " + recordWhere + " (damaged data or name)");
  }
  return true;
}

}  // namespace

// Only kKeepFilesYes means keep. Any other byte, including invalid ones, reads as no.
bool Package::KeepFiles() const { return keepFilesByte == pkg::kKeepFilesYes; }

// Only the header is read. The entries stay empty and tableEnd stays unset.
Package ReadPackageHeader(platform::Files& files, const std::string& path) {
  PackageFile file(files, path);
  Package package;
  package.fileSize = file.Size();
  ReadHeader(file, package);
  return package;
}

Package ReadPackage(platform::Files& files, const std::string& path, bool digestEntries) {
  PackageFile file(files, path);
  Package package;
  package.fileSize = file.Size();
  ReadHeader(file, package);
  ReadTable(file, package, digestEntries);
  return package;
}

// Returns an empty list for a good package, otherwise one line per problem, each starting with the
// path.
std::vector<std::string> VerifyPackage(platform::Files& files, const std::string& path) {
  std::vector<std::string> problems;
  Package package;
  try {
    PackageFile file(files, path);
    package.fileSize = file.Size();
    ReadHeader(file, package);
    try {
      ReadTable(file, package, true);
    } catch (const BookpackError& error) {
      problems.push_back(error.what());
      // The walk's error already names the path, so only the LocateByIndex message gets it added
      // here. The early return skips the final prefixing loop.
      if (auto where = LocateByIndex(file, package)) problems.push_back(path + ": " + *where);
      return problems;
    }
    CheckHeader(package, problems);
    CheckEntries(package, problems);
    // When the index does not fill the space before the header, LocateByIndex may still point to
    // the entry whose lengths are damaged.
    if (!CheckIndex(file, package, problems)) {
      if (auto where = LocateByIndex(file, package)) problems.push_back(*where);
    }
  } catch (const BookpackError& error) {
    // The thrown error already names the path, goes first in the list, and is returned without
    // further prefixing.
    problems.insert(problems.begin(), error.what());
    return problems;
  }
  for (std::string& problem : problems) problem = path + ": " + problem;
  return problems;
}

}  // namespace tessaro::bookpack
