#include "launcher/run_launcher.h"

#include <algorithm>

#include "common/paths.h"
#include "common/switches.h"
#include "launcher/extract_book.h"

namespace tessaro::launcher {
namespace {

bool IsReaderBook(PathStyle style, const std::string& mainFile) {
  std::string ext = ExtractFileExt(style, mainFile);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return ext == ".opf";
}

}  // namespace

void RunLauncher(const std::vector<std::string>& args, platform::Files& files, platform::Places& places,
                 const ProgressFactory& progressFactory) {
  bool keep = false;
  TExtractBook book(files, places, progressFactory);
  try {
    std::string packageFile;
    std::string source;
    if (FindSwitchValue(args, kSourceSwitch, source) && files.FileExists(source)) {
      keep = true;
      packageFile = source;
    } else {
      packageFile = places.ProgramPath();
    }
    if (!book.Extract(packageFile)) {
      keep = false;
    } else {
      const std::string mainFile = book.MainFilePath();
      if (!mainFile.empty() && files.FileExists(mainFile)) {
        if (!keep) keep = book.FKeepFiles() && !IsReaderBook(files.Style(), mainFile);
        // The book is shown here once the launcher has its window.
      }
    }
  } catch (...) {
    if (!keep) book.DiscardBookFolder();
    throw;
  }
  if (!keep) book.DiscardBookFolder();
}

}  // namespace tessaro::launcher
