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

  // Every candidate points at the same folder.
  static FakePlaces AllAt(const std::string& folder) {
    FakePlaces p;
    p.commonAppData = p.temp = p.appData = p.personal = folder;
    return p;
  }

  std::string ProgramPath() override { return programPath; }
  std::string SpecialFolderPath(platform::SpecialFolder folder) override {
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
  std::string TempFolderPath() override { return temp; }
};

}  // namespace tessaro::test
