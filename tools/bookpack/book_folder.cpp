/*
 * Walks a folder tree and lists every regular file, including files reached through symbolic
 * links, as a SourceFile: its package entry name, the path as shown in messages, and its size.
 * Entry names join the path components below the folder with "\" and must pass EntryNameProblem. A
 * folder that can't be walked, a dangling link, a link to a folder, or anything that is neither
 * file nor folder throws BookpackError. The list is then sorted by entry name. Two names that
 * differ only in ASCII letter case are refused as well.
 */
#include "tools/bookpack/book_folder.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "common/ascii_case.h"
#include "tools/bookpack/bookpack_error.h"
#include "tools/bookpack/entry_name.h"

namespace tessaro::bookpack {
namespace fs = std::filesystem;

namespace {

// The entry name of a path below the folder; a "\" inside a Linux file name would turn into a
// folder separator on unpacking, so it is refused here rather than silently split.
std::string EntryNameOf(const fs::path& relative, const std::string& shown) {
  // Components below the folder are joined with "\", so ch1/img/a.png becomes ch1\img\a.png.
  std::string name;
  for (const fs::path& part : relative) {
    std::string component = part.string();
    if (component.find('\\') != std::string::npos)
      throw BookpackError(shown + ": file name holds '\\', which is the folder separator in packages");
    if (!name.empty()) name += '\\';
    name += component;
  }
  // EntryNameProblem gives a message when it refuses a name, and the message is prefixed with the
  // file's shown path.
  if (auto problem = EntryNameProblem(name)) throw BookpackError(shown + ": " + *problem);
  return name;
}

}  // namespace

std::vector<SourceFile> CollectBookFiles(const std::string& folder) {
  std::error_code ec;
  // The error_code form keeps is_directory from throwing, so an unreadable path is reported as not
  // a folder.
  if (!fs::is_directory(folder, ec)) throw BookpackError(folder + ": not a folder");

  std::vector<SourceFile> files;
  std::error_code walk;
  fs::recursive_directory_iterator it(folder, fs::directory_options::none, walk);
  // Errors from construction or increment land in walk and end the loop. They are reported after
  // it instead of throwing in the middle of the walk.
  for (; !walk && it != fs::recursive_directory_iterator(); it.increment(walk)) {
    const fs::path& path = it->path();
    const std::string shown = path.string();
    // This is the entry's own status, without following a link. Real folders are skipped here
    // because the iterator descends into them by itself.
    fs::file_status own = it->symlink_status(ec);
    if (ec) throw BookpackError(shown + ": " + ec.message());
    if (fs::is_directory(own)) continue;
    // Only links are followed, and linked folders are never descended into
    // (directory_options::none), so one is refused below.
    fs::file_status target = fs::is_symlink(own) ? it->status(ec) : own;
    if (fs::is_symlink(own) && (ec || !fs::exists(target)))
      throw BookpackError(shown + ": symbolic link to nothing");
    if (fs::is_directory(target))
      throw BookpackError(shown + ": symbolic link to a folder; link the files or copy the folder");
    if (!fs::is_regular_file(target)) throw BookpackError(shown + ": neither a file nor a folder");
    // file_size follows links, so a link is packed with its target's size.
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) throw BookpackError(shown + ": " + ec.message());
    files.push_back({EntryNameOf(path.lexically_relative(folder), shown), shown, size});
  }
  if (walk) throw BookpackError(folder + ": can't read the folder (" + walk.message() + ")");

  // Sorting by exact byte order makes the output independent of the walk order.
  std::sort(files.begin(), files.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.name < b.name; });
  // Holds pointers into files, which stays unchanged until it is returned.
  std::map<std::string, const SourceFile*> seen;
  for (const SourceFile& file : files) {
    // README.TXT sorts before Readme.txt because 'E' < 'e', so README.TXT is entered as readme.txt
    // first and the error names Readme.txt's path.
    auto [at, added] = seen.emplace(AsciiLowerCase(file.name), &file);
    if (!added)
      throw BookpackError(file.path + ": same name as " + at->second->path +
                          " but for letter case; Windows would unpack them into one file");
  }
  return files;
}

}  // namespace tessaro::bookpack
