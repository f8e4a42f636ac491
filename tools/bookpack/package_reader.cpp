#include "tools/bookpack/package_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>

#include "common/ascii_case.h"
#include "launcher/package_format.h"
#include "tools/bookpack/bookpack_error.h"
#include "tools/bookpack/digest.h"
#include "tools/bookpack/entry_name.h"

namespace tessaro::bookpack {
namespace pkg = launcher::package;

namespace {

constexpr std::size_t kChunkSize = 1 << 20;

std::uint32_t GetU32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// A stored name as a message shows it: quoted, with bytes that aren't printable ASCII escaped.
std::string Quoted(const std::string& name) { return "\"" + Printable(name) + "\""; }

std::string EntryWhere(const PackageEntry& entry) {
  return "entry " + Quoted(entry.name) + " at offset " + std::to_string(entry.offset);
}

std::string TextField(const std::uint8_t* at, std::size_t width) {
  const auto* chars = reinterpret_cast<const char*>(at);
  return std::string(chars, strnlen(chars, width));
}

class PackageFile {
 public:
  PackageFile(platform::Files& files, std::string path) : path_(std::move(path)) {
    file_ = files.Open(path_, platform::FileAccess::Read, platform::FileShare::ReadWrite,
                       platform::FileDisposition::OpenExisting);
    if (!file_) throw BookpackError(path_ + ": can't open for reading");
  }

  platform::File& File() { return *file_; }
  const std::string& Path() const { return path_; }

  [[noreturn]] void Fail(const std::string& problem) const { throw BookpackError(path_ + ": " + problem); }

  void ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
    if (file_->Seek(static_cast<std::int64_t>(offset), platform::SeekOrigin::Begin) < 0 ||
        file_->Read(buffer, size) != size)
      Fail("read failed at offset " + std::to_string(offset));
  }

  std::uint32_t ReadU32At(std::uint64_t offset) {
    std::uint8_t bytes[4];
    ReadAt(offset, bytes, sizeof bytes);
    return GetU32(bytes);
  }

