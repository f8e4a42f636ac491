// xmlcheck answers every XML file of the conformance suite (../shared/xmlconf), each checked as
// if run from the file's own folder, with and without the strict options and validation: one
// report per file, in reasonable time, whatever the file holds.

#include "tools/xmlcheck/xml_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/rebased_files.h"

namespace tessaro::xmlcheck {
namespace {

constexpr double kFileSecondsLimit = 30.0;

TEST(XmlcheckSuiteTest, EveryFileOfTheSuiteGetsAnAnswer) {
  const char* shared = std::getenv("TESSARO_SHARED_DIR");
  ASSERT_TRUE(shared && *shared) << "TESSARO_SHARED_DIR must name the shared folder";
  const std::filesystem::path suite = std::filesystem::path(shared) / "xmlconf";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(suite)) {
    if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
  }
  ASSERT_GT(files.size(), 2000u) << "too few files below " << suite;

  const TCheckOptions plain{false, false, true};
  const TCheckOptions strict{true, true, true};
  int ok = 0;
  for (const std::filesystem::path& path : files) {
    test::RebasedFiles folder(path.parent_path().string());
    for (const TCheckOptions& options : {plain, strict}) {
      const auto start = std::chrono::steady_clock::now();
      const TFileReport report = CheckFile(path.filename().string(), options, folder);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      EXPECT_LT(seconds, kFileSecondsLimit) << path;
      ASSERT_FALSE(report.Lines.empty()) << path;
      if (report.Ok) {
        EXPECT_EQ(report.Lines.size(), 1u) << path;
        ++ok;
      }
    }
  }
  EXPECT_GT(ok, 0);
}

}  // namespace
}  // namespace tessaro::xmlcheck
