#pragma once
// The world around the viewer without a machine behind it: a registry whose interface-library key
// regsvr32 fills or empties, a shell that accepts only some verbs, and an interface object whose
// calls can fail.

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/interface_object.h"
#include "platform/components.h"
#include "platform/processes.h"
#include "platform/shell.h"

namespace tessaro::test {

// regsvr32 as the registry sees it: a registering run fills the type-library key with the library
// path, an unregistering run empties it; a failing registrar changes nothing.
class RegistrarMachine final : public platform::Processes, public platform::Components {
 public:
  std::vector<std::string> started;
  std::map<std::string, std::string> shortPaths;      // path -> 8.3 form; others stay as they are
  std::optional<platform::RegistryDefaultValue> key;  // nullopt: no key
  bool registrarFails = false;
  bool startFails = false;
  platform::InterfaceProvision provision = platform::InterfaceProvision::RegisteredLibrary;
  std::vector<std::string> args{"VelloraQuint"};
  platform::FlashProvision flash = platform::FlashProvision::RegisteredPlayer;
  std::map<std::string, std::string> environment;
  std::vector<std::string>* log = nullptr;  // also told of every start

  // Processes
  RawCommandLine CommandLine() override { return args; }
  std::optional<std::string> EnvironmentValue(const std::string& name) override {
    const auto it = environment.find(name);
    return it == environment.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  std::unique_ptr<platform::Process> Start(const std::string& commandLine) override {
    if (startFails) return nullptr;
    started.push_back(commandLine);
    if (log) log->push_back("start: " + commandLine);
    if (!registrarFails) {
      const std::size_t quote = commandLine.find('"');
      const std::string path = commandLine.substr(quote + 1, commandLine.size() - quote - 2);
      if (commandLine.find(" /u ") != std::string::npos)
        key.reset();
      else
        key = platform::RegistryDefaultValue{true, true, path};
    }
    return std::make_unique<Ended>();
  }
  std::string ShortPathName(const std::string& path) override {
    const auto it = shortPaths.find(path);
    return it == shortPaths.end() ? path : it->second;
  }

  // Components
  platform::FlashProvision FlashProvisionKind() const override { return flash; }
  platform::InterfaceProvision InterfaceProvisionKind() const override { return provision; }
  platform::RegistryDefaultValue ReadClassesRootDefault(const std::string&) override {
    return key ? *key : platform::RegistryDefaultValue{};
  }
  std::unique_ptr<platform::VersionResource> ReadVersionResource(const std::string&) override {
    return nullptr;
  }
  std::string EpubReaderProgram() override { return {}; }

 private:
  class Ended final : public platform::Process {
   public:
    std::optional<std::uint32_t> ExitCode() override { return 0; }
  };
};

class FakeShell final : public platform::Shell {
 public:
  std::vector<std::string> acceptedVerbs{""};  // "" : the default action
  std::vector<std::string> attempts;           // "verb|file"
  std::vector<std::string> programs;           // files IsProgram answers true for

  bool Open(const std::string& file, const std::string& verb, platform::Window*) override {
    attempts.push_back(verb + "|" + file);
    for (const std::string& v : acceptedVerbs)
      if (v == verb) return true;
    return false;
  }
  bool IsProgram(const std::string& file) override {
    return std::find(programs.begin(), programs.end(), file) != programs.end();
  }
};

class FakeInterfaceObject final : public platform::InterfaceObject {
 public:
  std::vector<std::string>& log;
  std::u16string linkText;
  bool hostWindowFails = false;
  bool linkTextFails = false;
  platform::Window* host = nullptr;

  explicit FakeInterfaceObject(std::vector<std::string>& log) : log(log) {}
  void ExposeTo(platform::Browser&) override { log.push_back("external object"); }
  void SetHostWindow(platform::Window& window) override {
    log.push_back("host window");
    if (hostWindowFails) throw platform::InterfaceObjectError("the object refused the window");
    host = &window;
  }
  std::u16string GetRequestText() override {
    log.push_back("request text");
    return u"OpenLink";
  }
  std::u16string GetLinkText() override {
    log.push_back("link text");
    if (linkTextFails) throw platform::InterfaceObjectError("no link text");
    return linkText;
  }
};

}  // namespace tessaro::test
