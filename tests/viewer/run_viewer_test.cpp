// Start-up: the start page beside the program, and the interface library registered for the run
// only when it wasn't registered before.

#include "viewer/run_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/fake_places.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"
#include "viewer/viewer_fakes.h"

namespace tessaro::viewer {
namespace {

// ElsewhereFile names an existing file in another folder, DanglingValue names no file, EmptyValue
// is empty text, and NotText is a value that is not text.
enum class Library { Missing, Present };
enum class Registration { None, ElsewhereFile, DanglingValue, EmptyValue, NotText };

struct StartCase {
  const char* name;
  Library library;
  Registration registration;
  bool registrarFails;
  // The expected events in order, filtered as Events() does; each "LIB" is replaced by the
  // library's full path.
  std::vector<std::string> expected;  // the order of starts and the window; "LIB" is the library path
};

class RunViewerTest : public ::testing::TestWithParam<StartCase> {
 protected:
  // The program is placed in the temporary folder, so the start page and the library are looked
  // for there. The machine writes to the UI's log, so started commands and window steps share one
  // order. Each window closes itself once shown, so RunViewer returns.
  RunViewerTest() {
    places.programPath = folder / "VelloraQuint";
    machine.log = &ui.log;
    ui.prepareWindow = [](test::FakeWindow& w) {
      w.whileShown = [](test::FakeWindow& shown) { shown.Close(); };
    };
  }

  // The machine serves two of the services. Each call of the factory makes a new fake interface
  // object that records into objectLog.
  ViewerServices Services() {
    return {ui, platform::SystemFiles(), places, machine, machine, shell, [this] {
              return std::unique_ptr<platform::InterfaceObject>(
                  std::make_unique<test::FakeInterfaceObject>(objectLog));
            }};
  }

  // What happened, without the window's own steps.
  std::vector<std::string> Events() const {
    // Keeps only started commands, the showing of the window and messages, dropping the window's
    // other steps.
    std::vector<std::string> events;
    for (const std::string& e : ui.log)
      if (e.rfind("start: ", 0) == 0 || e == "show" || e.rfind("message: ", 0) == 0) events.push_back(e);
    return events;
  }

