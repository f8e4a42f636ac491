// Every package that once upset the extraction (and the fuzzer's seeds) is fed through it again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "launcher/extract_book.h"
#include "launcher/folder_tree.h"
#include "support/fake_files.h"
#include "support/fake_places.h"
#include "support/temp_folder.h"

namespace tessaro::launcher {
namespace {

namespace fs = std::filesystem;

// Feeds each file under tests/corpus/package in the source folder through a full extraction; the
// test is skipped when TESSARO_SOURCE_DIR is not set.
TEST(PackageCorpusTest, EveryFileIsReadSafely) {
  const char* source = std::getenv("TESSARO_SOURCE_DIR");
  if (source == nullptr) GTEST_SKIP() << "TESSARO_SOURCE_DIR is not set";
  const fs::path corpus = fs::path(source) / "tests" / "corpus" / "package";
  ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
  int fed = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    test::TempFolder tmp;
    const std::string cache = tmp / "cache";
    fs::create_directories(cache);
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string package = tmp.WriteFile("book.exe", bytes.str());

    test::FakePlaces places = test::FakePlaces::AllAt(cache);
    // GuardedFiles is bounded by the cache folder here, and anything it records in violations
    // fails the test.
    test::GuardedFiles files(platform::SystemFiles(), cache);
    TExtractBook book(files, places, platform::MakeSilentProgress);
    // Extraction and folder errors are allowed for broken packages; what must hold is that nothing
    // is recorded by the guard and only book.exe and cache remain.
    try {
      book.Extract(package);
      book.DiscardBookFolder();
    } catch (const ExtractError&) {
    } catch (const FolderError&) {
    }
    EXPECT_TRUE(files.violations.empty());
    for (const auto& e : fs::directory_iterator(tmp.Path()))
      EXPECT_TRUE(e.path().filename() == "book.exe" || e.path().filename() == "cache") << e.path();
    ++fed;
  }
  // Without this check, an empty corpus folder would pass without feeding anything.
  EXPECT_GT(fed, 0);
}

}  // namespace
}  // namespace tessaro::launcher
