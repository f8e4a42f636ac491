#pragma once
// A file system that supports nothing: every call fails as the port reports a failure (no file,
// false, nothing listed). Fakes derive from it and answer only the calls their tests are about.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tessaro::test {

class UnsupportedFiles : public platform::Files {
 public:
  explicit UnsupportedFiles(PathStyle style) : style_(style) {}

  PathStyle Style() const override { return style_; }
  std::unique_ptr<platform::File> Open(const std::string&, platform::FileAccess, platform::FileShare,
                                       platform::FileDisposition) override {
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
  std::vector<platform::FolderEntry> List(const std::string&, bool) override { return {}; }
  std::string CurrentDirectory() override { return {}; }
  bool SetCurrentDirectory(const std::string&) override { return false; }

 private:
  PathStyle style_;
};

}  // namespace tessaro::test
