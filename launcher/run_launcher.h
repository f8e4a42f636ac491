#pragma once
// The launcher's start-up: choose the package file, unpack it, find the book's main file, and
// decide whether the unpacked files stay.

#include <string>
#include <vector>

#include "platform/progress_dialog.h"
#include "launcher/open_book.h"
#include "platform/file_locks.h"
#include "platform/files.h"
#include "platform/places.h"

namespace tessaro::launcher {

// The switch that names a package file to use instead of the program file.
inline constexpr char kSourceSwitch[] = "/source=";
// The one line written to standard error when there is no window system to show anything on.
inline constexpr char kNoDisplayMessage[] =
    "Launcher: nothing was opened because there is no display to show the book on (DISPLAY is unset or "
    "unreachable).";

// Runs the launcher once. args are the program's arguments, args[0] being its own path (not
// searched for switches). The package is the file named by "/source=" when that names an existing
// file, else the running program file (places.ProgramPath()).
// The book folder stays afterwards when the package came from a "/source=" file (unless the
// extraction returned false), or when the header asks to keep the files and the main file exists
// and is not an ".opf" book; otherwise it is deleted, also when an error escapes. Errors (an
// unreadable package, a file that can't be written) propagate to the caller after that clean-up.
void RunLauncher(const std::vector<std::string>& args, platform::Files& files, platform::Places& places,
                 const platform::ProgressFactory& progressFactory);

// The same, and then, when the main file exists, the book is opened (OpenBook) in a launcher
// window made for it, which is destroyed before the book folder is removed. The book folder stays
// by the same rules; files and places are those of services.
void RunLauncher(const std::vector<std::string>& args, const BookServices& services,
                 const platform::ProgressFactory& progressFactory);

// The same, with the locks that tell launchers of one book folder from each other (the overloads
// above use the machine's). While the book is open the folder is held; at the end, the files this
// launch unpacked are removed only when no other launcher holds the folder, and a reader program
// that ended within kHandOffChecks leaves them for a later sweep (launcher/book_folder.h). A
// package that is there but can't be unpacked whole (DamagedBookMessage) is reported in a message
// box once its files are gone; a file with no package ends quietly. The end of the session closes
// the book as the user would, and the clean-up runs before the end is answered.
void RunLauncher(const std::vector<std::string>& args, const BookServices& services,
                 platform::FileLocks& locks, const platform::ProgressFactory& progressFactory);

}  // namespace tessaro::launcher
