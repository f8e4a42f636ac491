#pragma once
// Places whose folders are whatever the test says, usually folders inside a temporary folder.

#include <string>

#include "platform/places.h"

namespace tessaro::test {

class FakePlaces final : public platform::Places {
 public:
  std::string programPath;
  std::string commonAppData;
  std::string temp;
  std::string appData;
  std::string personal;
  int lookups = 0;  // special-folder and temporary-folder lookups made

  // Every candidate points at the same folder.
  static FakePlaces AllAt(const std::string& folder) {
    FakePlaces p;
    p.commonAppData = p.temp = p.appData = p.personal = folder;
    return p;
  }

  std::string ProgramPath() override { return programPath; }
  std::string SpecialFolderPath(platform::SpecialFolder folder) override {
    ++lookups;
    switch (folder) {
      case platform::SpecialFolder::CommonAppData:
        return commonAppData;
      case platform::SpecialFolder::AppData:
        return appData;
      case platform::SpecialFolder::Personal:
        return personal;
    }
    return {};
  }
  std::string TempFolderPath() override {
    ++lookups;
    return temp;
  }
};

}  // namespace tessaro::test
