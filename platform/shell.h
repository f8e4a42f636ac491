#pragma once
// The shell port: opening a file with the program the desktop associates with it.

#include <string>

namespace tessaro::platform {

class Window;

class Shell {
 public:
  virtual ~Shell() = default;

  // Asks the desktop to open file with verb ("" : the file type's default action), shown normally,
  // with owner (may be null) as the owner of any window the desktop shows about it. True when the
  // desktop accepted the request; a program started for it runs on by itself.
  // Windows: ShellExecuteA with no parameters and no working folder, SW_SHOWNORMAL; success when
  // it returns more than 32. file is passed as given (quotes included).
  // Linux: the desktop's default application for the file's content type (GIO), given the file as
  // a file, not as a quoted text; there are no verbs besides the default action, so any other verb
  // is refused.
  virtual bool Open(const std::string& file, const std::string& verb, Window* owner) = 0;

  // Whether opening file would run it as a program rather than show it as a document.
  // Linux: its content type can be executable (GIO) and is a program type, a desktop entry, or
  // text marked executable (GIO counts every text type as possibly executable; an ordinary text
  // or HTML file is only shown). Windows: false; the shell's own rules decide.
  virtual bool IsProgram(const std::string& file) = 0;
};

Shell& SystemShell();

}  // namespace tessaro::platform
