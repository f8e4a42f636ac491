#pragma once
// Byte streams the XML reader reads from and the document model writes to: an abstract stream,
// a stream over an open file of the files port, a file stream opened by name, and a stream held
// in memory (replacement texts of parameter entities, external resources read into memory).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files.h"

namespace tessaro::xml {

using TSeekOrigin = platform::SeekOrigin;

// A file could not be opened; the message is "Error creating file stream for " + the file name.
class EFCreateError : public std::runtime_error {
 public:
  explicit EFCreateError(const std::string& fileName);
  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
};

// A stream could not take all the bytes handed to WriteBuffer / WriteString ("Stream write error").
class EWriteError : public std::runtime_error {
 public:
  EWriteError();
};

// The operating system refused a size change of a file.
class EOSError : public std::runtime_error {
 public:
  explicit EOSError(const std::string& message);
};

class TXMLStream {
 public:
  virtual ~TXMLStream() = default;

  // Moves up to count bytes; returns the number moved (0 at the end or on failure).
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  virtual std::size_t Write(const void* data, std::size_t count) = 0;
  // Returns the new position (-1 when the stream can't move there).
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  // Ends the stream at newSize bytes.
  virtual void SetSize(std::int64_t newSize) = 0;

  std::int64_t Position() { return Seek(0, TSeekOrigin::Current); }
  void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::Begin); }
  // The length in bytes; the position is kept.
  std::int64_t Size();

  // Writes all bytes or raises EWriteError.
  void WriteBuffer(const void* data, std::size_t count);
  void WriteString(std::string_view text) { WriteBuffer(text.data(), text.size()); }
};

// A stream over an open file. Without a file (the invalid handle) every read and write moves
// nothing and every seek fails.
class TXMLHandleStream : public TXMLStream {
 public:
  explicit TXMLHandleStream(std::unique_ptr<platform::File> handle);
  ~TXMLHandleStream() override;
  TXMLHandleStream(const TXMLHandleStream&) = delete;
  TXMLHandleStream& operator=(const TXMLHandleStream&) = delete;

  // The open file, or nullptr when none is open.
  platform::File* Handle() const { return handle_.get(); }

  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* data, std::size_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  // Seeks to newSize and ends the file there; raises EOSError when that fails.
  void SetSize(std::int64_t newSize) override;

 protected:
  TXMLHandleStream() = default;
  std::unique_ptr<platform::File> handle_;
};

// The two ways a document file is opened.
enum class TXMLFileMode {
  Read,   // read access, share-read, open existing only
  Write,  // write access, share-read, create always (an existing file is replaced)
};

// A stream over a file opened by name. The constructor raises EFCreateError when the file
// can't be opened; the destructor closes it.
class TXMLFileStream : public TXMLHandleStream {
 public:
  TXMLFileStream(const std::string& fileName, TXMLFileMode mode,
                 platform::Files& files = platform::SystemFiles());
  // The general form. The files port creates files with normal attributes, so attributes other
  // than kAttrNormal are accepted and kept but have no effect.
  TXMLFileStream(const std::string& fileName, platform::FileAccess access, platform::FileShare share,
                 platform::FileDisposition disposition, std::uint32_t attributes = platform::kAttrNormal,
                 platform::Files& files = platform::SystemFiles());

  const std::string& FileName() const { return fileName_; }
  std::uint32_t Attributes() const { return attributes_; }

 private:
  std::string fileName_;
  std::uint32_t attributes_ = platform::kAttrNormal;
};

// A stream held in memory, readable and writable; writing past the end extends it.
class TXMLStringStream : public TXMLStream {
 public:
  TXMLStringStream() = default;
  explicit TXMLStringStream(std::string data) : data_(std::move(data)) {}

  const std::string& DataString() const { return data_; }

  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* data, std::size_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t newSize) override;

 private:
  std::string data_;
  std::size_t position_ = 0;
};

// Parts of the library that read whole resources into memory call it a memory stream.
using TXMLMemoryStream = TXMLStringStream;

}  // namespace tessaro::xml
