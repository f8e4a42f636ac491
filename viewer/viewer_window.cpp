/*
 * Builds and runs the viewer window. The constructor works out the link base from the program's
 * path and calls FormCreate, which places the window, loads the link definitions, attaches the
 * interface object and reads the page-number switch. ShowViewer then takes the start page's title,
 * serves its folder, navigates with the page number as a query and shows the window modally. While
 * it is shown, requests reach HandleRequest, which brings the window forward, runs page scripts or
 * opens links. FExternal, FPageNumber, FUrlDefinitions and linkBase_ are set before ShowViewer and
 * read while requests are handled.
 */
#include "viewer/viewer_window.h"

#include <charconv>
#include <exception>

#include "common/flash_runtime.h"
#include "common/page_scheme.h"
#include "common/page_title.h"
#include "common/switches.h"
#include "viewer/application_id.h"

namespace tessaro::viewer {

std::int32_t PageNumberFromText(const std::string& text) {
  // A leading '+' is skipped because std::from_chars accepts only '-'. "+-5" keeps the '+', so it
  // fails. "+" alone or an empty text fails too.
  const std::size_t start = text.size() > 1 && text[0] == '+' && text[1] != '-' ? 1 : 0;
  std::int32_t number = 0;
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, number);
  // The whole text must parse: "12" gives 12, "12a" gives 0, and a value beyond 32 bits fails with
  // result_out_of_range and gives 0.
  return error == std::errc() && end == last ? number : 0;
}

TfmLauncher::TfmLauncher(ViewerServices& services)
    : services_(services), window_(services.ui.MakeViewerWindow(*this)) {
  const PathStyle style = services.files.Style();
  const std::string program = services.places.ProgramPath();
  // linkBase_ holds the folder and drive of the program's path in the files' style. Link
  // resolution and the application id both read it.
  linkBase_ = {style, ExtractFilePath(style, program), ExtractFileDrive(style, program)};
  window_->SetEditText("edtMock");
  window_->SetEditBounds(edtMock_);
  // FormCreate catches its own errors, so construction completes even when a step fails.
  FormCreate();
}

TfmLauncher::~TfmLauncher() = default;

void TfmLauncher::FormCreate() {
  try {
    PlaceOverWorkArea(*window_);

    // If this throws, every later step (interface object, page number, edit bounds) is skipped and
    // FUrlDefinitions stays null.
    FUrlDefinitions = LoadUrlDefinitions(services_.files, linkBase_.folder);

    // The browser host fills the client area by itself. Without the interface object the page
    // simply has no external object.
    try {
      // A failing factory is caught here on its own, so the viewer runs without an external
      // object. Errors from ExposeTo or SetHostWindow still reach the outer handlers.
      if (services_.createInterfaceObject) FExternal = services_.createInterfaceObject();
    } catch (...) {
      FExternal.reset();
    }
    if (FExternal) {
      FExternal->ExposeTo(window_->WebBrowser());
      FExternal->SetHostWindow(*window_);
    }

    std::string value;
    // A missing switch and an unreadable value both leave page 0.
    FPageNumber = 0;
    if (FindSwitchValue(CommandLineArguments(services_.processes.CommandLine()), kPageNumberSwitch, value))
      FPageNumber = PageNumberFromText(value);

    edtMock_ = AboveClientArea(kEdtMockDesign);
    window_->SetEditBounds(edtMock_);
  } catch (const std::exception& error) {
    services_.ui.ShowError(error.what());
  } catch (...) {
    services_.ui.ShowError("Unknown error.");
  }
}

int TfmLauncher::ShowViewer(const std::string& pagePath) {
  platform::Files& files = services_.files;
  // The window is never shown for a missing page.
  if (!files.FileExists(pagePath)) return platform::kModalResultCancel;
  FTitle = ReadPageTitle(platform::ReadWholeFile(files, pagePath));
  if (FTitle.empty()) FTitle = kDefaultTitle;
  // With FPageNumber 7 the address is "<pagePath>?pn=7"; -3 gives "?pn=-3".
  const std::string address = pagePath + "?pn=" + std::to_string(FPageNumber);
  // The folder and the runtime are served before Navigate, so they are already in place when the
  // page loads.
  ServePages(ExtractFileDir(files.Style(), pagePath));
  window_->WebBrowser().Navigate(services_.ui.FromSystemText(address));
  window_->AcceptOutsideRequests(ViewerApplicationId(linkBase_.folder));
  return window_->ShowModal();
}

void TfmLauncher::ServePages(const std::string& folder) {
  platform::Browser& browser = window_->WebBrowser();
  browser.ServeFolder(kBookFolderName, folder);
  // A platform whose Flash runtime is a script gets it into the pages, found as the launcher finds it.
  if (services_.components.FlashProvisionKind() != platform::FlashProvision::RuntimeFolder) return;
  const std::string runtime = FindFlashRuntime(services_.files, services_.processes, services_.places);
  // An empty path means no runtime was found, and the pages get none.
  if (!runtime.empty()) AddFlashRuntimeToPages(browser, services_.files.Style(), runtime);
}

void TfmLauncher::FormShow() { ShowTitle(services_.ui, *window_, FTitle); }

bool TfmLauncher::HandleChildKey(const platform::KeyMessage& message) {
  // The viewer has no key of its own for closing the window.
  return tessaro::HandleChildKey(*window_, message, false);
}

void TfmLauncher::RunPageScript(const std::string& text) {
  tessaro::RunPageScript(window_->WebBrowser(), text);
}

void TfmLauncher::Activate() {
  window_->Restore();
  window_->ForceForeground();
}

void TfmLauncher::HandleRequest(const platform::WindowRequest& request) {
  try {
    switch (request.message) {
      case platform::WM_VIEWER_ACTIVATE:
        Activate();
        break;
      case platform::WM_VIEWER_FLIPTOPAGE:
        Activate();
        // The parameter is a signed 32-bit page number, whatever the sender widened it to.
        RunPageScript(PageCall(kFlipToPageFormat, static_cast<std::int32_t>(request.parameter)));
        break;
      case platform::WM_VIEWER_OPENLINK:
        OpenLink();
        break;
      default:
        break;
    }
  } catch (const std::exception& error) {
    services_.ui.ShowError(error.what());
  } catch (...) {
    // Nothing may leave through the window system's callbacks.
    services_.ui.ShowError("Unknown error.");
  }
}

void TfmLauncher::OpenLink() {
  if (!FExternal) return;
  // GetRequestText is called before the link text is read.
  FExternal->GetRequestText();
  const std::string link = services_.ui.ToSystemText(FExternal->GetLinkText());
  std::string path;
  // FUrlDefinitions may be null when loading it failed in FormCreate.
  if (!ResolveLink(services_.files, link, FUrlDefinitions.get(), linkBase_, path)) {
    services_.ui.ShowInformation(kInvalidLinkMessage + link);
    return;
  }
  if (!OpenWithShell(services_.shell, linkBase_.style, path, window_.get()))
    services_.ui.ShowInformation(kNoApplicationMessage + path);
}

}  // namespace tessaro::viewer