 private:
  std::string path_;
  std::unique_ptr<platform::File> file_;
};

void ReadHeader(PackageFile& file, Package& package) {
  const auto end = FindTrailerEnd(file.File());
  if (!end) file.Fail("no package trailer within the last " + std::to_string(pkg::kTailWindow) + " bytes");
  package.trailerEnd = *end;
  if (package.trailerEnd < pkg::kPackageFooterSize)
    file.Fail("the trailer at offset " + std::to_string(package.trailerEnd - pkg::kTrailerSize) +
              " leaves no room for the header in front of it");
  const std::uint64_t sizeField = package.trailerEnd - pkg::kTrailerSize - pkg::kHeaderSizeFieldSize;
  const std::uint32_t headerSize = file.ReadU32At(sizeField);
  if (headerSize != pkg::kHeaderSize)
    file.Fail("header size field at offset " + std::to_string(sizeField) + " is " + std::to_string(headerSize) +
              ", not " + std::to_string(pkg::kHeaderSize));
  package.headerOffset = sizeField - pkg::kHeaderSize;

  std::array<std::uint8_t, pkg::kHeaderSize> header{};
  file.ReadAt(package.headerOffset, header.data(), header.size());
  package.headerMark = GetU32(&header[pkg::kHeaderMarkOffset]);
  package.bookId = TextField(&header[pkg::kBookIdOffset], pkg::kBookIdSize);
  package.fileCount = GetU32(&header[pkg::kFileCountOffset]);
  package.tableOffset = GetU32(&header[pkg::kTableOffsetOffset]);
  package.tableEndOffset = GetU32(&header[pkg::kTableEndOffsetOffset]);
  package.keepFilesByte = header[pkg::kKeepFilesOffset];
  package.mainFile = TextField(&header[pkg::kMainFileNameOffset], pkg::kMainFileNameSize);
  package.reservedIsZero =
      std::all_of(header.begin() + pkg::kReservedOffset, header.end(), [](std::uint8_t b) { return b == 0; });
}

// Walks the table front to back as the launcher does; entries must end before the header.
void ReadTable(PackageFile& file, Package& package, bool digestEntries) {
  const std::uint64_t limit = package.headerOffset;
  if (std::uint64_t{package.tableOffset} + 4 > limit)
    file.Fail("table offset " + std::to_string(package.tableOffset) + " lies past the header at offset " +
              std::to_string(limit));
  const std::uint32_t count = file.ReadU32At(package.tableOffset);
  if (count != package.fileCount)
    file.Fail("the table at offset " + std::to_string(package.tableOffset) + " counts " + std::to_string(count) +
              " entries, the header " + std::to_string(package.fileCount));

  std::vector<std::uint8_t> chunk;
  if (digestEntries) chunk.resize(kChunkSize);
  Sha256 digest;
  std::uint64_t position = std::uint64_t{package.tableOffset} + 4;
  package.entries.reserve(std::min<std::uint32_t>(count, 1u << 16));
  for (std::uint32_t i = 0; i < count; ++i) {
    PackageEntry entry;
    entry.offset = position;
    const std::string where = "entry " + std::to_string(i + 1) + " of " + std::to_string(count) + " at offset " +
                              std::to_string(position);
    if (position + 8 > limit) file.Fail(where + " runs into the header");
    const std::uint32_t nameLength = file.ReadU32At(position);
    if (nameLength > limit - position - 8)
      file.Fail(where + ": name of " + std::to_string(nameLength) + " bytes runs into the header");
    entry.name.resize(nameLength);
    file.ReadAt(position + 4, entry.name.data(), nameLength);
    position += 4 + nameLength;
    const std::uint32_t dataLength = file.ReadU32At(position);
    position += 4;
    if (static_cast<std::int32_t>(dataLength) < 1)
      file.Fail(EntryWhere(entry) + ": data length " + std::to_string(dataLength) +
                (dataLength == 0 ? " (the launcher refuses entries of 0 bytes)" : " (2 GiB or more; read as negative)"));
    if (dataLength > limit - position)
      file.Fail(EntryWhere(entry) + ": " + std::to_string(dataLength) + " data bytes run into the header");
    entry.size = dataLength;
    if (digestEntries) {
      digest.UpdateU32(nameLength);
      digest.Update(entry.name);
      digest.UpdateU32(dataLength);
      std::uint64_t left = dataLength;
      while (left > 0) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
        if (file.File().Read(chunk.data(), n) != n) file.Fail(EntryWhere(entry) + ": read failed");
        digest.Update(chunk.data(), n);
        left -= n;
      }
      entry.digest = HexPrefix128(digest.Finish());
    }
    position += dataLength;
    package.entries.push_back(std::move(entry));
  }
  package.tableEnd = position;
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
    problems.push_back("reserved header bytes (header offsets " + std::to_string(pkg::kReservedOffset) + " to " +
                       std::to_string(pkg::kHeaderSize - 1) + ") are not zero");
  if (package.tableEndOffset != package.tableEnd)
    problems.push_back("header's table end offset " + std::to_string(package.tableEndOffset) +
                       " differs from the table's actual end " + std::to_string(package.tableEnd));
}

void CheckEntries(const Package& package, std::vector<std::string>& problems) {
  std::map<std::string, const PackageEntry*> seen;
  bool mainFound = false;
  for (const PackageEntry& entry : package.entries) {
    if (auto problem = EntryNameProblem(entry.name)) problems.push_back(EntryWhere(entry) + ": " + *problem);
    auto [at, added] = seen.emplace(AsciiLowerCase(entry.name), &entry);
    if (!added)
      problems.push_back(EntryWhere(entry) + ": same name as the entry at offset " + std::to_string(at->second->offset) +
                         " (letter case ignored); it would overwrite that file");
    if (entry.name == package.mainFile) mainFound = true;
  }
  if (!mainFound) problems.push_back("main file " + Quoted(package.mainFile) + " is not an entry of the package");
}

