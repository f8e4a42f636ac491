/*
 * Runs one launch: unpacks the book from the file named by the source switch, or else from the
 * program file itself, and opens its main file in a launcher window when services are given.
 * BookFolderLife then settles the book folder. The keep and handedOn flags choose the ending
 * passed to life.End, with Keep before HandOn before Remove. A lambda gives life the book's own
 * keep rule while keep is still false. Every path, including a thrown exception, calls finish
 * before leaving.
 */
#include "launcher/run_launcher.h"

#include <chrono>
#include <cstdint>

#include "common/paths.h"
#include "common/switches.h"
#include "launcher/book_folder.h"
#include "launcher/damaged_book.h"
#include "launcher/extract_book.h"
#include "launcher/launcher_window.h"

namespace tessaro::launcher {
namespace {

// Whole seconds since the system clock's epoch, taken once when the folder life is made.
std::int64_t SecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The start-up; services is null when there is no window system to open the book with.
void Launch(const std::vector<std::string>& args, platform::Files& files, platform::Places& places,
            platform::FileLocks& locks, const platform::ProgressFactory& progressFactory,
            const BookServices* services) {
  bool keep = false;
  bool handedOn = false;
  TExtractBook book(files, places, progressFactory);
  BookFolderLife life(
      files, locks,
      [&] { return keep || (book.FKeepFiles() && !IsReaderBook(files.Style(), book.MainFileName())); },
      SecondsNow());
  book.SetObserver(&life);
  const auto finish = [&] {
    life.End(keep ? BookEnding::Keep : handedOn ? BookEnding::HandOn : BookEnding::Remove);
  };
  std::string packageFile;
  // A package that is there but can't be unpacked whole is reported, after its files are gone.
  const auto reportDamage = [&] {
    const std::string message = DamagedBookMessage(book.Failure(), packageFile);
    if (services != nullptr && !message.empty()) services->ui.ShowInformation(message);
  };
  try {
    std::string source;
    // A package given with the source switch is a separate file, so keep starts true; otherwise
    // the running program itself holds the package.
    if (FindSwitchValue(args, kSourceSwitch, source) && files.FileExists(source)) {
      keep = true;
      packageFile = source;
    } else {
      packageFile = places.ProgramPath();
    }
    if (!book.Extract(packageFile)) {
      // A failed unpack clears keep, so even a source package's partial files are removed.
      keep = false;
      finish();
      reportDamage();
    } else {
      const std::string mainFile = book.MainFilePath();
      if (!mainFile.empty() && files.FileExists(mainFile)) {
        if (!keep) keep = book.FKeepFiles() && !IsReaderBook(files.Style(), mainFile);
        if (services != nullptr) {
          TfmLauncher form(services->ui);
          form.SetSessionEndHandler(finish);
          OpenBook(form, mainFile, *services, book.BookFolder());
          // HandOn is chosen only when the reader took the book and nothing keeps the folder.
          handedOn = form.readerHandedOn && !keep;
        }
      }
    }
  } catch (...) {
    // Settles the folder and reports damage, then rethrows so the caller still sees the error.
    finish();
    reportDamage();
    throw;
  }
  finish();
}

}  // namespace

void RunLauncher(const std::vector<std::string>& args, platform::Files& files, platform::Places& places,
                 const platform::ProgressFactory& progressFactory) {
  // Without window services, no book is opened and no damage message is shown.
  Launch(args, files, places, platform::SystemFileLocks(), progressFactory, nullptr);
}

void RunLauncher(const std::vector<std::string>& args, const BookServices& services,
                 const platform::ProgressFactory& progressFactory) {
  // Uses the system's file locks.
  RunLauncher(args, services, platform::SystemFileLocks(), progressFactory);
}

void RunLauncher(const std::vector<std::string>& args, const BookServices& services,
                 platform::FileLocks& locks, const platform::ProgressFactory& progressFactory) {
  Launch(args, services.files, services.places, locks, progressFactory, &services);
}

}  // namespace tessaro::launcher
