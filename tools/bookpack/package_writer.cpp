/*
 * Builds a book package in one front-to-back pass: the optional stub's bytes, a u32 entry count,
 * each entry as its length-field frame followed by its data, the index records, and last the
 * encoded header wrapped in the footer. CreatePackage checks the options, the main file and every
 * size before it opens any output. It then writes through OutputStream into a ".part" file, which
 * PartialOutput deletes unless the final rename succeeds. Two SHA-256 states run beside the copy:
 * tableDigest covers the whole table and yields the default book id, and entryDigest, finished
 * after each entry, supplies that entry's index record.
 */
#include "tools/bookpack/package_writer.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "launcher/package_codec.h"
#include "launcher/package_format.h"
#include "tools/bookpack/book_folder.h"
#include "tools/bookpack/bookpack_error.h"
#include "tools/bookpack/digest.h"
#include "tools/bookpack/entry_name.h"

namespace tessaro::bookpack {
namespace fs = std::filesystem;
namespace pkg = launcher::package;

namespace {

// 1 MiB (1048576 bytes): the most the output buffer holds before it is written, and the size of
// each read from a stub or source file.
constexpr std::size_t kChunkSize = 1 << 20;
// 4294967295, the largest value the header's u32 offsets and count can store.
constexpr std::uint64_t kMaxOffset = std::numeric_limits<std::uint32_t>::max();

// Collects small writes into large ones; the output is written front to back exactly once.
class OutputStream {
 public:
  OutputStream(platform::File& file, std::string shown) : file_(file), shown_(std::move(shown)) {
    buffer_.reserve(kChunkSize);
  }

  // A flush comes first whenever the new bytes would overflow the buffer, so the buffer never
  // exceeds kChunkSize and bytes keep their order. For example, with 1000000 bytes buffered,
  // appending 100000 makes 1100000 > 1048576, so the buffer is flushed and the new bytes are
  // buffered alone. Blocks of kChunkSize or more skip the buffer. position_ counts every appended
  // byte, buffered or not, so Position() is the file offset of the next byte.
  void Append(const void* data, std::size_t size) {
    if (buffer_.size() + size > kChunkSize) Flush();
    if (size >= kChunkSize) {
      WriteThrough(data, size);
    } else {
      const auto* bytes = static_cast<const std::uint8_t*>(data);
      buffer_.insert(buffer_.end(), bytes, bytes + size);
    }
    position_ += size;
  }

  void Append(const std::string& bytes) { Append(bytes.data(), bytes.size()); }

  // Must be called before the file is closed: nothing else writes out bytes still left in buffer_.
  void Flush() {
    if (!buffer_.empty()) WriteThrough(buffer_.data(), buffer_.size());
    buffer_.clear();
  }

  std::uint64_t Position() const { return position_; }

 private:
  // Any short write throws. shown_ is the requested output name, not the ".part" path, so the
  // message names the book the user asked for.
  void WriteThrough(const void* data, std::size_t size) {
    if (file_.Write(data, size) != size) throw BookpackError(shown_ + ": write failed (disk full?)");
  }

  platform::File& file_;
  std::string shown_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t position_ = 0;
};

// Removes the temporary output unless the build got to the end.
class PartialOutput {
 public:
  explicit PartialOutput(std::string path) : path_(std::move(path)) {}
  // Uses the error_code overload, so the destructor never throws, even while an exception unwinds;
  // failing to remove the file is ignored.
  ~PartialOutput() {
    if (!committed_) {
      std::error_code ec;
      fs::remove(path_, ec);
    }
  }
  PartialOutput(const PartialOutput&) = delete;
  PartialOutput& operator=(const PartialOutput&) = delete;
  const std::string& Path() const { return path_; }
  void Commit() { committed_ = true; }

