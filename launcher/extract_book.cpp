#include "launcher/extract_book.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/ascii_case.h"
#include "common/paths.h"
#include "launcher/cache_root.h"
#include "launcher/folder_tree.h"

namespace tessaro::launcher {
namespace {

// Windows opens a device instead of a file for these names, with any extension and trailing blanks.
bool IsDeviceName(std::string_view component) {
  std::string base = AsciiUpperCase(component.substr(0, component.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
  for (std::string_view device : kDevices)
    if (base == device) return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' &&
         base[3] <= '9';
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

// True when the files at a and b both open and hold the same bytes.
bool SameBytes(platform::Files& files, const std::string& a, const std::string& b) {
  const auto first = files.Open(a, platform::FileAccess::Read, platform::FileShare::ReadWrite,
                                platform::FileDisposition::OpenExisting);
  const auto second = files.Open(b, platform::FileAccess::Read, platform::FileShare::ReadWrite,
                                 platform::FileDisposition::OpenExisting);
  if (!first || !second || !first->IsRegular() || !second->IsRegular() || first->Size() != second->Size())
    return false;
  std::vector<char> x(64 * 1024), y(64 * 1024);
  for (;;) {
    const std::size_t n = first->Read(x.data(), x.size());
    if (second->Read(y.data(), y.size()) != n || !std::equal(x.begin(), x.begin() + n, y.begin())) return false;
    if (n == 0) return true;
  }
}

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

TExtractBook::TExtractBook(platform::Files& files, platform::Places& places,
                           platform::ProgressFactory progressFactory)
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
  reader_ = std::make_unique<package::PackageReader>(*FStream);
  ResetOnExit dropReader(reader_);
  if (reader_->Size() < 0) throw ExtractError("Cannot read the size of " + sourceFile);
  try {
    return FindTrailer() && ReadHeader() && ExtractAll();
  } catch (const package::ReadError& error) {
    throw Failed(
        ExtractFailure::Truncated,
        (error.kind == package::ReadError::Kind::Seek ? "Cannot seek in " : "Short read in ") + sourceFile);
  }
}

bool TExtractBook::FindTrailer() {
  const std::optional<std::int64_t> end = reader_->FindTrailerEnd();
  if (!end) return false;
  trailerEnd_ = *end;
  return true;
}

// A trailer that ends too close to the file's start for a header in front of it is no package.
bool TExtractBook::ReadHeader() {
  if (reader_->ReadHeader(trailerEnd_, FHeader).status != package::HeaderStatus::Read) return false;
  const package::Header header = package::DecodeHeader(FHeader);
  FBookId = header.bookId;
  FMainFileName = header.mainFileName;
  FKeepFilesFlag = header.KeepFiles();
  failure_ = ExtractFailure::None;  // a package: what goes wrong from here on is damage
  return true;
}

bool TExtractBook::ExtractAll() {
  const package::Header header = package::DecodeHeader(FHeader);
  const std::uint32_t count = header.fileCount;
  if (reader_->ReadTableCount(header.tableOffset) != count) return Fail(ExtractFailure::BadTable);

  // The id becomes a folder name; one that could name another folder is refused before anything
  // is created.
  const std::string& bookId = header.bookId;
  const PathStyle style = files_.Style();
  if (!IsSafeBookId(style, bookId)) return Fail(ExtractFailure::UnsafeName);
  const std::string cacheRoot = GetCacheRoot(files_, places_);
  const std::string bookFolder = JoinPath(style, cacheRoot, bookId);
  if (files_.IsSymbolicLink(bookFolder)) return Fail(ExtractFailure::Link);
  FBookFolder = bookFolder;
  BookFolderOpening opening = BookFolderOpening::CannotCreate;
  bookFolder_ = OpenBookFolder(files_, cacheRoot, bookId, opening);
  ResetOnExit closeBookFolder(bookFolder_);
  if (opening == BookFolderOpening::Unsafe) return Fail(ExtractFailure::Link);
  if (!bookFolder_) throw Failed(ExtractFailure::CannotWrite, "Cannot create folder " + FBookFolder);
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
  using package::FrameStatus;
  package::EntryFrame frame;
  // Only the part up to the first NUL is the name; read no more than a name can use.
  const FrameStatus status = reader_->ReadEntryFrame(reader_->Size(), kMaxEntryNameLength + 1, frame);
  if (status == FrameStatus::PastLimit)
    throw Failed(ExtractFailure::Truncated, "Short read in " + FSourceFile);
  if (status == FrameStatus::NamePastLimit)
    throw Failed(ExtractFailure::Truncated, "Entry name runs past the end of " + FSourceFile);
  const std::string name = frame.name.substr(0, frame.name.find('\0'));
  if (name.size() > kMaxEntryNameLength || status == FrameStatus::NoData)
    return Fail(ExtractFailure::BadTable);

  const PathStyle style = files_.Style();
  std::vector<std::string> components;
  if (!SplitBookEntryName(style, name, components)) return Fail(ExtractFailure::UnsafeName);
  if (status == FrameStatus::DataPastLimit)
    throw Failed(ExtractFailure::Truncated, "Entry " + name + " runs past the end of " + FSourceFile);
  if (PathHasLink(components)) return Fail(ExtractFailure::Link);

  // Each folder on the way is opened from the one above it, so none can be swapped for a link
  // between the check above and the write.
  std::string target = FBookFolder;
  std::vector<std::unique_ptr<platform::Folder>> opened;
  platform::Folder* at = bookFolder_.get();
  for (std::size_t i = 0; i + 1 < components.size(); ++i) {
    target = JoinPath(style, target, components[i]);
    opened.push_back(ForceSubFolder(*at, components[i]));
    if (!opened.back()) {
      if (files_.IsSymbolicLink(target)) return Fail(ExtractFailure::Link);
      throw Failed(ExtractFailure::CannotWrite, "Cannot create folder " + target);
    }
    at = opened.back().get();
  }
  target = JoinPath(style, target, components.back());
  if (observer_) observer_->FileUnpacking(target);
  CopyData(*at, components.back(), target, frame.dataLength);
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

void TExtractBook::CopyData(platform::Folder& folder, const std::string& name, const std::string& target,
                            std::int64_t length) {
  // A new file under a name nobody could plant in advance: nothing that stands at the target (a
  // hard link to someone's file, a FIFO, a device) is ever opened.
  std::string part;
  std::unique_ptr<platform::File> out;
  for (int attempt = 0; attempt < 3 && !out; ++attempt) {
    part = RandomEntryName(".tessaro-part-");
    out = folder.CreateNewFile(part);
  }
  if (!out) throw Failed(ExtractFailure::CannotWrite, "Cannot create file " + target);
  // The part goes again when anything stops the copy: a full disk, a package cut short.
  struct RemovePart {
    platform::Folder& folder;
    const std::string& part;
    std::unique_ptr<platform::File>& out;
    bool done = false;
    ~RemovePart() {
      if (done) return;
      out.reset();
      folder.DeleteFile(part);
    }
  } removePart{folder, part, out};
  while (length > 0) {
    const auto chunk = static_cast<std::size_t>(
        std::min<std::int64_t>(length, static_cast<std::int64_t>(copyBuffer_.size())));
    reader_->ReadExact(copyBuffer_.data(), chunk);
    if (out->Write(copyBuffer_.data(), chunk) != chunk)
      throw Failed(ExtractFailure::CannotWrite, "Cannot write file " + target);
    length -= static_cast<std::int64_t>(chunk);
  }
  out.reset();  // closed before the rename, which Windows needs
  if (folder.Rename(part, name)) {
    removePart.done = true;
    return;
  }
  // Windows refuses to replace a file somebody has open, or one another launcher of this book is
  // replacing at the same instant. When what stands there already is this entry, the book is whole
  // as it is (the part goes).
  const std::string partPath = JoinPath(files_.Style(), ExtractFileDir(files_.Style(), target), part);
  if (files_.IsSymbolicLink(target) || !SameBytes(files_, partPath, target))
    throw Failed(ExtractFailure::CannotWrite, "Cannot create file " + target);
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

bool TExtractBook::Fail(ExtractFailure failure) {
  failure_ = failure;
  return false;
}

// Before the header is read there is no package to call damaged.
ExtractError TExtractBook::Failed(ExtractFailure failure, const std::string& message) {
  if (failure_ != ExtractFailure::NoPackage) failure_ = failure;
  return ExtractError(message);
}

}  // namespace tessaro::launcher
