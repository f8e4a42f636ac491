/*
 * Runs OpenBook end to end against fakes for the UI, places, processes and Flash components, with
 * real files in a temporary book folder. The fixture writes a book whose start page names
 * movies/main.swf and folio.xml. Open builds a fresh form, installs the whileShown hook that
 * stands in for the user, calls OpenBook and copies out the parameters the form was given. The
 * tests cover showing a valid page, refusals and their messages, a missing or too old Flash
 * player, the runtime-folder provision, reader books that wait on an outside process, and a
 * navigation error that is let through.
 */
#include "launcher/open_book.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/flash_runtime.h"
#include "support/fake_book_ports.h"
#include "support/fake_places.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace tessaro::launcher {
namespace {

using test::BookComponents;
using test::BookProcesses;

constexpr char kGoodPage[] =
    "<html><head><title>The Lighthouse Almanac</title>\n"
    "<script>\n"
    "var urlOfMain = \"movies/main.swf\";\n"
    "var urlOfFolio = \"folio.xml\";\n"
    "var useFullScreen = \"1\";\n"
    "</script></head></html>\n";

class OpenBookTest : public ::testing::Test {
 protected:
  // The folio is written beside the main movie because the page's folio value is resolved against
  // the main movie's folder, not the page's.
  OpenBookTest() {
    tmp.WriteFile("book/movies/main.swf", "FWS");
    tmp.WriteFile("book/movies/folio.xml", "<folio/>");
    components.playerFile = tmp.WriteFile("Flash.ocx", "MZ");
    places.programPath = tmp / "Launcher";
  }

  std::string Page(const std::string& name, const std::string& text) {
    return tmp.WriteFile("book/" + name, text);
  }

  // The hook is set after the form has made its window, so the whileShown a test assigns before
  // calling Open is the one ShowModal runs.
  int Open(const std::string& mainFile) {
    TfmLauncher form(ui);
    ui.window->whileShown = whileShown;
    result = OpenBook(form, mainFile, services);
    params = form.FParams;
    return result;
  }

  test::TempFolder tmp;
  test::FakeUi ui;
  test::FakePlaces places;
  BookProcesses processes;
  BookComponents components;
  BookServices services{ui, platform::SystemFiles(), places, processes, components};
  // By default the user closes the window as soon as it is shown.
  std::function<void(test::FakeWindow&)> whileShown = [](test::FakeWindow& w) { w.Close(); };
  int result = 0;
  TLaunchingPageParams params;
};

TEST_F(OpenBookTest, AStartPageIsShownWithItsTitleAndGetsKeyReleases) {
  const std::string page = Page("start.html", kGoodPage);
  std::vector<std::string> scripts;
  std::u16string caption;
  whileShown = [&](test::FakeWindow& w) {
    caption = w.caption;
    w.browser.hasDocument = true;
    w.Release(38);
    w.Press(27);  // the page asked for full screen
    scripts = w.browser.scripts;
    // Escape in full screen has already closed the window, so the hook only closes it if it is
    // still shown.
    if (w.shown) w.Close();
  };
  const int shown = Open(page);

  // A window ended by closing gives the cancel result, and the log shows that navigation came
  // before showing.
  EXPECT_EQ(shown, platform::kModalResultCancel);
  EXPECT_EQ(ui.log, (std::vector<std::string>{"navigate", "show", "close"}));
  EXPECT_EQ(caption, u"The Lighthouse Almanac");
  // Only the key release reaches the page; the escape press closed the window instead.
  EXPECT_EQ(scripts, (std::vector<std::string>{"handleKeyboard(38)"}));
  EXPECT_TRUE(params.UseFullScreen);
  EXPECT_TRUE(platform::SystemFiles().FileExists(params.UrlOfMain)) << params.UrlOfMain;
}

TEST_F(OpenBookTest, TheBrowserIsSentToTheStartPagePath) {
  const std::string page = Page("start.htm", kGoodPage);
  std::vector<std::u16string> navigations;
  whileShown = [&](test::FakeWindow& w) {
    navigations = w.browser.navigations;
    w.Close();
  };
  Open(page);
  // The browser is sent to the start page's own file path, widened byte for byte to UTF-16.
  EXPECT_EQ(navigations, (std::vector<std::u16string>{std::u16string(page.begin(), page.end())}));
}

TEST_F(OpenBookTest, AnUntitledPageGetsTheDefaultTitle) {
  std::string text = kGoodPage;
  // Only the title element is cut out, so the rest of the page still passes and just the caption
  // falls back to its default.
  text.replace(text.find("<title>"), std::string("<title>The Lighthouse Almanac</title>").size(), "");
  std::u16string caption;
  whileShown = [&](test::FakeWindow& w) {
    caption = w.caption;
    w.Close();
  };
  Open(Page("start.html", text));
  EXPECT_EQ(caption, u"Vellora Quint");
}

// Each row makes the book fail one check; the expected message is formatted with the start page's
// path.
struct RefusalCase {
  const char* label;
  bool flashInstalled;
  const char* pageName;  // written with kGoodPage unless pageText is given
  const char* pageText;
  const char* message;  // with %s for the main file's path
};

class RefusalTest : public OpenBookTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, ARefusedBookIsReportedAndNotShown) {
  const RefusalCase& c = GetParam();
  // An empty player file stands for Flash not being installed.
  if (!c.flashInstalled) components.playerFile.clear();
  const std::string page = Page(c.pageName, c.pageText ? c.pageText : kGoodPage);

  EXPECT_EQ(Open(page), kBookNotShown);
  EXPECT_EQ(ui.messages, (std::vector<std::string>{FormatMessage(c.message, page)}));
  EXPECT_EQ(ui.log.size(), 1u);  // the message only: no navigation, no showing
}