 private:
  std::string path_;
  bool committed_ = false;
};

// lower_bound needs sources to be ordered by name under <. The equality test after it is needed
// because lower_bound may land on the next larger name.
std::string CheckedMainFile(const CreateOptions& options, const std::vector<SourceFile>& sources) {
  const std::string name = ToEntryName(options.mainFile);
  const std::string shown = options.mainFile + " (main file)";
  if (name.empty()) throw BookpackError(options.sourceFolder + ": --main names no file");
  if (name.size() > pkg::kMainFileNameSize)
    throw BookpackError(shown + ": name of " + std::to_string(name.size()) +
                        " characters; the header holds at most " + std::to_string(pkg::kMainFileNameSize));
  auto found =
      std::lower_bound(sources.begin(), sources.end(), name,
                       [](const SourceFile& file, const std::string& key) { return file.name < key; });
  if (found == sources.end() || found->name != name)
    throw BookpackError(shown + ": no such file in " + options.sourceFolder);
  return name;
}

// Checks every size before anything is written, so a bad book never leaves a partial output.
void CheckSizes(const std::vector<SourceFile>& sources, std::uint64_t tableOffset,
                const std::string& output) {
  if (sources.size() > kMaxOffset)
    throw BookpackError(output + ": " + std::to_string(sources.size()) + " files; a package holds at most " +
                        std::to_string(kMaxOffset));
  // end starts after the 4-byte count field, and each entry adds its two 4-byte length fields, its
  // name and its data. For example, with no stub and one entry "a.txt" of 10 bytes, end is
  // 0+4+8+5+10 = 27. This is where the table ends, the later tableEndOffset; the index records
  // after it are not counted.
  std::uint64_t end = tableOffset + 4;
  for (const SourceFile& file : sources) {
    if (file.size == 0)
      throw BookpackError(
          file.path + ": empty file; the launcher refuses entries of 0 bytes, so the book would not open");
    if (file.size > kMaxEntrySize)
      throw BookpackError(file.path + ": " + std::to_string(file.size) +
                          " bytes; an entry holds at most 2 GiB - 1 (2147483647 bytes)");
    end += 8 + file.name.size() + file.size;
  }
  if (end > kMaxOffset)
    throw BookpackError(output + ": the file table would end at byte " + std::to_string(end) +
                        ", past the 4 GiB that the header's offsets can address");
}

// Both paths are made absolute and weakly canonical, so ".." and existing links resolve first. The
// output counts as inside when every component of the folder prefixes it. For example, folder
// /b/book and output /b/book/x gives true, while /b/book2/x differs at "book2" and gives false.
// Errors are only collected in ec and ignored.
bool IsInside(const std::string& path, const std::string& folder) {
  std::error_code ec;
  const fs::path file = fs::weakly_canonical(fs::absolute(path, ec), ec);
  const fs::path root = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  return rootEnd == root.end();
}

std::unique_ptr<platform::File> OpenForReading(platform::Files& files, const std::string& path) {
  auto file = files.Open(path, platform::FileAccess::Read, platform::FileShare::ReadWrite,
                         platform::FileDisposition::OpenExisting);
  if (!file) throw BookpackError(path + ": can't open for reading");
  return file;
}

// The position is checked after every chunk, so a stub that grew past 4 GiB since it was measured
// stops early. The final comparison with Size() catches a read that ended early. The stub is the
// first thing written, so the returned length is also the table offset.
std::uint32_t CopyStub(platform::Files& files, const std::string& stub, OutputStream& out) {
  auto in = OpenForReading(files, stub);
  std::vector<std::uint8_t> chunk(kChunkSize);
  while (std::size_t n = in->Read(chunk.data(), chunk.size())) {
    out.Append(chunk.data(), n);
    if (out.Position() > kMaxOffset)
      throw BookpackError(stub +
                          ": program of more than 4 GiB; the header's table offset can't address past it");
  }
  if (static_cast<std::int64_t>(out.Position()) != in->Size()) throw BookpackError(stub + ": read failed");
  return static_cast<std::uint32_t>(out.Position());
}

// Copies one entry's data; the file must still have the size it had when the folder was scanned.
void CopyData(platform::Files& files, const SourceFile& source, std::vector<std::uint8_t>& chunk,
              OutputStream& out, Sha256& entryDigest, Sha256& tableDigest) {
  // Reads exactly source.size bytes, at most one chunk at a time. Each chunk goes unchanged into
  // both digests and into the output.
  auto in = OpenForReading(files, source.path);
  std::uint64_t left = source.size;
  while (left > 0) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
    const std::size_t n = in->Read(chunk.data(), want);
    if (n == 0) throw BookpackError(source.path + ": file shrank while it was being packed");
    entryDigest.Update(chunk.data(), n);
    tableDigest.Update(chunk.data(), n);
    out.Append(chunk.data(), n);
    left -= n;
  }
  // One more byte after the expected size means the file grew, and the data-length field already
  // written would no longer match the data.
  std::uint8_t extra = 0;
  if (in->Read(&extra, 1) != 0) throw BookpackError(source.path + ": file grew while it was being packed");
}

}  // namespace

