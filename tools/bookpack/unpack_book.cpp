#include "tools/bookpack/unpack_book.h"

#include <filesystem>
#include <system_error>

#include "launcher/extract_book.h"
#include "platform/places.h"
#include "tools/bookpack/bookpack_error.h"
#include "tools/bookpack/entry_name.h"
#include "tools/bookpack/package_reader.h"

namespace tessaro::bookpack {
namespace fs = std::filesystem;

namespace {

// Every folder the cache-root probe asks for is the chosen root, so the launcher's own choice of
// cache root lands there.
class FixedPlaces final : public platform::Places {
 public:
  FixedPlaces(std::string root, char separator) : root_(std::move(root)), separator_(separator) {}
  std::string ProgramPath() override { return platform::SystemPlaces().ProgramPath(); }
  std::string SpecialFolderPath(platform::SpecialFolder) override { return root_; }
  std::string TempFolderPath() override { return root_ + separator_; }

 private:
  std::string root_;
  char separator_;
};

}  // namespace

UnpackResult UnpackBook(platform::Files& files, const std::string& packagePath, const std::string& root,
                        platform::ProgressFactory progressFactory) {
  // The header first, with the builder's reader, which names what is wrong where the launcher
  // only says no; the table is walked once, by the extraction itself.
  const Package package = ReadPackageHeader(files, packagePath);

  std::error_code ec;
  // Absolute, because removing the probe folder moves the current directory.
  const fs::path absoluteRoot = fs::absolute(root, ec);
  if (ec) throw BookpackError(root + ": " + ec.message());
  fs::create_directories(absoluteRoot, ec);
  if (ec || !fs::is_directory(absoluteRoot)) throw BookpackError(root + ": can't create the folder");

  std::string rootPath = absoluteRoot.lexically_normal().string();
  while (rootPath.size() > 1 && IsSeparator(files.Style(), rootPath.back())) rootPath.pop_back();
  FixedPlaces places(rootPath, Separator(files.Style()));
  launcher::TExtractBook book(files, places, std::move(progressFactory));
  bool done = false;
  std::string failure;
  try {
    done = book.Extract(packagePath);
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (!done) {
    // Entries written before the failure stay, as with the launcher; the table reader says which
    // entry was at fault when the table itself is broken.
    ReadPackage(files, packagePath, false);
    if (!failure.empty()) throw BookpackError(packagePath + ": extraction failed: " + failure);
    if (!launcher::IsSafeBookId(files.Style(), package.bookId))
      throw BookpackError(packagePath + ": book id \"" + Printable(package.bookId) +
                          "\" can't name a folder");
    throw BookpackError(
        packagePath +
        ": extraction stopped: an entry name would leave the book folder, or a symbolic link stands in " +
        (book.BookFolder().empty() ? std::string("the book folder") : book.BookFolder()));
  }
  return {book.BookFolder(), book.MainFilePath(), package.fileCount};
}

}  // namespace tessaro::bookpack
