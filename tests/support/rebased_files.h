#pragma once
// The machine's files seen from another current directory: relative paths resolve against a
// folder of the test's choosing, so a document's relative references (external subsets,
// entities) are read beside it without changing the process's current directory.

#include <string>

#include "platform/files.h"

namespace tessaro::test {

class RebasedFiles : public platform::Files {
 public:
  explicit RebasedFiles(std::string folder, platform::Files& files = platform::SystemFiles());

  // folder joined with path when path is relative; path unchanged when it is absolute.
  std::string Resolve(const std::string& path) const;

  PathStyle Style() const override { return files_.Style(); }
  std::unique_ptr<platform::File> Open(const std::string& path, platform::FileAccess access,
                                       platform::FileShare share,
                                       platform::FileDisposition disposition) override {
    return files_.Open(Resolve(path), access, share, disposition);
  }
  bool FileExists(const std::string& path) override { return files_.FileExists(Resolve(path)); }
  std::string FindIgnoringCase(const std::string& path) override {
    return files_.FindIgnoringCase(Resolve(path));
  }
  bool FolderExists(const std::string& path) override { return files_.FolderExists(Resolve(path)); }
  bool IsSymbolicLink(const std::string& path) override { return files_.IsSymbolicLink(Resolve(path)); }
  bool CreateFolder(const std::string& path) override { return files_.CreateFolder(Resolve(path)); }
  bool RemoveFolder(const std::string& path) override { return files_.RemoveFolder(Resolve(path)); }
  bool DeleteFile(const std::string& path) override { return files_.DeleteFile(Resolve(path)); }
  std::optional<std::uint32_t> GetAttributes(const std::string& path) override {
    return files_.GetAttributes(Resolve(path));
  }
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override {
    return files_.SetAttributes(Resolve(path), attributes);
  }
  std::vector<platform::FolderEntry> List(const std::string& folder, bool includeHiddenAndSystem) override {
    return files_.List(Resolve(folder), includeHiddenAndSystem);
  }
  std::unique_ptr<platform::Folder> OpenFolder(const std::string& path) override {
    return files_.OpenFolder(Resolve(path));
  }
  std::string CurrentDirectory() override { return folder_; }
  // Changes the folder relative paths resolve against; the process's own stays as it is.
  bool SetCurrentDirectory(const std::string& path) override;

 private:
  std::string folder_;
  platform::Files& files_;
};

}  // namespace tessaro::test