  test::TempFolder folder;
  test::FakePlaces places;
  test::FakeUi ui;
  test::RegistrarMachine machine;
  test::FakeShell shell;
  std::vector<std::string> objectLog;
};

TEST_P(RunViewerTest, RegistersOnlyWhatWasNotRegistered) {
  const StartCase& c = GetParam();
  // The start page sits beside the program, named after it in lower case with .html.
  folder.WriteFile("velloraquint.html", "<title>Book</title>\n");
  const std::string library = folder / "VelloraQuintSystem/VRInterface.dll";
  if (c.library == Library::Present) folder.WriteFile("VelloraQuintSystem/VRInterface.dll", "MZ");
  // Written in every case, so ElsewhereFile always names a real file.
  const std::string elsewhere = folder.WriteFile("other/VRInterface.dll", "MZ");
  switch (c.registration) {
    case Registration::None:
      break;
    case Registration::ElsewhereFile:
      machine.key = platform::RegistryDefaultValue{true, true, elsewhere};
      break;
    case Registration::DanglingValue:
      machine.key = platform::RegistryDefaultValue{true, true, folder / "gone.dll"};
      break;
    case Registration::EmptyValue:
      machine.key = platform::RegistryDefaultValue{true, true, ""};
      break;
    case Registration::NotText:
      machine.key = platform::RegistryDefaultValue{true, false, ""};
      break;
  }
  machine.registrarFails = c.registrarFails;

  ViewerServices services = Services();
  RunViewer(services);

  // The library's full path depends on the temporary folder, so it is filled in only now.
  std::vector<std::string> expected = c.expected;
  for (std::string& e : expected)
    if (const std::size_t at = e.find("LIB"); at != std::string::npos) e.replace(at, 3, library);
  EXPECT_EQ(Events(), expected);
}

// Only a registration naming an existing file counts; then nothing is started. Otherwise the
// library is registered before the window is shown and unregistered after it, unless registering
// failed. Without the library, nothing is started.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunViewerTest,
    ::testing::Values(
        StartCase{"registered_elsewhere_is_left_alone",
                  Library::Present,
                  Registration::ElsewhereFile,
                  false,
                  {"show"}},
        StartCase{"unregistered_is_registered_for_the_run",
                  Library::Present,
                  Registration::None,
                  false,
                  {"start: regsvr32 /s \"LIB\"", "show", "start: regsvr32 /s /u \"LIB\""}},
        StartCase{"a_value_naming_no_file_counts_as_unregistered",
                  Library::Present,
                  Registration::DanglingValue,
                  false,
                  {"start: regsvr32 /s \"LIB\"", "show", "start: regsvr32 /s /u \"LIB\""}},
        StartCase{"an_empty_value_counts_as_unregistered",
                  Library::Present,
                  Registration::EmptyValue,
                  false,
                  {"start: regsvr32 /s \"LIB\"", "show", "start: regsvr32 /s /u \"LIB\""}},
        StartCase{"a_value_that_is_not_text_counts_as_unregistered",
                  Library::Present,
                  Registration::NotText,
                  false,
                  {"start: regsvr32 /s \"LIB\"", "show", "start: regsvr32 /s /u \"LIB\""}},
        StartCase{"a_failed_registration_is_not_undone",
                  Library::Present,
                  Registration::None,
                  true,
                  {"start: regsvr32 /s \"LIB\"", "show"}},
        StartCase{"a_missing_library_runs_nothing", Library::Missing, Registration::None, false, {"show"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the start page there is one message (its text is checked as it stands), no command is
// started and no window is made.
TEST_F(RunViewerTest, AMissingStartPageIsTheOnlyThingThatHappens) {
  folder.WriteFile("VelloraQuintSystem/VRInterface.dll", "MZ");
  ViewerServices services = Services();
  RunViewer(services);
  EXPECT_EQ(ui.messages, std::vector<std::string>{folder / "velloraquint.html" + " does not exists"});
  EXPECT_TRUE(machine.started.empty());
  EXPECT_EQ(std::count(ui.log.begin(), ui.log.end(), "viewer window"), 0);
}

// When the library's path holds a blank, both commands use the short form that the machine reports
// for it.
TEST_F(RunViewerTest, TheCommandNamesTheShortFormOfAPathWithBlanks) {
  test::TempFolder spaced;
  places.programPath = spaced / "My Books/VelloraQuint";
  spaced.WriteFile("My Books/velloraquint.html", "<title>Book</title>\n");
  const std::string library = spaced.WriteFile("My Books/VelloraQuintSystem/VRInterface.dll", "MZ");
  const std::string shortForm = spaced.WriteFile("MYBOOK~1/VRINTE~1.DLL", "MZ");
  machine.shortPaths[library] = shortForm;
  ViewerServices services = Services();
  RunViewer(services);
  EXPECT_EQ(machine.started, (std::vector<std::string>{"regsvr32 /s \"" + shortForm + "\"",
                                                       "regsvr32 /s /u \"" + shortForm + "\""}));
}

// With the built-in bridge the library is never registered, even though it exists.
TEST_F(RunViewerTest, ABuiltInBridgeIsNeverRegistered) {
  machine.provision = platform::InterfaceProvision::BuiltIn;
  folder.WriteFile("velloraquint.html", "<title>Book</title>\n");
  folder.WriteFile("VelloraQuintSystem/VRInterface.dll", "MZ");
  ViewerServices services = Services();
  RunViewer(services);
  EXPECT_TRUE(machine.started.empty());
  EXPECT_EQ(Events(), std::vector<std::string>{"show"});
}

// A failed navigation throws BrowserError out of RunViewer. The window is destroyed first, and
// only the registering command was started, so the library is left registered.
TEST_F(RunViewerTest, AnErrorWhileShownDestroysTheWindowAndSkipsTheUnregistering) {
  folder.WriteFile("velloraquint.html", "<title>Book</title>\n");
  folder.WriteFile("VelloraQuintSystem/VRInterface.dll", "MZ");
  ui.prepareWindow = [](test::FakeWindow& w) { w.browser.navigationFails = true; };
  ViewerServices services = Services();
  EXPECT_THROW(RunViewer(services), platform::BrowserError);
  EXPECT_EQ(ui.window, nullptr);
  EXPECT_EQ(machine.started.size(), 1u);
}

}  // namespace
}  // namespace tessaro::viewer
