#pragma once
// Showing an unpacked book: an ".opf" book goes to the reader program, which is waited for; any
// other main file is a start page, shown in the launcher's window after two checks.

#include <string>

#include "launcher/launcher_window.h"
#include "platform/components.h"
#include "platform/files.h"
#include "platform/places.h"
#include "platform/processes.h"
#include "platform/ui.h"

namespace tessaro::launcher {

inline constexpr char kFlashRequiredMessage[] =
    "Adobe Flash Player 9 is required. Please install and launch again.";
inline constexpr char kMissingMainFileMessage[] = "%s does not exist.";
inline constexpr char kPageErrorsMessage[] = "There are some errors in %s.";
// The window's caption when the start page has no title.
inline constexpr char16_t kDefaultTitle[] = u"Vellora Quint";
// The Flash version books need.
inline constexpr char kMinimumFlashVersion[] = "9";
// What OpenBook returns when it doesn't show the window (as Windows' IDCANCEL).
inline constexpr int kBookNotShown = 2;

// Everything outside the window that opening a book consults.
struct BookServices {
  platform::Ui& ui;
  platform::Files& files;
  platform::Places& places;
  platform::Processes& processes;
  platform::Components& components;
};

// True when mainFile's extension is ".opf", in any letter case: a book for the reader program.
bool IsReaderBook(PathStyle style, const std::string& mainFile);

// The text of a message with one "%s", which becomes arg.
std::string FormatMessage(const char* format, const std::string& arg);

// Dispatches on mainFile. Nothing happens when it doesn't exist. An ".opf" book (extension in any
// letter case) starts the reader program and returns once that program has ended, handling
// messages meanwhile; the window is never shown. Any other file: the Flash runtime must be
// installed, the file must exist and its page settings must be complete (each failure is reported
// in a message box and nothing is shown); then the window shows the page modally, titled with the
// page's title (kDefaultTitle when it has none), until it is closed. Returns kBookNotShown, or the
// modal result. Errors of the browser control or of reading the page propagate. The pages are
// served from bookFolder ("": the main file's folder), so they reach every file of the book.
int OpenBook(TfmLauncher& form, const std::string& mainFile, const BookServices& services,
             const std::string& bookFolder = {});

// Starts the reader program on mainFile and keeps it in form.FProcessInfo. False, with nothing
// started, when there is no reader program or it can't be started.
bool StartReader(TfmLauncher& form, const std::string& mainFile, const BookServices& services);

}  // namespace tessaro::launcher
