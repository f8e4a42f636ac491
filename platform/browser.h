#pragma once
// The browser port: the platform's HTML browser control inside a window (see platform/ui.h,
// Window::WebBrowser). Pages load, render and run their scripts inside the control; the program
// only navigates and calls page functions.

#include <functional>
#include <stdexcept>
#include <string>

namespace tessaro::platform {

// A navigation the control refused.
class BrowserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A request from the page to its host through the page's external object (window.external);
// name is the method called, argument its one argument as text ("" when there is none).
struct ExternalCall {
  std::string name;
  std::string argument;
};
using ExternalHandler = std::function<void(const ExternalCall&)>;

class Browser {
 public:
  virtual ~Browser() = default;

  // Starts loading a file path or URL and returns at once, without waiting for the page. Throws
  // BrowserError when the control refuses the address. On Linux a path inside a served folder
  // (ServeFolder) loads from the program's own scheme, any other path as a file:// URI; pages
  // never read other files through file:// addresses.
  virtual void Navigate(const std::u16string& address) = 0;

  // True once a document exists in the control to run scripts in.
  virtual bool HasDocument() = 0;

  // Runs a script text (8-bit, system code page) as JavaScript in the page's window. Does nothing
  // when there is no document; an error the script raises, or a function the page doesn't define,
  // is swallowed. May run after the call returns, in the message loop.
  virtual void RunScript(const std::string& script) = 0;

  // Makes a folder's files reachable by the pages under name (see common/page_scheme.h): Navigate
  // and AddScriptToPages then take paths inside it as addresses of the program's own scheme, and
  // the pages load what lies in it by relative links. Must be called before Navigate. Windows:
  // nothing to do, its pages load from their paths.
  virtual void ServeFolder(const std::string& name, const std::string& folder) = 0;

  // Adds a script file (a path) to every page and frame loaded from now on, as a script element
  // put into the page when its document starts, after running the script text prelude there. Must
  // be called before Navigate. Windows: nothing is added (its Flash player is a registered
  // control, not a script).
  virtual void AddScriptToPages(const std::string& scriptFile, const std::string& prelude) = 0;

  // Gives the page an external object whose method calls reach handler (from the message loop).
  // Must be set before Navigate; a page loaded earlier has no external object. Windows: not yet
  // offered by the launcher's plain site; the handler is kept for the viewer's host.
  virtual void SetExternalHandler(ExternalHandler handler) = 0;
};

}  // namespace tessaro::platform
