#include "launcher/extract_book.h"

#include <algorithm>
#include <utility>

#include "common/paths.h"
#include "launcher/cache_root.h"
#include "launcher/folder_tree.h"

namespace tessaro::launcher {
namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows opens a device instead of a file for these names, with any extension and trailing blanks.
bool IsDeviceName(std::string_view component) {
  std::string base(component.substr(0, component.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  std::transform(base.begin(), base.end(), base.begin(), AsciiUpper);
  static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
  for (std::string_view device : kDevices)
    if (base == device) return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' &&
         base[3] <= '9';
}

std::uint32_t LittleEndianU32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Resets a member pointer when the scope ends, also when an error escapes.
template <typename T>
class ResetOnExit {
 public:
  explicit ResetOnExit(std::unique_ptr<T>& owner) : owner_(owner) {}
  ~ResetOnExit() { owner_.reset(); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  std::unique_ptr<T>& owner_;
};

}  // namespace

bool SplitBookEntryName(PathStyle style, std::string_view name, std::vector<std::string>& components) {
  if (!SplitEntryName(name, components)) return false;
  if (style == PathStyle::Windows && std::any_of(components.begin(), components.end(), IsDeviceName)) {
    components.clear();
    return false;
  }
  return true;
}

bool IsSafeBookId(PathStyle style, std::string_view id) {
  std::vector<std::string> components;
  return SplitBookEntryName(style, id, components) && components.size() == 1 && components[0] == id;
}

TExtractBook::TExtractBook(platform::Files& files, platform::Places& places, ProgressFactory progressFactory)
    : files_(files), places_(places), progressFactory_(std::move(progressFactory)) {}

TExtractBook::~TExtractBook() = default;

bool TExtractBook::Extract(const std::string& sourceFile) {
  FSourceFile = sourceFile;
  FBookFolder.clear();
  FBookId.clear();
  FMainFileName.clear();
  FKeepFilesFlag = false;
  FHeader.fill(0);
  failure_ = ExtractFailure::NoPackage;

  // Other readers and writers may hold the file: it is usually the running program itself.
  FStream = files_.Open(sourceFile, platform::FileAccess::Read, platform::FileShare::ReadWrite,
                        platform::FileDisposition::OpenExisting);
  ResetOnExit closeStream(FStream);
  if (!FStream) throw ExtractError("Cannot open file " + sourceFile);
  fileSize_ = FStream->Size();
  if (fileSize_ < 0) throw ExtractError("Cannot read the size of " + sourceFile);
  position_ = 0;
  return FindTrailer() && ReadHeader() && ExtractAll();
}

bool TExtractBook::FindTrailer() {
  using namespace package;
  // A trailer ending before kPackageFooterSize would leave no room for the header in front of it,
  // so such end positions are not candidates.
  const std::int64_t lowestEnd = std::max<std::int64_t>(kPackageFooterSize, fileSize_ - (kTailWindow - 1));
  if (fileSize_ < lowestEnd) return false;
  // Read the whole tail once and scan it from its end, rather than one read per candidate.
  const std::int64_t tailStart = lowestEnd - static_cast<std::int64_t>(kTrailerSize);
  std::vector<std::uint8_t> tail(static_cast<std::size_t>(fileSize_ - tailStart));
  SeekTo(tailStart);
  ReadExact(tail.data(), tail.size());
  for (std::int64_t end = fileSize_; end >= lowestEnd; --end) {
    const std::uint8_t* words = tail.data() + (end - tailStart) - kTrailerSize;
    bool all = true;
    for (std::size_t i = 0; i < kTrailerWordCount && all; ++i) all = LittleEndianU32(words + 4 * i) == kTrailerWord;
    if (all) {
      trailerEnd_ = end;
      SeekTo(end - static_cast<std::int64_t>(kTrailerSize));
      return true;
    }
  }
  return false;
}

bool TExtractBook::ReadHeader() {
  using namespace package;
  SeekTo(trailerEnd_ - static_cast<std::int64_t>(kTrailerSize + kHeaderSizeFieldSize));
  if (ReadU32() != kHeaderSize) return false;
  SeekTo(trailerEnd_ - static_cast<std::int64_t>(kPackageFooterSize));
  ReadExact(FHeader.data(), FHeader.size());
  FBookId = HeaderText(kBookIdOffset, kBookIdSize);
  FMainFileName = HeaderText(kMainFileNameOffset, kMainFileNameSize);
  FKeepFilesFlag = FHeader[kKeepFilesOffset] == kKeepFilesYes;
  failure_ = ExtractFailure::None;  // a package: what goes wrong from here on is damage
  return true;
}

bool TExtractBook::ExtractAll() {
  using namespace package;
  const std::uint32_t count = HeaderU32(kFileCountOffset);
  SeekTo(HeaderU32(kTableOffsetOffset));
  if (ReadU32() != count) return Fail(ExtractFailure::BadTable);

  // The id becomes a folder name; one that could name another folder is refused before anything
  // is created.
  const std::string bookId = HeaderText(kBookIdOffset, kBookIdSize);
  const PathStyle style = files_.Style();
  if (!IsSafeBookId(style, bookId)) return Fail(ExtractFailure::UnsafeName);
  const std::string bookFolder = JoinPath(style, GetCacheRoot(files_, places_), bookId);
  if (files_.IsSymbolicLink(bookFolder)) return Fail(ExtractFailure::Link);
  FBookFolder = bookFolder;
  ForceFolders(files_, FBookFolder);
  if (observer_) observer_->BookFolderReady(FBookFolder);

  FProgress = progressFactory_();
  ResetOnExit destroyProgress(FProgress);
  copyBuffer_.resize(kCopyBufferSize);
  FProgress->Show(kExtractingCaption);
  FProgress->SetMaximum(count);
  for (std::uint32_t i = 1; i <= count; ++i) {
    FProgress->SetPosition(i);
    FProgress->ProcessMessages();
    // "Abort" is seen only here, between entries: an entry already begun is always finished.
    if (FProgress->Aborted()) return Fail(ExtractFailure::Aborted);
    if (!ExtractEntry()) return false;
    if (i == count) break;  // count may be the largest u32
  }
  return true;
}

bool TExtractBook::ExtractEntry() {
  const std::uint32_t nameLength = ReadU32();
  if (nameLength > Remaining()) throw Failed(ExtractFailure::Truncated, "Entry name runs past the end of " + FSourceFile);
  // Only the part up to the first NUL is the name; read no more than a name can use.
  const std::size_t kept = std::min<std::size_t>(nameLength, kMaxEntryNameLength + 1);
  std::string name(kept, '\0');
  ReadExact(name.data(), kept);
  SeekTo(position_ + static_cast<std::int64_t>(nameLength - kept));
  name.resize(std::min(name.find('\0'), name.size()));
  if (name.size() > kMaxEntryNameLength) return Fail(ExtractFailure::BadTable);

  const auto dataLength = static_cast<std::int32_t>(ReadU32());
  if (dataLength < 1) return Fail(ExtractFailure::BadTable);

  const PathStyle style = files_.Style();
  std::vector<std::string> components;
  if (!SplitBookEntryName(style, name, components)) return Fail(ExtractFailure::UnsafeName);
  if (dataLength > Remaining()) throw Failed(ExtractFailure::Truncated, "Entry " + name + " runs past the end of " + FSourceFile);
  if (PathHasLink(components)) return Fail(ExtractFailure::Link);

  std::string target = FBookFolder;
  for (const std::string& component : components) target = JoinPath(style, target, component);
  ForceFolders(files_, ExtractFileDir(style, target));
  if (observer_) observer_->FileUnpacking(target);
  CopyData(target, dataLength);
  return true;
}

// True when the book folder or any existing component of the target below it is a symbolic link,
// which could lead the write out of the book folder.
bool TExtractBook::PathHasLink(const std::vector<std::string>& components) const {
  if (files_.IsSymbolicLink(FBookFolder)) return true;
  std::string path = FBookFolder;
  for (const std::string& component : components) {
    path = JoinPath(files_.Style(), path, component);
    if (files_.IsSymbolicLink(path)) return true;
  }
  return false;
}

void TExtractBook::CopyData(const std::string& target, std::int64_t length) {
  std::unique_ptr<platform::File> out =
      files_.Open(target, platform::FileAccess::Write, platform::FileShare::None, platform::FileDisposition::CreateAlways);
  if (!out) throw Failed(ExtractFailure::CannotWrite, "Cannot create file " + target);
  while (length > 0) {
    const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(length, static_cast<std::int64_t>(copyBuffer_.size())));
    ReadExact(copyBuffer_.data(), chunk);
    if (out->Write(copyBuffer_.data(), chunk) != chunk) throw Failed(ExtractFailure::CannotWrite, "Cannot write file " + target);
    length -= static_cast<std::int64_t>(chunk);
  }
}

std::string TExtractBook::MainFilePath() const {
  std::vector<std::string> components;
  if (FBookFolder.empty() || !SplitBookEntryName(files_.Style(), FMainFileName, components)) return {};
  std::string path = FBookFolder;
  for (const std::string& component : components) path = JoinPath(files_.Style(), path, component);
  return path;
}

void TExtractBook::DiscardBookFolder() {
  if (!FBookFolder.empty() && files_.FolderExists(FBookFolder)) DeleteFolderTree(files_, FBookFolder);
}

void TExtractBook::SeekTo(std::int64_t position) {
  if (position < 0 || FStream->Seek(position, platform::SeekOrigin::Begin) != position)
    throw Failed(ExtractFailure::Truncated, "Cannot seek in " + FSourceFile);
  position_ = position;
}

void TExtractBook::ReadExact(void* buffer, std::size_t size) {
  if (size == 0) return;
  const std::size_t got = FStream->Read(buffer, size);
  position_ += static_cast<std::int64_t>(got);
  if (got != size) throw Failed(ExtractFailure::Truncated, "Short read in " + FSourceFile);
}

std::uint32_t TExtractBook::ReadU32() {
  std::uint8_t bytes[4];
  ReadExact(bytes, sizeof bytes);
  return LittleEndianU32(bytes);
}

bool TExtractBook::Fail(ExtractFailure failure) {
  failure_ = failure;
  return false;
}

// Before the header is read there is no package to call damaged.
ExtractError TExtractBook::Failed(ExtractFailure failure, const std::string& message) {
  if (failure_ != ExtractFailure::NoPackage) failure_ = failure;
  return ExtractError(message);
}

std::uint32_t TExtractBook::HeaderU32(std::size_t offset) const { return LittleEndianU32(FHeader.data() + offset); }

std::string TExtractBook::HeaderText(std::size_t offset, std::size_t width) const {
  const auto* start = FHeader.data() + offset;
  const auto* end = std::find(start, start + width, std::uint8_t{0});
  return std::string(reinterpret_cast<const char*>(start), static_cast<std::size_t>(end - start));
}

}  // namespace tessaro::launcher