CreateResult CreatePackage(const CreateOptions& options, platform::Files& files) {
  if (options.bookId && !IsHex32(*options.bookId))
    throw BookpackError("--id " + *options.bookId + ": a book id is 32 lowercase hexadecimal digits");
  if (options.output.empty()) throw BookpackError("bookpack: no output file (-o OUT)");
  const std::vector<SourceFile> sources = CollectBookFiles(options.sourceFolder);
  CreateResult result;
  result.mainFile = CheckedMainFile(options, sources);
  // The check runs after the sources have been collected and before anything is created.
  if (IsInside(options.output, options.sourceFolder))
    throw BookpackError(options.output + ": the output lies inside the book folder " + options.sourceFolder);

  // The stub is measured before it is copied so that CheckSizes can use its size as the table
  // offset; CopyStub later reports the bytes it actually copied.
  std::uint64_t stubSize = 0;
  if (options.stubProgram) {
    std::error_code ec;
    stubSize = fs::file_size(*options.stubProgram, ec);
    if (ec) throw BookpackError(*options.stubProgram + ": " + ec.message());
    if (stubSize > kMaxOffset)
      throw BookpackError(*options.stubProgram +
                          ": program of more than 4 GiB; the header's table offset can't address past it");
  }
  CheckSizes(sources, stubSize, options.output);

  // Created before the file is opened, so a throw from here on removes the ".part" file. The inner
  // block destroys the file before the permission change and the rename.
  PartialOutput partial(options.output + ".part");
  {
    auto file = files.Open(partial.Path(), platform::FileAccess::Write, platform::FileShare::None,
                           platform::FileDisposition::CreateAlways);
    if (!file) throw BookpackError(partial.Path() + ": can't create the file");
    OutputStream out(*file, options.output);

    result.tableOffset = options.stubProgram ? CopyStub(files, *options.stubProgram, out) : 0;
    const auto count = static_cast<std::uint32_t>(sources.size());
    Sha256 tableDigest;
    Sha256 entryDigest;
    // The count is the table's first stored field, so it is also the first input to the table
    // digest.
    tableDigest.UpdateU32(count);
    out.Append(pkg::U32Bytes(count));

    std::vector<pkg::IndexRecord> index;
    index.reserve(sources.size());
    std::vector<std::uint8_t> chunk(kChunkSize);
    for (const SourceFile& source : sources) {
      // Taken before the frame is written, so the offset points at the entry's name-length field.
      // The u32 casts cannot truncate, because CheckSizes capped the table end at kMaxOffset.
      const auto offset = static_cast<std::uint32_t>(out.Position());
      const auto nameLength = static_cast<std::uint32_t>(source.name.size());
      const auto dataLength = static_cast<std::uint32_t>(source.size);
      // Both digests take the same frame fields, in the order in which they are stored.
      for (Sha256* digest : {&entryDigest, &tableDigest}) {
        digest->UpdateU32(nameLength);
        digest->Update(source.name);
        digest->UpdateU32(dataLength);
      }
      out.Append(pkg::EncodeEntryFrame(nameLength, source.name, dataLength));
      CopyData(files, source, chunk, out, entryDigest, tableDigest);
      index.push_back({HexPrefix128(entryDigest.Finish()), offset});
    }
    // The position after the last entry's data and before the index records; it is stored as the
    // header's tableEndOffset.
    const auto tableEnd = static_cast<std::uint32_t>(out.Position());
    for (const pkg::IndexRecord& record : index)
      out.Append(pkg::EncodeIndexRecord(record.text, record.offset));

    // Without --id, the same files in the same order give the same table bytes and therefore the
    // same id.
    result.bookId = options.bookId ? *options.bookId : HexPrefix128(tableDigest.Finish());
    pkg::Header header;
    header.bookId = result.bookId;
    header.fileCount = count;
    header.tableOffset = result.tableOffset;
    header.tableEndOffset = tableEnd;
    header.keepFilesByte = options.keepFiles ? pkg::kKeepFilesYes : 0;
    header.mainFileName = result.mainFile;
    // The header and footer go last, after the index.
    out.Append(pkg::EncodeFooter(pkg::EncodeHeader(header)));
    out.Flush();
    result.entryCount = count;
    result.fileSize = out.Position();
  }

  std::error_code ec;
  // The ".part" file is new, so it would not otherwise have the stub's permissions. The owner's
  // read, write and execute bits are added to them.
  if (options.stubProgram) {
    const fs::perms stubPerms = fs::status(*options.stubProgram, ec).permissions();
    fs::permissions(partial.Path(),
                    stubPerms | fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec, ec);
    if (ec) throw BookpackError(options.output + ": can't make the book executable (" + ec.message() + ")");
  }
  fs::rename(partial.Path(), options.output, ec);
  if (ec) throw BookpackError(options.output + ": can't write the file (" + ec.message() + ")");
  // Committed only after a successful rename; if the rename fails, the destructor removes the
  // ".part" file.
  partial.Commit();
  return result;
}

}  // namespace tessaro::bookpack
