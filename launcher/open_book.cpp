/*
 * Opens an unpacked book. OpenBook checks that the main file exists and sends an ".opf" book to
 * the reader program through StartReader and WaitForReader. Any other book must pass the Flash
 * runtime check and the page settings check; its folder is then served, the runtime script is
 * added where needed, and the window is shown modally. WaitForReader shares state with
 * TfmLauncher: the window's timer sets FProcessEnded, and the number of checks decides
 * readerHandedOn.
 */
#include "launcher/open_book.h"

#include <algorithm>

#include "common/ascii_case.h"
#include "common/flash_runtime.h"
#include "common/page_scheme.h"
#include "common/paths.h"
#include "launcher/flash_player.h"
#include "launcher/page_params.h"
#include "launcher/reader_program.h"
#include "launcher/start_reader.h"

namespace tessaro::launcher {
namespace {

// The wait is a loop on the GUI thread: the timer, which runs from the message loop, is the only
// thing that ends it. Sleeping until the next message, instead of polling, keeps the CPU idle.
void WaitForReader(TfmLauncher& form, platform::Ui& ui) {
  // Cleared before the timer starts, so a value left over from an earlier wait can't end this one
  // at once.
  form.FProcessEnded = false;
  form.SetProcessCheckingEnabled(true);
  while (!form.FProcessEnded) ui.WaitForMessages();
  form.SetProcessCheckingEnabled(false);
  // A reader gone by the tenth 500 ms check (about 5 s) sets readerHandedOn. A reader still
  // running at the 11th check, or a wait ended by the end of the session, leaves it false.
  form.readerHandedOn = !form.SessionEnded() && form.ProcessChecks() <= kHandOffChecks;
  // The process handle is released only after the timer has stopped, because each timer tick reads
  // it.
  form.FProcessInfo.reset();
}

// On a platform whose Flash runtime is a script, the runtime goes into every page of the book.
void AddFlashRuntime(TfmLauncher& form, const BookServices& services) {
  if (services.components.FlashProvisionKind() != platform::FlashProvision::RuntimeFolder) return;
  const std::string folder = FindFlashRuntime(services.files, services.processes, services.places);
  if (!folder.empty()) AddFlashRuntimeToPages(form.WebBrowser(), services.files.Style(), folder);
}

}  // namespace

bool IsReaderBook(PathStyle style, const std::string& mainFile) {
  return AsciiLowerCase(ExtractFileExt(style, mainFile)) == ".opf";
}

std::string FormatMessage(const char* format, const std::string& arg) {
  std::string text = format;
  // Only the first "%s" is replaced; a format without one is returned unchanged.
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, arg);
  return text;
}

bool StartReader(TfmLauncher& form, const std::string& mainFile, const BookServices& services) {
  const std::string reader = ReaderProgramPath(services.processes, services.components);
  if (reader.empty()) return false;
  form.FProcessInfo = StartReaderProcess(services.files, services.processes, reader, mainFile);
  return form.FProcessInfo != nullptr;
}

int OpenBook(TfmLauncher& form, const std::string& mainFile, const BookServices& services,
             const std::string& bookFolder) {
  platform::Files& files = services.files;
  if (!files.FileExists(mainFile)) return kBookNotShown;

  if (IsReaderBook(files.Style(), mainFile)) {
    if (StartReader(form, mainFile, services)) WaitForReader(form, services.ui);
    return kBookNotShown;
  }

  if (!IsFlashPlayerInstalled(kMinimumFlashVersion, services.components, files, services.processes,
                              services.places)) {
    services.ui.ShowInformation(kFlashRequiredMessage);
    return kBookNotShown;
  }
  if (!files.FileExists(mainFile)) {
    services.ui.ShowInformation(FormatMessage(kMissingMainFileMessage, mainFile));
    return kBookNotShown;
  }
  if (!LoadPageParams(files, mainFile, form.FParams)) {
    services.ui.ShowInformation(FormatMessage(kPageErrorsMessage, mainFile));
    return kBookNotShown;
  }
  // The default is set before the page is shown, so FormShow, which runs when the modal window
  // appears, always finds a title.
  if (form.FParams.Title.empty()) form.FParams.Title = kDefaultTitle;

  form.WebBrowser().ServeFolder(kBookFolderName,
                                bookFolder.empty() ? ExtractFileDir(files.Style(), mainFile) : bookFolder);
  AddFlashRuntime(form, services);
  form.WebBrowser().Navigate(services.ui.FromSystemText(mainFile));
  return form.Window().ShowModal();
}

}  // namespace tessaro::launcher
