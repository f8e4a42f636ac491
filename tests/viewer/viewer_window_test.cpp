// The viewer window: placement, the page number, the address and caption, keys, and the requests
// that arrive from the page or from other programs.

#include "viewer/viewer_window.h"

#include <gtest/gtest.h>

#include "support/fake_places.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"
#include "viewer/viewer_fakes.h"

namespace tessaro::viewer {
namespace {

// Connects the window to fakes: a temporary folder holding the page, places whose program path
// lies in that folder, a UI that records calls in its log, one RegistrarMachine serving as both
// processes and components, and a shell that records its attempts.
class ViewerWindowTest : public ::testing::Test {
 protected:
  ViewerWindowTest() {
    // Putting the program inside the temporary folder lets tests put files such as
    // UrlDefinition.xml beside it, where the window looks for them.
    places.programPath = folder / "VelloraQuint";
    // The default page has its title on its third line, which the title cases also test.
    page = folder.WriteFile("velloraquint.html", "<html>\n<head>\n<TITLE>My Book</TITLE>\n");
  }

  // Each call builds new services; the factory records the object it made in object, so tests can
  // set its link text or make it fail after the form exists.
  std::unique_ptr<TfmLauncher> MakeForm() {
    // The services live in the fixture, so they outlive the form that each test makes from them;
    // machine is passed twice, first as processes and then as components.
    services = std::make_unique<ViewerServices>(
        ViewerServices{ui, platform::SystemFiles(), places, machine, machine, shell,
                       [this]() -> std::unique_ptr<platform::InterfaceObject> {
                         if (noObject) return nullptr;
                         auto made = std::make_unique<test::FakeInterfaceObject>(ui.log);
                         // The flag is copied when the object is made, so a test must set
                         // hostWindowFails before MakeForm.
                         made->hostWindowFails = hostWindowFails;
                         object = made.get();
                         return made;
                       }});
    return std::make_unique<TfmLauncher>(*services);
  }

