// bookpack: builds, lists, verifies and unpacks book packages.
#include <iostream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/places.h"
#include "tools/bookpack/commands.h"

// args drops argv[0], which is the form RunBookpack expects.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const tessaro::bookpack::Console console{std::cout, std::cerr,
                                           tessaro::platform::StandardErrorIsTerminal()};
  const int code = tessaro::bookpack::RunBookpack(args, tessaro::platform::SystemFiles(), console,
                                                  tessaro::platform::SystemPlaces().ProgramPath());
  std::cout.flush();
  // If flushing the results fails (for example a closed pipe), an otherwise successful run ends
  // with kExitFailure. A non-zero code from the command is kept unchanged.
  return std::cout.fail() && code == 0 ? tessaro::bookpack::kExitFailure : code;
}