// When the table walk fails, a damaged length field usually lies in an earlier entry than the one
// where the walk noticed. The index records where every entry begins, so the first entry whose
// lengths don't lead to the next recorded start is the damaged one.
std::optional<std::string> LocateByIndex(PackageFile& file, const Package& package) {
  const std::uint64_t count = package.fileCount;
  const std::uint64_t tableStart = std::uint64_t{package.tableOffset} + 4;
  if (count == 0 || package.headerOffset < tableStart || count * pkg::kIndexRecordSize > package.headerOffset - tableStart)
    return std::nullopt;
  const std::uint64_t indexStart = package.headerOffset - count * pkg::kIndexRecordSize;
  std::uint64_t expected = tableStart;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t recordAt = indexStart + i * pkg::kIndexRecordSize;
    const std::uint64_t offset = file.ReadU32At(recordAt + pkg::kIndexTextSize);
    if (offset != expected) return std::nullopt;  // the index itself is off; it can't tell
    const std::uint64_t next =
        i + 1 < count ? file.ReadU32At(recordAt + pkg::kIndexRecordSize + pkg::kIndexTextSize) : indexStart;
    if (next < offset + 8 || next > indexStart) return std::nullopt;
    const std::uint32_t nameLength = file.ReadU32At(offset);
    if (nameLength > next - offset - 8)
      return "entry at offset " + std::to_string(offset) + ": name length " + std::to_string(nameLength) +
             " runs past the next entry, which the index puts at offset " + std::to_string(next);
    std::string name(nameLength, '\0');
    file.ReadAt(offset + 4, name.data(), nameLength);
    const std::uint32_t dataLength = file.ReadU32At(offset + 4 + nameLength);
    const std::uint64_t end = offset + 8 + nameLength + std::uint64_t{dataLength};
    if (end != next)
      return "entry " + Quoted(name) + " at offset " + std::to_string(offset) + ": name length " +
             std::to_string(nameLength) + " and data length " + std::to_string(dataLength) + " end it at offset " +
             std::to_string(end) + ", but the index puts the next entry at offset " + std::to_string(next);
    expected = next;
  }
  return std::nullopt;
}

// False when the index doesn't fill the space between the table and the header.
bool CheckIndex(PackageFile& file, const Package& package, std::vector<std::string>& problems) {
  const std::uint64_t count = package.entries.size();
  const std::uint64_t expectedEnd = package.tableEnd + count * pkg::kIndexRecordSize;
  if (expectedEnd != package.headerOffset) {
    problems.push_back("entry index: " + std::to_string(count) + " records need " +
                       std::to_string(count * pkg::kIndexRecordSize) + " bytes between the table's end " +
                       std::to_string(package.tableEnd) + " and the header at offset " +
                       std::to_string(package.headerOffset));
    return false;
  }
  std::vector<std::uint8_t> index(count * pkg::kIndexRecordSize);
  if (!index.empty()) file.ReadAt(package.tableEnd, index.data(), index.size());
  for (std::size_t i = 0; i < count; ++i) {
    const PackageEntry& entry = package.entries[i];
    const std::uint8_t* record = &index[i * pkg::kIndexRecordSize];
    const std::string text(reinterpret_cast<const char*>(record), pkg::kIndexTextSize);
    const std::uint32_t offset = GetU32(record + pkg::kIndexTextSize);
    const std::string recordWhere = "index record " + std::to_string(i + 1) + " at offset " +
                                    std::to_string(package.tableEnd + i * pkg::kIndexRecordSize);
    if (offset != entry.offset)
      problems.push_back(EntryWhere(entry) + ": " + recordWhere + " points to offset " + std::to_string(offset));
    if (text != entry.digest)
      problems.push_back(EntryWhere(entry) + ": digest " + entry.digest + " differs from " + Quoted(text) + " in " +
                         recordWhere + " (damaged data or name)");
  }
  return true;
}

}  // namespace

