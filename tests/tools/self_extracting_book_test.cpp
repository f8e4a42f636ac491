// The whole path a publisher's book takes: bookpack appends the sample book to the real Launcher
// program, and running that file unpacks the book into the cache folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/files.h"
#include "support/temp_folder.h"
#include "tools/bookpack/package_writer.h"

namespace tessaro::bookpack {
namespace {

namespace fs = std::filesystem;
using tessaro::test::TempFolder;

TEST(SelfExtractingBookTest, LauncherUnpacksTheSampleBookAppendedToItself) {
#ifndef TESSARO_LAUNCHER_PROGRAM
  GTEST_SKIP() << "the Launcher program is not part of this build";
#else
  const char* sourceDir = std::getenv("TESSARO_SOURCE_DIR");
  if (sourceDir == nullptr) GTEST_SKIP() << "run through ctest, which names the source folder";
  const std::string sample = std::string(sourceDir) + "/samples/book";
  TempFolder temp;
  CreateOptions options;
  options.sourceFolder = sample;
  options.mainFile = "start.html";
  options.keepFiles = true;  // the unpacked files stay, so the test can look at them
  options.stubProgram = TESSARO_LAUNCHER_PROGRAM;
  options.output = temp / "almanac";
  const CreateResult result = CreatePackage(options, platform::SystemFiles());
  EXPECT_EQ(result.tableOffset, fs::file_size(TESSARO_LAUNCHER_PROGRAM));

  // No display: the book is unpacked before any window is opened, and the run ends either way.
  std::ostringstream command;
  command << "env -u DISPLAY -u WAYLAND_DISPLAY XDG_CACHE_HOME='" << temp.Path() << "/cache' timeout 60 '"
          << options.output << "' >/dev/null 2>&1";
  fs::create_directories(temp / "cache");
  std::system(command.str().c_str());

  const std::string folder = temp / ("cache/Tessaro/SE/" + result.bookId);
  for (const auto& file : fs::recursive_directory_iterator(sample)) {
    if (!file.is_regular_file()) continue;
    const std::string name = fs::relative(file.path(), sample).string();
    EXPECT_EQ(TempFolder::ReadFile(folder + "/" + name), TempFolder::ReadFile(file.path().string())) << name;
  }
#endif
}

}  // namespace
}  // namespace tessaro::bookpack
