// The Launcher program: unpacks the book appended to itself (or named by "/source=").
#include <string>
#include <vector>

#include "launcher/extraction_progress.h"
#include "launcher/run_launcher.h"
#include "platform/files.h"
#include "platform/places.h"

int main(int argc, char** argv) {
  // A self-extracting book has no console: every error ends the program quietly.
  try {
    const std::vector<std::string> args(argv, argv + argc);
    tessaro::launcher::RunLauncher(args, tessaro::platform::SystemFiles(), tessaro::platform::SystemPlaces(),
                                   tessaro::launcher::MakeSilentProgress);
  } catch (...) {
  }
  return 0;
}
