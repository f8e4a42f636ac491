// The Launcher program: unpacks the book appended to itself (or named by "/source=") and shows it.
#include <iostream>
#include <string>
#include <vector>

#include "common/switches.h"
#include "platform/progress_dialog.h"
#include "launcher/run_launcher.h"
#include "platform/components.h"
#include "platform/files.h"
#include "platform/places.h"
#include "platform/processes.h"
#include "platform/ui.h"

int main(int, char**) {
  using namespace tessaro;
  // A self-extracting book has no console: every error ends the program quietly.
  try {
    platform::Processes& processes = platform::SystemProcesses();
    const std::vector<std::string> args = CommandLineArguments(processes.CommandLine());
    // Without a window system there is nobody to show the book to.
    const std::unique_ptr<platform::Ui> ui = platform::CreateSystemUi();
    if (!ui) {
      std::cerr << launcher::kNoDisplayMessage << '\n';
      return 0;
    }
    const launcher::BookServices services{*ui, platform::SystemFiles(), platform::SystemPlaces(), processes,
                                          platform::SystemComponents()};
    launcher::RunLauncher(args, services, [&ui] { return ui->CreateProgressDialog(); });
  } catch (...) {
  }
  return 0;
}
