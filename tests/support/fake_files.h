/*
 * Passes every query straight to the real files, but any change goes through Allowed first, which
 * records refused paths in violations. Open wraps files opened for change in a BudgetedFile.
 * OpenFolder wraps folders in a GuardedFolder, which joins each name to its folder path and
 * applies the same checks. Both wrappers keep references to this object's writeBudget,
 * deniedFolders, filesInUse and filesCreated. So this object must outlive them, and a change to
 * those fields reaches files and folders that are already open.
 */
#pragma once
// The machine's real files seen through a guard: every change outside an allowed folder is
// recorded (and refused), and failures can be scripted where a real folder can't produce them
// (a folder that can't be created even by root, a full disk, a current directory that can't change).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"

namespace tessaro::test {

class GuardedFiles final : public platform::Files {
 public:
  // An empty allowedRoot makes Allowed accept every path; real must outlive this guard.
  explicit GuardedFiles(platform::Files& real, std::string allowedRoot = {})
      : real_(real), allowedRoot_(std::move(allowedRoot)) {}

  std::vector<std::string> violations;     // changes attempted outside the allowed root
  std::vector<std::string> deniedFolders;  // CreateFolder fails at and below these paths
  std::int64_t writeBudget = -1;           // bytes that may still be written; -1: unlimited
  std::vector<std::string> filesInUse;     // a rename over these fails, as Windows refuses it
  bool failSetCurrentDirectory = false;
  // Counts only successful creations made through Open or GuardedFolder::CreateNewFile.
  int filesCreated = 0;

  PathStyle Style() const override { return real_.Style(); }

  std::unique_ptr<platform::File> Open(const std::string& path, platform::FileAccess access,
                                       platform::FileShare share,
                                       platform::FileDisposition disposition) override {
    // A read-access open with CreateAlways still counts as a change, because it would truncate the
    // file.
    const bool changes =
        access != platform::FileAccess::Read || disposition == platform::FileDisposition::CreateAlways;
    // A refused open never reaches the real files, and its path is already in violations.
    if (changes && !Allowed(path)) return nullptr;
    auto file = real_.Open(path, access, share, disposition);
    // Read-only opens return the real file unwrapped, so they are neither counted nor budgeted.
    if (!file || !changes) return file;
    ++filesCreated;
    // The budget is handed over by reference, so all writable files draw from the one shared
    // writeBudget.
    return std::make_unique<BudgetedFile>(std::move(file), writeBudget);
  }

  bool FileExists(const std::string& path) override { return real_.FileExists(path); }
  std::string FindIgnoringCase(const std::string& path) override { return real_.FindIgnoringCase(path); }
  bool FolderExists(const std::string& path) override { return real_.FolderExists(path); }
  bool IsSymbolicLink(const std::string& path) override { return real_.IsSymbolicLink(path); }

  bool CreateFolder(const std::string& path) override {
    // Denied folders are checked before Allowed, so a denied path fails without being recorded as
    // a violation, even when there is no allowed root.
    for (const std::string& denied : deniedFolders)
      if (path == denied || IsBelow(path, denied)) return false;
    // The && short-circuits, so the real folder is never created once Allowed refuses the path.
    return Allowed(path) && real_.CreateFolder(path);
  }
  bool RemoveFolder(const std::string& path) override { return Allowed(path) && real_.RemoveFolder(path); }
  bool DeleteFile(const std::string& path) override { return Allowed(path) && real_.DeleteFile(path); }
  std::optional<std::uint32_t> GetAttributes(const std::string& path) override {
    return real_.GetAttributes(path);
  }
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override {
    return Allowed(path) && real_.SetAttributes(path, attributes);
  }
  std::vector<platform::FolderEntry> List(const std::string& folder, bool includeHiddenAndSystem) override {
    return real_.List(folder, includeHiddenAndSystem);
  }
  std::unique_ptr<platform::Folder> OpenFolder(const std::string& path) override {
    auto folder = real_.OpenFolder(path);
    if (!folder) return nullptr;
    // The sub-guard keeps the path it was opened with, so names given to it are checked as full
    // paths.
    return std::make_unique<GuardedFolder>(*this, path, std::move(folder));
  }
  std::string CurrentDirectory() override { return real_.CurrentDirectory(); }
  bool SetCurrentDirectory(const std::string& path) override {
    return !failSetCurrentDirectory && real_.SetCurrentDirectory(path);
  }