// The second row uses a .txt page yet expects the Flash message, which shows the player is checked
// before the page. The last row shows that settings written without blanks around the equals sign
// are not read, so the page counts as faulty.
INSTANTIATE_TEST_SUITE_P(
    Books, RefusalTest,
    ::testing::Values(RefusalCase{"no_flash", false, "start.html", nullptr, kFlashRequiredMessage},
                      RefusalCase{"flash_is_checked_before_the_page", false, "start.txt", nullptr,
                                  kFlashRequiredMessage},
                      RefusalCase{"not_an_html_file", true, "start.txt", nullptr, kPageErrorsMessage},
                      RefusalCase{"main_movie_not_named", true, "start.html",
                                  "<title>x</title>\nvar urlOfFolio = \"folio.xml\";\n", kPageErrorsMessage},
                      RefusalCase{"main_movie_missing", true, "start.html",
                                  "var urlOfMain = \"movies/gone.swf\";\nvar urlOfFolio = \"folio.xml\";\n",
                                  kPageErrorsMessage},
                      RefusalCase{"settings_without_blanks", true, "start.html",
                                  "var urlOfMain=\"movies/main.swf\";\nvar urlOfFolio=\"folio.xml\";\n",
                                  kPageErrorsMessage}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(OpenBookTest, FlashOlderThanNineIsRefused) {
  // A player version below 9 gets the same message as a missing player.
  components.playerVersion = "8,0,24,0";
  Open(Page("start.html", kGoodPage));
  EXPECT_EQ(ui.messages, (std::vector<std::string>{kFlashRequiredMessage}));
}

TEST_F(OpenBookTest, AMissingMainFileShowsNothing) {
  // With no start page on disk, OpenBook returns kBookNotShown with no message, navigation or
  // window.
  EXPECT_EQ(Open(tmp / "book/start.html"), kBookNotShown);
  EXPECT_TRUE(ui.log.empty());
}

TEST_F(OpenBookTest, ARuntimeFolderGoesIntoThePagesBeforeNavigation) {
  // With this provision the runtime's folder comes from TESSARO_FLASH_RUNTIME. Its script, a
  // configuration prelude and exactly two served folders must be on the browser by the time the
  // window is shown.
  components.provision = platform::FlashProvision::RuntimeFolder;
  tmp.WriteFile("ruffle/ruffle.js", "// runtime");
  processes.environment["TESSARO_FLASH_RUNTIME"] = tmp / "ruffle";
  std::vector<std::string> added;
  std::vector<std::string> preludes;
  std::vector<std::pair<std::string, std::string>> served;
  whileShown = [&](test::FakeWindow& w) {
    added = w.browser.scriptsToPages;
    preludes = w.browser.preludes;
    served = w.browser.servedFolders;
    w.Close();
  };
  Open(Page("start.html", kGoodPage));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(added, (std::vector<std::string>{tmp / "ruffle/ruffle.js"}));
  EXPECT_EQ(preludes, (std::vector<std::string>{kFlashRuntimeConfigScript}));
  // The pages reach the book's folder and the runtime's, nothing else.
  EXPECT_EQ(served, (std::vector<std::pair<std::string, std::string>>{{"book", tmp / "book"},
                                                                      {"flash-runtime", tmp / "ruffle"}}));
}

TEST_F(OpenBookTest, AReaderBookWaitsUntilTheReaderHasEnded) {
  // The reader's path comes from TESSARO_READER; the upper-case OPF extension still sends the book
  // to the reader.
  const std::string reader = tmp.WriteFile("reader", "#!");
  processes.environment["TESSARO_READER"] = reader;
  processes.pollsWhileRunning = 3;
  const std::string book = Page("book.OPF", "<package/>");

  EXPECT_EQ(Open(book), kBookNotShown);
  // The reader is started with its own path and then the book's path, each in double quotes.
  EXPECT_EQ(processes.started, (std::vector<std::string>{"\"" + reader + "\" \"" + book + "\""}));
  // Three polls see it running, the fourth sees it ended; then the timer is off again.
  EXPECT_EQ(ui.waits, 4);
  EXPECT_EQ(ui.log, (std::vector<std::string>{"timer on 500", "timer off"}));
  // A reader book never queries the Flash components.
  EXPECT_EQ(components.flashQueries, 0);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(OpenBookTest, AReaderBookWithoutAReaderEndsAtOnce) {
  // A reader path that doesn't exist means nothing is started, no timer runs and nothing is waited
  // for.
  processes.environment["TESSARO_READER"] = tmp / "no-such-reader";
  EXPECT_EQ(Open(Page("book.opf", "<package/>")), kBookNotShown);
  EXPECT_TRUE(processes.started.empty());
  EXPECT_EQ(ui.waits, 0);
  EXPECT_TRUE(ui.log.empty());
}

TEST_F(OpenBookTest, AReaderThatCantStartIsNotWaitedFor) {
  processes.environment["TESSARO_READER"] = tmp.WriteFile("reader", "#!");
  // When the reader fails to start, nothing is waited for.
  processes.startFails = true;
  EXPECT_EQ(Open(Page("book.opf", "<package/>")), kBookNotShown);
  EXPECT_EQ(ui.waits, 0);
}

TEST_F(OpenBookTest, ARefusedNavigationEscapes) {
  const std::string page = Page("start.html", kGoodPage);
  // The form is built here rather than through Open, so the browser can refuse navigation before
  // OpenBook runs; the BrowserError leaves OpenBook as it was raised.
  TfmLauncher form(ui);
  ui.window->browser.navigationFails = true;
  EXPECT_THROW(OpenBook(form, page, services), platform::BrowserError);
}

}  // namespace
}  // namespace tessaro::launcher