  test::TempFolder folder;
  std::string page;
  test::FakePlaces places;
  test::FakeUi ui;
  test::RegistrarMachine machine;
  test::FakeShell shell;
  std::unique_ptr<ViewerServices> services;
  test::FakeInterfaceObject* object = nullptr;
  bool noObject = false;
  bool hostWindowFails = false;
};

// The log shows the order: the window is made and placed, the object is exposed to the browser,
// and only then does the object get the window. After that hand-over succeeds, the edit box sits
// above the client area, at a negative top.
TEST_F(ViewerWindowTest, CreationPlacesTheWindowThenHandsTheObjectTheWindow) {
  ui.prepareWindow = [](test::FakeWindow& w) { w.workArea = platform::Rect{0, 40, 1280, 1024}; };
  auto form = MakeForm();
  EXPECT_EQ(ui.window->bounds, (platform::Rect{0, 40, 1280, 1024}));
  EXPECT_EQ(ui.log, (std::vector<std::string>{"viewer window", "external object", "host window"}));
  EXPECT_EQ(object->host, &form->Window());
  EXPECT_EQ(ui.window->editBounds, (platform::Rect{24, -32, 145, -11}));
  EXPECT_EQ(ui.window->editText, "edtMock");
}

// With no work area the window takes the whole 1024 by 768 screen of the fake UI.
TEST_F(ViewerWindowTest, WithoutAWorkAreaTheWindowCoversTheScreen) {
  ui.prepareWindow = [](test::FakeWindow& w) { w.workArea.reset(); };
  auto form = MakeForm();
  EXPECT_EQ(ui.window->bounds, (platform::Rect{0, 0, 1024, 768}));
}

// The object's exception text reaches the error list. The /pn=12 switch is not applied, and the
// edit box keeps its top of 32 instead of moving to -32.
TEST_F(ViewerWindowTest, ARefusedHostWindowIsShownAndLeavesPageZero) {
  hostWindowFails = true;
  machine.args = {"VelloraQuint", "/pn=12"};
  auto form = MakeForm();
  EXPECT_EQ(ui.errors, std::vector<std::string>{"the object refused the window"});
  EXPECT_EQ(form->FPageNumber, 0);
  EXPECT_EQ(ui.window->editBounds.top, 32);
}

// With the factory returning null, the page switch is still read, and an open-link request passes
// without any message.
TEST_F(ViewerWindowTest, WithoutAnObjectEverythingElseWorks) {
  noObject = true;
  machine.args = {"VelloraQuint", "/pn=3"};
  auto form = MakeForm();
  EXPECT_EQ(form->FPageNumber, 3);
  EXPECT_TRUE(ui.errors.empty());
  form->HandleRequest({platform::WM_VIEWER_OPENLINK, 0});
  EXPECT_TRUE(ui.messages.empty());
}

struct PageNumberCase {
  const char* name;
  std::vector<std::string> args;
  const char* addressEnd;
};

class PageNumberTest : public ViewerWindowTest, public ::testing::WithParamInterface<PageNumberCase> {};

// The fake window closes itself as soon as it is shown, so ShowViewer returns Cancel after exactly
// one navigation to the page path plus "?pn=N".
TEST_P(PageNumberTest, TheAddressCarriesThePageNumber) {
  machine.args = GetParam().args;
  ui.prepareWindow = [](test::FakeWindow& w) {
    w.whileShown = [](test::FakeWindow& shown) { shown.Close(); };
  };
  auto form = MakeForm();
  EXPECT_EQ(form->ShowViewer(page), platform::kModalResultCancel);
  ASSERT_EQ(ui.window->browser.navigations.size(), 1u);
  EXPECT_EQ(ui.window->browser.navigations[0], ui.FromSystemText(page + GetParam().addressEnd));
}

// The switch matches in either case, and with "/pn=" followed by "/pn=3" the result is 3. The
// value must be a whole signed 32-bit number at the start of an argument, so "abc", "7x",
// 2147483648 and "x/pn=5" all give 0, while -4 is kept.
INSTANTIATE_TEST_SUITE_P(
    Switches, PageNumberTest,
    ::testing::Values(PageNumberCase{"none", {"VelloraQuint"}, "?pn=0"},
                      PageNumberCase{"upper_case_switch", {"VelloraQuint", "/PN=12"}, "?pn=12"},
                      PageNumberCase{"empty_switch_then_value", {"VelloraQuint", "/pn=", "/pn=3"}, "?pn=3"},
                      PageNumberCase{"not_a_number", {"VelloraQuint", "/pn=abc"}, "?pn=0"},
                      PageNumberCase{"switch_not_at_the_start", {"VelloraQuint", "x/pn=5"}, "?pn=0"},
                      PageNumberCase{"negative", {"VelloraQuint", "/pn=-4"}, "?pn=-4"},
                      PageNumberCase{"beyond_32_bits", {"VelloraQuint", "/pn=2147483648"}, "?pn=0"},
                      PageNumberCase{"trailing_text", {"VelloraQuint", "/pn=7x"}, "?pn=0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TitleCase {
  const char* name;
  std::string page;
  std::u16string caption;
};

class TitleTest : public ViewerWindowTest, public ::testing::WithParamInterface<TitleCase> {};

// The caption is the text inside the TITLE tag, found on any line and written in either case; the
// application title is that text turned into system text.
TEST_P(TitleTest, TheCaptionIsThePagesTitle) {
  page = folder.WriteFile("velloraquint.html", GetParam().page);
  ui.prepareWindow = [](test::FakeWindow& w) {
    w.whileShown = [](test::FakeWindow& shown) { shown.Close(); };
  };
  auto form = MakeForm();
  form->ShowViewer(page);
  EXPECT_EQ(ui.window->caption, GetParam().caption);
  EXPECT_EQ(ui.window->applicationTitle, ui.ToSystemText(GetParam().caption));
}

// An empty title or no title falls back to "Vellora Quint".
INSTANTIATE_TEST_SUITE_P(
    Pages, TitleTest,
    ::testing::Values(TitleCase{"title_on_line_3", "a\nb\n<TITLE>My Book</TITLE>\n", u"My Book"},
                      TitleCase{"empty_title", "<title></title>\n", u"Vellora Quint"},
                      TitleCase{"two_lines_without_title", "<html>\n</html>", u"Vellora Quint"}),
    [](const auto& info) { return std::string(info.param.name); });

// The runtime folder comes from the TESSARO_FLASH_RUNTIME environment variable. The browser serves
// the page's folder as "book" and that folder as "flash-runtime", and it adds the runtime's script
// to the pages before the single navigation.
TEST_F(ViewerWindowTest, ThePagesGetTheirFolderAndTheFlashRuntimeFoundAsTheLauncherFindsIt) {
  machine.flash = platform::FlashProvision::RuntimeFolder;
  folder.WriteFile("runtime/ruffle.js", "// runtime");
  machine.environment["TESSARO_FLASH_RUNTIME"] = folder / "runtime";
  ui.prepareWindow = [](test::FakeWindow& w) {
    w.whileShown = [](test::FakeWindow& shown) { shown.Close(); };
  };
  auto form = MakeForm();
  form->ShowViewer(page);
  const test::FakeBrowser& browser = ui.window->browser;
  EXPECT_EQ(browser.servedFolders, (std::vector<std::pair<std::string, std::string>>{
                                       {"book", ExtractFileDir(platform::SystemFiles().Style(), page)},
                                       {"flash-runtime", folder / "runtime"}}));
  EXPECT_EQ(browser.scriptsToPages, (std::vector<std::string>{folder / "runtime/ruffle.js"}));
  EXPECT_EQ(browser.navigations.size(), 1u);
}

// A page that doesn't exist returns Cancel without showing the window or navigating.
TEST_F(ViewerWindowTest, AMissingPageShowsNothing) {
  auto form = MakeForm();
  EXPECT_EQ(form->ShowViewer(folder / "gone.html"), platform::kModalResultCancel);
  EXPECT_FALSE(ui.window->shown);
  EXPECT_TRUE(ui.window->browser.navigations.empty());
}

TEST_F(ViewerWindowTest, OtherProgramsReachTheViewerOfThisFolder) {
  ui.prepareWindow = [](test::FakeWindow& w) {
    w.whileShown = [](test::FakeWindow& shown) { shown.Close(); };
  };
  auto form = MakeForm();
  form->ShowViewer(page);
  // Only the prefix is checked, because what follows depends on the folder of each run.
  EXPECT_EQ(ui.window->applicationId.rfind("org.tessaro.VelloraQuint.B", 0), 0u);
}

// A press, a character and a release of key 65 produce a single handleKeyboard(65) call, from the
// release, and the window stays open.
TEST_F(ViewerWindowTest, OnlyKeyReleasesReachThePage) {
  auto form = MakeForm();
  ui.window->browser.hasDocument = true;
  ui.window->Press(65);
  ui.window->Send(platform::kCharMessage, 65);
  ui.window->Release(65);
  EXPECT_EQ(ui.window->browser.scripts, std::vector<std::string>{"handleKeyboard(65)"});
  EXPECT_EQ(ui.window->closeCount, 0);
}

// The flip request restores the window and brings it to the front before flipToPage runs.
TEST_F(ViewerWindowTest, AFlipRestoresAMinimisedWindowThenTurnsThePage) {
  auto form = MakeForm();
  ui.window->browser.hasDocument = true;
  ui.window->minimised = true;
  ui.window->Send(platform::WindowRequest{platform::WM_VIEWER_FLIPTOPAGE, 7});
  EXPECT_FALSE(ui.window->minimised);
  EXPECT_TRUE(ui.window->foreground);
  EXPECT_EQ(ui.window->browser.scripts, std::vector<std::string>{"flipToPage(7)"});
  // A sender that put a negative number into a wider parameter still means that number.
  ui.window->Send(platform::WindowRequest{platform::WM_VIEWER_FLIPTOPAGE, 0xFFFFFFFE});
  EXPECT_EQ(ui.window->browser.scripts.back(), "flipToPage(-2)");
}

// Before a document exists the flip script is dropped, and a failing script produces no error.
TEST_F(ViewerWindowTest, ScriptsBeforeTheDocumentOrFailingAreLostQuietly) {
  auto form = MakeForm();
  ui.window->Send(platform::WindowRequest{platform::WM_VIEWER_FLIPTOPAGE, 1});
  EXPECT_TRUE(ui.window->browser.scripts.empty());
  ui.window->browser.hasDocument = true;
  ui.window->browser.scriptsFail = true;
  ui.window->Release(38);
  EXPECT_TRUE(ui.errors.empty());
}

class OpenLinkTest : public ViewerWindowTest {
 protected:
  // The link text is set after MakeForm, because object is only assigned when the form creates it.
  std::unique_ptr<TfmLauncher> FormWithLink(const std::u16string& link) {
    auto form = MakeForm();
    object->linkText = link;
    return form;
  }
};

TEST_F(OpenLinkTest, ADefinedIdOpensItsFileByTheDefaultAction) {
  folder.WriteFile("UrlDefinition.xml",
                   "<definitions><definition id='guide' url='docs/guide.pdf'/></definitions>");
  const std::string file = folder.WriteFile("docs/guide.pdf", "%PDF");
  auto form = FormWithLink(u"LinkToId:guide");
  // Clearing the log leaves only the calls the request makes: the request text, then the link
  // text.
  ui.log.clear();
  ui.window->Send(platform::WindowRequest{platform::WM_VIEWER_OPENLINK, 0});
  EXPECT_EQ(ui.log, (std::vector<std::string>{"request text", "link text"}));
  // The id resolves through UrlDefinition.xml to the full file path, and the empty verb is the
  // shell's default action.
  EXPECT_EQ(shell.attempts, std::vector<std::string>{"|" + file});
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(OpenLinkTest, AnUndefinedIdIsReportedWithTheRequest) {
  auto form = FormWithLink(u"LinkToId:missing");
  ui.window->Send(platform::WindowRequest{platform::WM_VIEWER_OPENLINK, 0});
  // The message is followed by CRLF and the link text, and the shell is never tried.
  EXPECT_EQ(ui.messages,
            std::vector<std::string>{"URL of link does not exist or invalid.\r\nLinkToId:missing"});
  EXPECT_TRUE(shell.attempts.empty());
}

TEST_F(OpenLinkTest, AFileNoProgramTakesIsReportedWithItsPath) {
  const std::string file = folder.WriteFile("media/clip.xyz", "x");
  // With no accepted verbs every Open fails, so all three attempts are made before the message
  // names the resolved path.
  shell.acceptedVerbs.clear();
  auto form = FormWithLink(u"LinkToUrl:media/clip.xyz");
  ui.window->Send(platform::WindowRequest{platform::WM_VIEWER_OPENLINK, 0});
  EXPECT_EQ(shell.attempts.size(), 3u);
  EXPECT_EQ(ui.messages,
            std::vector<std::string>{"Could not find a proper application to open your link.\r\n" + file});
}

TEST_F(OpenLinkTest, AFailingObjectIsShownAsAnErrorAndTheRequestDropped) {
  auto form = FormWithLink(u"LinkToUrl:a.pdf");
  // GetLinkText throws, and its text becomes an error instead of a link message.
  object->linkTextFails = true;
  ui.window->Send(platform::WindowRequest{platform::WM_VIEWER_OPENLINK, 0});
  EXPECT_EQ(ui.errors, std::vector<std::string>{"no link text"});
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace tessaro::viewer
