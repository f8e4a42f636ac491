/*
 * Checks the launcher window through a fake UI: where the window and its edit are placed, how
 * showing sets the captions, which keys close the window or reach the page as a handleKeyboard
 * script, and how the process-checking timer runs. Each test builds a TfmLauncher on a FakeUi. The
 * fake window's whileShown hook plays the user while ShowModal runs. The placement and key rules
 * are driven by tables of parameterised cases.
 */
#include "launcher/launcher_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/fake_ui.h"

namespace tessaro::launcher {
namespace {

using platform::Rect;

struct PlacementCase {
  const char* label;
  std::optional<Rect> workArea;
  Rect expected;
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, TheWindowCoversTheWorkAreaExactly) {
  test::FakeUi ui;
  ui.prepareWindow = [&](test::FakeWindow& w) {
    // prepareWindow runs when the form creates its window, so the work area and screen are set
    // before the form sizes itself; a nullopt work area stands for a failed query.
    w.workArea = GetParam().workArea;
    w.screen = {1280, 1024};
  };
  TfmLauncher form(ui);
  EXPECT_EQ(ui.window->bounds, GetParam().expected);
}

// In every row the window takes the work area as given, including one on a second monitor; when
// the query fails it takes the whole 1280 by 1024 screen.
INSTANTIATE_TEST_SUITE_P(
    WorkAreas, PlacementTest,
    ::testing::Values(PlacementCase{"task_bar_at_the_bottom", Rect{0, 0, 1280, 994}, Rect{0, 0, 1280, 994}},
                      PlacementCase{"task_bar_on_the_left", Rect{62, 0, 1280, 1024}, Rect{62, 0, 1280, 1024}},
                      PlacementCase{"task_bar_at_the_top", Rect{0, 40, 1280, 1024}, Rect{0, 40, 1280, 1024}},
                      PlacementCase{"second_monitor", Rect{1280, 0, 2560, 1000}, Rect{1280, 0, 2560, 1000}},
                      PlacementCase{"query_fails_whole_screen", std::nullopt, Rect{0, 0, 1280, 1024}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LauncherWindowTest, TheEditGoesEntirelyAboveTheClientArea) {
  test::FakeUi ui;
  TfmLauncher form(ui);
  // The edit is 121 by 21 with its top-left corner at 24, -32, so its bottom is at -11 and it lies
  // wholly outside the visible client area.
  EXPECT_EQ(ui.window->editBounds, (Rect{24, -32, 24 + 121, -32 + 21}));
  EXPECT_LE(ui.window->editBounds.bottom, 0);
  EXPECT_EQ(ui.window->editText, "edtMock");
}

TEST(LauncherWindowTest, ShowingTitlesTheWindowAndTheTaskBarEntry) {
  test::FakeUi ui;
  TfmLauncher form(ui);
  form.FParams.Title = u"The Lighthouse Almanac";
  // Closing from inside whileShown makes ShowModal return, so the captions can be read afterwards.
  ui.window->whileShown = [](test::FakeWindow& w) { w.Close(); };
  form.Window().ShowModal();
  EXPECT_EQ(ui.window->caption, u"The Lighthouse Almanac");
  EXPECT_EQ(ui.window->applicationTitle, "The Lighthouse Almanac");
}

struct KeyCase {
  const char* label;
  bool useFullScreen;
  unsigned message;
  int virtualKey;
  bool closes;
  const char* script;  // "" when no script is run
};

class KeyRuleTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyRuleTest, KeysCloseOrReachThePage) {
  const KeyCase& c = GetParam();
  test::FakeUi ui;
  TfmLauncher form(ui);
  form.FParams.UseFullScreen = c.useFullScreen;
  test::FakeWindow& window = *ui.window;
  window.browser.hasDocument = true;
  window.whileShown = [&](test::FakeWindow& w) {
    w.Send(c.message, c.virtualKey);
    w.Close();  // the user closes it in any case; a close from the key comes first
  };
  form.Window().ShowModal();

  // closeCount is 2 when the key itself closed the window, because the user's close still follows;
  // otherwise only the user's close counts.
  EXPECT_EQ(window.closeCount, c.closes ? 2 : 1);
  const std::vector<std::string> expected =
      *c.script ? std::vector<std::string>{c.script} : std::vector<std::string>{};
  EXPECT_EQ(window.browser.scripts, expected);
}

// In full screen, a key-down of escape or F12 closes the window and sends nothing. In a window,
// those keys do nothing on key-down. Key releases are forwarded in both modes as handleKeyboard
// with the key code. Character messages and system-key releases are ignored.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyRuleTest,
    ::testing::Values(
        KeyCase{"escape_down_full_screen_closes", true, platform::kKeyDownMessage, 27, true, ""},
        KeyCase{"f12_down_full_screen_closes", true, platform::kKeyDownMessage, 123, true, ""},
        KeyCase{"other_key_down_full_screen_does_nothing", true, platform::kKeyDownMessage, 38, false, ""},
        KeyCase{"escape_down_windowed_does_nothing", false, platform::kKeyDownMessage, 27, false, ""},
        KeyCase{"f12_down_windowed_does_nothing", false, platform::kKeyDownMessage, 123, false, ""},
        KeyCase{"escape_up_windowed_is_forwarded", false, platform::kKeyUpMessage, 27, false,
                "handleKeyboard(27)"},
        KeyCase{"f12_up_full_screen_is_forwarded", true, platform::kKeyUpMessage, 123, false,
                "handleKeyboard(123)"},
        KeyCase{"up_arrow_up", false, platform::kKeyUpMessage, 38, false, "handleKeyboard(38)"},
        KeyCase{"letter_up_full_screen", true, platform::kKeyUpMessage, 65, false, "handleKeyboard(65)"},
        KeyCase{"character_message_ignored", false, platform::kCharMessage, 65, false, ""},
        KeyCase{"system_key_up_ignored", false, 0x0105, 18, false, ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LauncherWindowTest, AHeldKeyReachesThePageOnceWhenReleased) {
  test::FakeUi ui;
  TfmLauncher form(ui);
  ui.window->browser.hasDocument = true;
  // Five presses of a held key send nothing; each release sends one script, so two releases give
  // two.
  for (int repeat = 0; repeat < 5; ++repeat) ui.window->Press(34);
  EXPECT_TRUE(ui.window->browser.scripts.empty());
  ui.window->Release(34);
  ui.window->Release(34);
  EXPECT_EQ(ui.window->browser.scripts,
            (std::vector<std::string>{"handleKeyboard(34)", "handleKeyboard(34)"}));
}

TEST(LauncherWindowTest, KeysBeforeTheDocumentExistsAreDropped) {
  test::FakeUi ui;
  TfmLauncher form(ui);
  // scriptsFail would make any script call raise, so the empty list shows that no call was tried
  // before a document exists.
  ui.window->browser.scriptsFail = true;  // would raise if it were called
  ui.window->Release(38);
  EXPECT_TRUE(ui.window->browser.scripts.empty());
}

TEST(LauncherWindowTest, AScriptErrorInThePageIsSwallowed) {
  test::FakeUi ui;
  TfmLauncher form(ui);
  ui.window->browser.hasDocument = true;
  ui.window->browser.scriptsFail = true;
  // When the page's script fails, HandleChildKey returns false, and RunPageScript lets no
  // exception out.
  EXPECT_FALSE(form.HandleChildKey({platform::kKeyUpMessage, 38}));
  EXPECT_NO_THROW(form.RunPageScript("noSuchFunction()"));
}

TEST(LauncherWindowTest, TheTimerRunsOnlyWhileEnabledAndStopsWithTheWindow) {
  test::FakeUi ui;
  // ui outlives the form, so its log still holds the entry made when the form is destroyed at the
  // end of the inner block.
  std::vector<std::string>* log = &ui.log;
  {
    TfmLauncher form(ui);
    // Enabling process checking starts the timer with an interval of 500; calling its handler by
    // hand with no process started marks the process as ended.
    form.SetProcessCheckingEnabled(true);
    EXPECT_EQ(ui.window->timerInterval, 500);
    form.tmProcessCheckingTimer();
    EXPECT_TRUE(form.FProcessEnded);  // no process counts as ended
  }
  EXPECT_EQ(log->back(), "timer off");
}

}  // namespace
}  // namespace tessaro::launcher
