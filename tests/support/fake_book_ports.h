#pragma once
// The processes and components a book needs, without a machine behind them: an environment, child
// processes that run for a given number of polls, and Flash as either platform provides it.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/processes.h"

namespace tessaro::test {

// A child process that runs for a given number of polls.
class CountdownReader final : public platform::Process {
 public:
  explicit CountdownReader(int& pollsLeft) : pollsLeft_(pollsLeft) {}
  std::optional<std::uint32_t> ExitCode() override {
    if (pollsLeft_ > 0) {
      --pollsLeft_;
      return platform::kStillActive;
    }
    return 0;
  }

 private:
  int& pollsLeft_;
};

class BookProcesses final : public platform::Processes {
 public:
  std::map<std::string, std::string> environment;
  std::vector<std::string> started;
  int pollsWhileRunning = 3;
  bool startFails = false;

  RawCommandLine CommandLine() override { return std::vector<std::string>{"Launcher"}; }
  std::optional<std::string> EnvironmentValue(const std::string& name) override {
    const auto it = environment.find(name);
    return it == environment.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  std::unique_ptr<platform::Process> Start(const std::string& commandLine) override {
    if (startFails) return nullptr;
    started.push_back(commandLine);
    return std::make_unique<CountdownReader>(pollsWhileRunning);
  }
  std::string ShortPathName(const std::string& path) override { return path; }
};

class FixedPlayerVersion final : public platform::VersionResource {
 public:
  explicit FixedPlayerVersion(std::string version) : version_(std::move(version)) {}
  std::optional<std::uint32_t> FirstTranslation() override { return 0x04B00409; }
  std::optional<std::string> StringValue(const std::string&) override { return version_; }

 private:
  std::string version_;
};

// Flash as either platform provides it: a registered player of some version, or a runtime folder.
class BookComponents final : public platform::Components {
 public:
  platform::FlashProvision provision = platform::FlashProvision::RegisteredPlayer;
  std::string playerFile;  // "" : no player registered
  std::string playerVersion = "9,0,124,0";
  int flashQueries = 0;

  platform::FlashProvision FlashProvisionKind() const override { return provision; }
  platform::InterfaceProvision InterfaceProvisionKind() const override {
    return platform::InterfaceProvision::RegisteredLibrary;
  }
  platform::RegistryDefaultValue ReadClassesRootDefault(const std::string&) override {
    ++flashQueries;
    if (playerFile.empty()) return {};
    return {true, true, playerFile};
  }
  std::unique_ptr<platform::VersionResource> ReadVersionResource(const std::string&) override {
    return std::make_unique<FixedPlayerVersion>(playerVersion);
  }
  std::string EpubReaderProgram() override { return {}; }
};

}  // namespace tessaro::test
