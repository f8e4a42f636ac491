#pragma once
// A browser control without an engine: it records what it was asked, and has a document once the
// test says the page has loaded.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/browser.h"

namespace tessaro::test {

class FakeBrowser final : public platform::Browser {
 public:
  explicit FakeBrowser(std::vector<std::string>& log) : log_(log) {}

  bool hasDocument = false;
  bool scriptsFail = false;  // RunScript raises, as a page without the function may
  bool navigationFails = false;
  std::vector<std::u16string> navigations;
  std::vector<std::string> scripts;  // scripts that reached a document
  std::vector<std::string> scriptsToPages;
  std::vector<std::string> preludes;                               // of scriptsToPages, in order
  std::vector<std::pair<std::string, std::string>> servedFolders;  // name, folder

  void Navigate(const std::u16string& address) override {
    if (navigationFails) throw platform::BrowserError("navigation refused");
    navigations.push_back(address);
    log_.push_back("navigate");
  }
  bool HasDocument() override { return hasDocument; }
  void RunScript(const std::string& script) override {
    if (scriptsFail) throw std::runtime_error("script error");
    scripts.push_back(script);
  }
  void ServeFolder(const std::string& name, const std::string& folder) override {
    servedFolders.emplace_back(name, folder);
  }
  void AddScriptToPages(const std::string& scriptFile, const std::string& prelude) override {
    scriptsToPages.push_back(scriptFile);
    preludes.push_back(prelude);
  }
  void SetExternalHandler(platform::ExternalHandler handler) override { external = std::move(handler); }

  platform::ExternalHandler external;

 private:
  std::vector<std::string>& log_;
};

}  // namespace tessaro::test
