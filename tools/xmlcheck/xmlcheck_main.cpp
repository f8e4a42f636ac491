// xmlcheck: checks XML files with the library's document parser.
#include <iostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/processes.h"
#include "tools/xmlcheck/xml_check.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int code = tessaro::xmlcheck::RunXmlcheck(
      args, tessaro::platform::SystemFiles(), std::cout, std::cerr,
      tessaro::platform::SystemProcesses().EnvironmentValue("XML_CATALOG_FILES"));
  std::cout.flush();
  // A report that could not be written is no success.
  return std::cout.fail() && code == tessaro::xmlcheck::kExitOk ? tessaro::xmlcheck::kExitFailure : code;
}
