#pragma once
// A file system with nothing in it: every call fails as the port reports a failure (no file,
// false, nothing listed). A reader that must open nothing uses it, and test fakes derive from it
// to answer only the calls their tests are about.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tessaro::platform {

class NoFiles : public Files {
 public:
  explicit NoFiles(PathStyle style) : style_(style) {}

  PathStyle Style() const override { return style_; }
  std::unique_ptr<File> Open(const std::string&, FileAccess, FileShare, FileDisposition) override {
    return nullptr;
  }
  bool FileExists(const std::string&) override { return false; }
  bool FolderExists(const std::string&) override { return false; }
  bool IsSymbolicLink(const std::string&) override { return false; }
  bool CreateFolder(const std::string&) override { return false; }
  bool RemoveFolder(const std::string&) override { return false; }
  bool DeleteFile(const std::string&) override { return false; }
  std::optional<std::uint32_t> GetAttributes(const std::string&) override { return std::nullopt; }
  bool SetAttributes(const std::string&, std::uint32_t) override { return false; }
  std::vector<FolderEntry> List(const std::string&, bool) override { return {}; }
  std::string CurrentDirectory() override { return {}; }
  bool SetCurrentDirectory(const std::string&) override { return false; }

 private:
  PathStyle style_;
};

}  // namespace tessaro::platform