  // Lexically below root: starts with root and a separator, with no ".." component anywhere.
  static bool IsBelow(const std::string& path, const std::string& root) {
    // With root "/tmp/a": "/tmp/a" fails on length, "/tmp/ab" fails at the separator check,
    // "/tmp/a/b" passes. Because the root itself is never below itself, changing the root is a
    // violation.
    if (path.size() <= root.size() || path.compare(0, root.size(), root) != 0) return false;
    if (path[root.size()] != '/' && path[root.size()] != '\\') return false;
    std::string component;
    // The appended "/" closes the last component, so a trailing ".." is caught too; for example,
    // "/tmp/a/x/.." returns false.
    for (char c : path + "/") {
      if (c == '/' || c == '\\') {
        if (component == "..") return false;
        component.clear();
      } else {
        component += c;
      }
    }
    return true;
  }

 private:
  // The same guard over an open folder: names are checked as the path they make below it.
  class GuardedFolder final : public platform::Folder {
   public:
    GuardedFolder(GuardedFiles& files, std::string path, std::unique_ptr<platform::Folder> folder)
        : files_(files), path_(std::move(path)), folder_(std::move(folder)) {}
    std::vector<platform::FolderEntry> List(bool includeHiddenAndSystem) override {
      return folder_->List(includeHiddenAndSystem);
    }
    std::unique_ptr<platform::Folder> OpenFolder(const std::string& name) override {
      auto sub = folder_->OpenFolder(name);
      if (!sub) return nullptr;
      // Nested guards build their path name by name, so deep names are still checked against the
      // root.
      return std::make_unique<GuardedFolder>(files_, Below(name), std::move(sub));
    }
    bool CreateFolder(const std::string& name) override {
      const std::string path = Below(name);
      for (const std::string& denied : files_.deniedFolders)
        if (path == denied || IsBelow(path, denied)) return false;
      return files_.Allowed(path) && folder_->CreateFolder(name);
    }
    bool DeleteFile(const std::string& name) override {
      return files_.Allowed(Below(name)) && folder_->DeleteFile(name);
    }
    bool RemoveFolder(const std::string& name) override {
      return files_.Allowed(Below(name)) && folder_->RemoveFolder(name);
    }
    std::unique_ptr<platform::File> CreateNewFile(const std::string& name) override {
      if (!files_.Allowed(Below(name))) return nullptr;
      auto file = folder_->CreateNewFile(name);
      if (!file) return nullptr;
      ++files_.filesCreated;
      return std::make_unique<BudgetedFile>(std::move(file), files_.writeBudget);
    }
    bool Rename(const std::string& from, const std::string& to) override {
      // Only the destination is checked, as an exact joined path. This check comes before Allowed,
      // so a busy target fails without recording a violation.
      for (const std::string& busy : files_.filesInUse)
        if (Below(to) == busy) return false;
      // If from is refused, to is not evaluated, so only from is recorded.
      return files_.Allowed(Below(from)) && files_.Allowed(Below(to)) && folder_->Rename(from, to);
    }
    bool IsPrivate() override { return folder_->IsPrivate(); }

   private:
    std::string Below(const std::string& name) const { return JoinPath(files_.Style(), path_, name); }
    GuardedFiles& files_;
    std::string path_;
    std::unique_ptr<platform::Folder> folder_;
  };

  class BudgetedFile final : public platform::File {
   public:
    BudgetedFile(std::unique_ptr<platform::File> file, std::int64_t& budget)
        : file_(std::move(file)), budget_(budget) {}
    std::size_t Read(void* buffer, std::size_t size) override { return file_->Read(buffer, size); }
    std::size_t Write(const void* data, std::size_t size) override {
      std::size_t allowed = size;
      // With a budget of 10, a write of 25 bytes passes on only 10. Once the budget reaches 0,
      // every write passes 0 bytes, as a full disk would.
      if (budget_ >= 0 && static_cast<std::int64_t>(size) > budget_)
        allowed = static_cast<std::size_t>(budget_);
      const std::size_t written = file_->Write(data, allowed);
      // The budget drops by what the file actually wrote, not by what was asked; at -1 it never
      // changes.
      if (budget_ >= 0) budget_ -= static_cast<std::int64_t>(written);
      return written;
    }
    std::int64_t Seek(std::int64_t offset, platform::SeekOrigin origin) override {
      return file_->Seek(offset, origin);
    }
    std::int64_t Size() override { return file_->Size(); }
    bool Truncate() override { return file_->Truncate(); }
    bool IsRegular() override { return file_->IsRegular(); }

   private:
    std::unique_ptr<platform::File> file_;
    std::int64_t& budget_;
  };

  bool Allowed(const std::string& path) {
    // Calling this has a side effect: a refusal is recorded here.
    if (allowedRoot_.empty() || IsBelow(path, allowedRoot_)) return true;
    violations.push_back(path);
    return false;
  }

  platform::Files& real_;
  std::string allowedRoot_;
};

}  // namespace tessaro::test
