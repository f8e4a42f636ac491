/*
 * Implements the streams. The base class builds position and size on Seek and makes writes
 * all-or-nothing. The handle stream forwards to a file from the files port, and the file stream
 * opens one by name. The string stream keeps its bytes and a position in a std::string.
 */
#include "xml/input/file_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tessaro::xml {

EFCreateError::EFCreateError(const std::string& fileName)
    : std::runtime_error("Error creating file stream for " + fileName), fileName_(fileName) {}

EWriteError::EWriteError() : std::runtime_error("Stream write error") {}

EOSError::EOSError(const std::string& message) : std::runtime_error(message) {}

// Seeks to the end to learn the length, then seeks back to the saved position, so the caller sees
// no move.
std::int64_t TXMLStream::Size() {
  const std::int64_t position = Seek(0, TSeekOrigin::Current);
  const std::int64_t size = Seek(0, TSeekOrigin::End);
  Seek(position, TSeekOrigin::Begin);
  return size;
}

void TXMLStream::WriteBuffer(const void* data, std::size_t count) {
  // A zero count writes nothing and never raises; a short write raises EWriteError.
  if (count != 0 && Write(data, count) != count) throw EWriteError();
}

TXMLHandleStream::TXMLHandleStream(std::unique_ptr<platform::File> handle) : handle_(std::move(handle)) {}

TXMLHandleStream::~TXMLHandleStream() = default;

std::size_t TXMLHandleStream::Read(void* buffer, std::size_t count) {
  return handle_ ? handle_->Read(buffer, count) : 0;
}

std::size_t TXMLHandleStream::Write(const void* data, std::size_t count) {
  return handle_ ? handle_->Write(data, count) : 0;
}

std::int64_t TXMLHandleStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  return handle_ ? handle_->Seek(offset, origin) : -1;
}

void TXMLHandleStream::SetSize(std::int64_t newSize) {
  // Truncate takes no size, so the seek to newSize must come first; a missing handle or a failed
  // truncation raises EOSError.
  Seek(newSize, TSeekOrigin::Begin);
  if (!handle_ || !handle_->Truncate()) {
    throw EOSError("The file could not be truncated to " + std::to_string(newSize) + " bytes");
  }
}

namespace {

platform::FileAccess AccessOf(TXMLFileMode mode) {
  return mode == TXMLFileMode::Read ? platform::FileAccess::Read : platform::FileAccess::Write;
}

platform::FileDisposition DispositionOf(TXMLFileMode mode) {
  return mode == TXMLFileMode::Read ? platform::FileDisposition::OpenExisting
                                    : platform::FileDisposition::CreateAlways;
}

}  // namespace

// Read mode opens only an existing file for reading, and Write creates or replaces one; both let
// others read it.
TXMLFileStream::TXMLFileStream(const std::string& fileName, TXMLFileMode mode, platform::Files& files)
    : TXMLFileStream(fileName, AccessOf(mode), platform::FileShare::Read, DispositionOf(mode),
                     platform::kAttrNormal, files) {}

TXMLFileStream::TXMLFileStream(const std::string& fileName, platform::FileAccess access,
                               platform::FileShare share, platform::FileDisposition disposition,
                               std::uint32_t attributes, platform::Files& files)
    : fileName_(fileName), attributes_(attributes) {
  handle_ = files.Open(fileName, access, share, disposition);
  // A failed open raises EFCreateError naming the file.
  if (!handle_) throw EFCreateError(fileName);
}

std::size_t TXMLStringStream::Read(void* buffer, std::size_t count) {
  // Seek may leave the position at or past the end, and reading from there moves nothing.
  if (position_ >= data_.size()) return 0;
  const std::size_t moved = std::min(count, data_.size() - position_);
  std::memcpy(buffer, data_.data() + position_, moved);
  position_ += moved;
  return moved;
}

std::size_t TXMLStringStream::Write(const void* data, std::size_t count) {
  if (count == 0) return 0;
  // Writing past the end grows the string, and resize fills any gap with zero bytes: size 3,
  // position 5, count 2 gives size 7.
  if (data_.size() < position_ + count) data_.resize(position_ + count);
  std::memcpy(data_.data() + position_, data, count);
  position_ += count;
  return count;
}

std::int64_t TXMLStringStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = 0;
  if (origin == TSeekOrigin::Current) base = static_cast<std::int64_t>(position_);
  if (origin == TSeekOrigin::End) base = static_cast<std::int64_t>(data_.size());
  const std::int64_t target = base + offset;
  // Only negative targets are refused, returning -1 and keeping the position; a target beyond the
  // end is accepted.
  if (target < 0) return -1;
  position_ = static_cast<std::size_t>(target);
  return target;
}

void TXMLStringStream::SetSize(std::int64_t newSize) {
  data_.resize(static_cast<std::size_t>(std::max<std::int64_t>(newSize, 0)));
  // Shrinking clamps the position to the new end; a negative size empties the stream.
  position_ = std::min(position_, data_.size());
}

}  // namespace tessaro::xml
