// The bytes become a package file; extraction must never crash and never change anything outside
// the cache folder it is given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "launcher/extract_book.h"
#include "launcher/folder_tree.h"
#include "support/fake_files.h"
#include "support/fake_places.h"
#include "support/temp_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessaro;
  static test::TempFolder tmp;  // one folder for the whole run; each input starts from a clean cache
  const std::string package = tmp / "book.exe";
  {
    std::ofstream out(package, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::string cache = tmp / "cache";
  std::error_code ec;
  std::filesystem::remove_all(cache, ec);
  std::filesystem::create_directory(cache, ec);
  platform::Files& real = platform::SystemFiles();

  test::FakePlaces places = test::FakePlaces::AllAt(cache);
  test::GuardedFiles files(real, cache);
  {
    launcher::TExtractBook book(files, places, platform::MakeSilentProgress);
    try {
      book.Extract(package);
      (void)book.MainFilePath();
      book.DiscardBookFolder();
    } catch (const launcher::ExtractError&) {
    } catch (const launcher::FolderError&) {
    }
  }
  if (!files.violations.empty()) std::abort();
  // Nothing may appear beside the package and the cache, whatever path it took to get there.
  for (const auto& entry : std::filesystem::directory_iterator(tmp.Path())) {
    const std::string name = entry.path().filename().string();
    if (name != "book.exe" && name != "cache") std::abort();
  }
  return 0;
}
