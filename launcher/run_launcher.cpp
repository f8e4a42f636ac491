#include "launcher/run_launcher.h"

#include "common/paths.h"
#include "common/switches.h"
#include "launcher/extract_book.h"
#include "launcher/launcher_window.h"

namespace tessaro::launcher {
namespace {

// The start-up; services is null when there is no window system to open the book with.
void Launch(const std::vector<std::string>& args, platform::Files& files, platform::Places& places,
            const ProgressFactory& progressFactory, const BookServices* services) {
  bool keep = false;
  TExtractBook book(files, places, progressFactory);
  try {
    std::string packageFile;
    std::string source;
    if (FindSwitchValue(args, kSourceSwitch, source) && files.FileExists(source)) {
      keep = true;
      packageFile = source;
    } else {
      packageFile = places.ProgramPath();
    }
    if (!book.Extract(packageFile)) {
      keep = false;
    } else {
      const std::string mainFile = book.MainFilePath();
      if (!mainFile.empty() && files.FileExists(mainFile)) {
        if (!keep) keep = book.FKeepFiles() && !IsReaderBook(files.Style(), mainFile);
        if (services != nullptr) {
          TfmLauncher form(services->ui);
          OpenBook(form, mainFile, *services, book.BookFolder());
        }
      }
    }
  } catch (...) {
    if (!keep) book.DiscardBookFolder();
    throw;
  }
  if (!keep) book.DiscardBookFolder();
}

}  // namespace

void RunLauncher(const std::vector<std::string>& args, platform::Files& files, platform::Places& places,
                 const ProgressFactory& progressFactory) {
  Launch(args, files, places, progressFactory, nullptr);
}

void RunLauncher(const std::vector<std::string>& args, const BookServices& services,
                 const ProgressFactory& progressFactory) {
  Launch(args, services.files, services.places, progressFactory, &services);
}

}  // namespace tessaro::launcher
