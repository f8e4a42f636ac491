#pragma once
// Small fakes of the processes, components and files ports for the launcher's decisions: a
// set of files that exist in a chosen path style, an environment, a recorded process start.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "support/unsupported_files.h"

namespace tessaro::test {

// A file system that only answers whether a file exists; everything else fails.
class ExistingFiles final : public UnsupportedFiles {
 public:
  explicit ExistingFiles(PathStyle style, std::set<std::string> files = {})
      : UnsupportedFiles(style), files(std::move(files)) {}

  bool FileExists(const std::string& path) override {
    asked.push_back(path);
    return files.count(path) != 0;
  }

  std::set<std::string> files;
  std::vector<std::string> asked;  // every path asked about, in order
};

class FakeProcess final : public platform::Process {
 public:
  explicit FakeProcess(std::optional<std::uint32_t> code) : code(code) {}
  std::optional<std::uint32_t> ExitCode() override { return code; }
  std::optional<std::uint32_t> code;
};

class FakeProcesses final : public platform::Processes {
 public:
  std::map<std::string, std::string> environment;
  bool startFails = false;
  std::vector<std::string> started;  // command lines, in order

  RawCommandLine CommandLine() override { return std::vector<std::string>{}; }
  std::optional<std::string> EnvironmentValue(const std::string& name) override {
    auto it = environment.find(name);
    return it == environment.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  std::unique_ptr<platform::Process> Start(const std::string& commandLine) override {
    started.push_back(commandLine);
    if (startFails) return nullptr;
    return std::make_unique<FakeProcess>(platform::kStillActive);
  }
  std::string ShortPathName(const std::string& path) override { return path; }
};

class FakeVersionResource final : public platform::VersionResource {
 public:
  std::optional<std::uint32_t> translation;
  std::map<std::string, std::string> strings;

  std::optional<std::uint32_t> FirstTranslation() override { return translation; }
  std::optional<std::string> StringValue(const std::string& subBlock) override {
    auto it = strings.find(subBlock);
    return it == strings.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
};

class FakeComponents final : public platform::Components {
 public:
  platform::FlashProvision provision = platform::FlashProvision::RegisteredPlayer;
  std::map<std::string, platform::RegistryDefaultValue> classesRoot;
  // The resource each file has; a file without an entry has none.
  std::map<std::string, FakeVersionResource> resources;
  std::string epubReader;
  int epubReaderAsked = 0;

  platform::FlashProvision FlashProvisionKind() const override { return provision; }
  platform::InterfaceProvision InterfaceProvisionKind() const override {
    return platform::InterfaceProvision::RegisteredLibrary;
  }
  platform::RegistryDefaultValue ReadClassesRootDefault(const std::string& subKey) override {
    auto it = classesRoot.find(subKey);
    return it == classesRoot.end() ? platform::RegistryDefaultValue{} : it->second;
  }
  std::unique_ptr<platform::VersionResource> ReadVersionResource(const std::string& file) override {
    auto it = resources.find(file);
    return it == resources.end() ? nullptr : std::make_unique<FakeVersionResource>(it->second);
  }
  std::string EpubReaderProgram() override {
    ++epubReaderAsked;
    return epubReader;
  }
};

}  // namespace tessaro::test