bool Package::KeepFiles() const { return keepFilesByte == pkg::kKeepFilesYes; }

std::optional<std::uint64_t> FindTrailerEnd(platform::File& file) {
  const std::int64_t size = file.Size();
  if (size < static_cast<std::int64_t>(pkg::kTrailerSize)) return std::nullopt;
  // The highest end wins, so scanning the tail once from its end backwards finds the same trailer
  // as trying each end position with its own read.
  const auto fileSize = static_cast<std::uint64_t>(size);
  const std::uint64_t tailSize = std::min<std::uint64_t>(fileSize, pkg::kTailWindow + pkg::kTrailerSize - 1);
  std::vector<std::uint8_t> tail(tailSize);
  if (file.Seek(static_cast<std::int64_t>(fileSize - tailSize), platform::SeekOrigin::Begin) < 0 ||
      file.Read(tail.data(), tail.size()) != tail.size())
    return std::nullopt;
  std::array<std::uint8_t, pkg::kTrailerSize> trailer{};
  for (std::size_t w = 0; w < pkg::kTrailerWordCount; ++w) {
    trailer[w * 4] = static_cast<std::uint8_t>(pkg::kTrailerWord);
    trailer[w * 4 + 1] = static_cast<std::uint8_t>(pkg::kTrailerWord >> 8);
    trailer[w * 4 + 2] = static_cast<std::uint8_t>(pkg::kTrailerWord >> 16);
    trailer[w * 4 + 3] = static_cast<std::uint8_t>(pkg::kTrailerWord >> 24);
  }
  for (std::uint64_t end = tailSize; end >= pkg::kTrailerSize; --end) {
    if (fileSize - tailSize + end + pkg::kTailWindow <= fileSize) break;  // more than 7999 bytes of tail
    if (std::memcmp(&tail[end - pkg::kTrailerSize], trailer.data(), trailer.size()) == 0)
      return fileSize - tailSize + end;
  }
  return std::nullopt;
}

Package ReadPackageHeader(platform::Files& files, const std::string& path) {
  PackageFile file(files, path);
  Package package;
  package.fileSize = static_cast<std::uint64_t>(std::max<std::int64_t>(file.File().Size(), 0));
  ReadHeader(file, package);
  return package;
}

Package ReadPackage(platform::Files& files, const std::string& path, bool digestEntries) {
  PackageFile file(files, path);
  Package package;
  package.fileSize = static_cast<std::uint64_t>(std::max<std::int64_t>(file.File().Size(), 0));
  ReadHeader(file, package);
  ReadTable(file, package, digestEntries);
  return package;
}

std::vector<std::string> VerifyPackage(platform::Files& files, const std::string& path) {
  std::vector<std::string> problems;
  Package package;
  try {
    PackageFile file(files, path);
    package.fileSize = static_cast<std::uint64_t>(std::max<std::int64_t>(file.File().Size(), 0));
    ReadHeader(file, package);
    try {
      ReadTable(file, package, true);
    } catch (const BookpackError& error) {
      problems.push_back(error.what());
      if (auto where = LocateByIndex(file, package)) problems.push_back(path + ": " + *where);
      return problems;
    }
    CheckHeader(package, problems);
    CheckEntries(package, problems);
    if (!CheckIndex(file, package, problems)) {
      if (auto where = LocateByIndex(file, package)) problems.push_back(*where);
    }
  } catch (const BookpackError& error) {
    problems.insert(problems.begin(), error.what());
    return problems;
  }
  for (std::string& problem : problems) problem = path + ": " + problem;
  return problems;
}

}  // namespace tessaro::bookpack
