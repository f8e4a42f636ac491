#pragma once
// A browser control without an engine: it records what it was asked, and has a document once the
// test says the page has loaded.

#include <stdexcept>
#include <string>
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
  std::vector<std::string> scripts;        // scripts that reached a document
  std::vector<std::string> scriptsToPages;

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
  void AddScriptToPages(const std::string& scriptFile) override { scriptsToPages.push_back(scriptFile); }
  void SetExternalHandler(platform::ExternalHandler handler) override { external = std::move(handler); }

  platform::ExternalHandler external;

 private:
  std::vector<std::string>& log_;
};

}  // namespace tessaro::test
