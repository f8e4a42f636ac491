// The bytes become a package file; extraction must never crash and never change anything outside
// the cache folder it is given. Where the package's entries go, the cache holds what an attacker
// could plant first: links out of it, FIFOs and hard links to a file outside.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "launcher/extract_book.h"
#include "launcher/folder_tree.h"
#include "launcher/package_codec.h"
#include "support/fake_files.h"
#include "support/fake_places.h"
#include "support/temp_folder.h"

namespace {

constexpr char kVictimText[] = "victim";

// Reads the package as the launcher would and plants something at (or above) each entry's target,
// chosen by the entry's name length. One input in eight also finds the SE folder replaced by a link.
void PlantTraps(const std::string& package, const std::string& cache, const std::string& outside,
                std::size_t size) {
  using namespace tessaro;
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string victim = outside + "/victim.txt";
  if (size % 8 == 0) {
    fs::create_directories(cache + "/Tessaro", ec);
    fs::create_directory_symlink(outside, cache + "/Tessaro/SE", ec);
    return;
  }
  auto file =
      platform::SystemFiles().Open(package, platform::FileAccess::Read, platform::FileShare::ReadWrite,
                                   platform::FileDisposition::OpenExisting);
  if (!file) return;
  try {
    launcher::package::PackageReader reader(*file);
    const auto end = reader.FindTrailerEnd();
    launcher::package::HeaderBytes bytes{};
    if (!end || reader.ReadHeader(*end, bytes).status != launcher::package::HeaderStatus::Read) return;
    const launcher::package::Header header = launcher::package::DecodeHeader(bytes);
    if (!launcher::IsSafeBookId(PathStyle::Posix, header.bookId)) return;
    const std::string book = cache + "/Tessaro/SE/" + header.bookId;
    const std::uint32_t count = reader.ReadTableCount(header.tableOffset);
    for (std::uint32_t i = 0; i < count && i < 64; ++i) {
      launcher::package::EntryFrame frame;
      if (reader.ReadEntryFrame(reader.Size(), 4096, frame) != launcher::package::FrameStatus::Read) return;
      std::vector<std::string> components;
      const std::string name = frame.name.substr(0, frame.name.find('\0'));
      if (launcher::SplitBookEntryName(PathStyle::Posix, name, components)) {
        std::string target = book;
        for (const std::string& component : components) target += "/" + component;
        fs::create_directories(fs::path(target).parent_path(), ec);
        switch (name.size() % 4) {
          case 0:
            if (components.size() > 1)
              fs::create_directory_symlink(outside, book + "/" + components[0], ec);
            else
              fs::create_symlink(victim, target, ec);
            break;
          case 1:
            ::mkfifo(target.c_str(), 0644);
            break;
          case 2:
            fs::create_hard_link(victim, target, ec);
            break;
          default:
            break;
        }
      }
      reader.SeekTo(frame.DataEnd());
    }
  } catch (const launcher::package::ReadError&) {
  }
}

}  // namespace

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
  const std::string outside = tmp / "outside";
  std::filesystem::remove_all(outside, ec);
  std::filesystem::create_directory(outside, ec);
  {
    std::ofstream victim(outside + "/victim.txt", std::ios::binary | std::ios::trunc);
    victim << kVictimText;
  }
  PlantTraps(package, cache, outside, size);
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
  // Nothing went through a planted link or hard link.
  if (test::TempFolder::ReadFile(outside + "/victim.txt") != kVictimText) std::abort();
  for (const auto& entry : std::filesystem::directory_iterator(outside))
    if (entry.path().filename() != "victim.txt") std::abort();
  // Nothing may appear beside the package and the cache, whatever path it took to get there.
  for (const auto& entry : std::filesystem::directory_iterator(tmp.Path())) {
    const std::string name = entry.path().filename().string();
    if (name != "book.exe" && name != "cache" && name != "outside") std::abort();
  }
  return 0;
}
