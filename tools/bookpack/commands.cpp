/*
 * Parses and runs one bookpack command line. RunBookpack first scans the words for a help request,
 * then picks a RunX function from the first word. Each RunX parses the remaining words with
 * ParseArguments, requires an exact number of positional arguments, calls the package layer
 * (CreatePackage, ReadPackage, VerifyPackage or UnpackBook) and prints a one-line summary to
 * console.out. Problems travel as exceptions to RunBookpack, which turns a UsageError into
 * kExitUsage with a pointer to --help, and a BookpackError or other std::exception into
 * kExitFailure.
 */
#include "tools/bookpack/commands.h"

#include <algorithm>
#include <exception>
#include <iomanip>
#include <map>
#include <memory>
#include <optional>

#include "tools/bookpack/bookpack_error.h"
#include "tools/bookpack/entry_name.h"
#include "tools/bookpack/package_reader.h"
#include "tools/bookpack/package_writer.h"
#include "tools/bookpack/stub_program.h"
#include "tools/bookpack/terminal_progress.h"
#include "tools/bookpack/unpack_book.h"

namespace tessaro::bookpack {

namespace {

// Bad usage: reported with a pointer to --help and exit code kExitUsage.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The words of one command after its name: positional arguments and options. Options take their
// value from the next argument or after "="; "--" ends the options.
struct Arguments {
  // Words that are not options, in order. This includes a lone "-" and every word after "--".
  std::vector<std::string> positional;
  // Option name (the text before any "=") mapped to its value. Each value option may appear at
  // most once.
  std::map<std::string, std::string> values;
  // Holds only the flags that were given, each mapped to true. Callers test for presence with
  // count().
  std::map<std::string, bool> flags;
};

// Starts at args[first], so 1 skips the command name. A word is an option only if it has at least
// two characters, begins with '-' and comes before "--". For example,
// ["create","book","--main=a.html","-o","out"] gives positional ["book"] and values {--main:
// a.html, -o: out}.
Arguments ParseArguments(const std::string& command, const std::vector<std::string>& args, std::size_t first,
                         const std::vector<std::string>& valueOptions,
                         const std::vector<std::string>& flagOptions) {
  auto isIn = [](const std::vector<std::string>& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
  };
  Arguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& word = args[i];
    // A single "-" is too short to be an option, so it stays positional.
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      parsed.positional.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    const auto equals = word.find('=');
    const std::string option = word.substr(0, equals);
    // A flag counts only without "=". "--keep=yes" falls through, and because --keep is not a
    // value option it is reported as unknown.
    if (isIn(flagOptions, option) && equals == std::string::npos) {
      parsed.flags[option] = true;
    } else if (isIn(valueOptions, option)) {
      // "-o" and "--output" are separate keys, so giving both passes this check. RunCreate then
      // prefers -o.
      if (parsed.values.count(option)) throw UsageError(command + ": " + option + " given twice");
      if (equals != std::string::npos) {
        parsed.values[option] = word.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        // The next word is taken as the value even when it begins with '-'. So "--id -o" makes
        // "-o" the id.
        parsed.values[option] = args[++i];
      } else {
        throw UsageError(command + ": " + option + " needs a value");
      }
    } else {
      throw UsageError(command + ": unknown option " + word);
    }
  }
  return parsed;
}

// The count must match exactly. Both too few and too many positional words are usage errors.
void ExpectPositional(const std::string& command, const Arguments& parsed, std::size_t count,
                      const char* what) {
  if (parsed.positional.size() != count) throw UsageError(command + ": expects " + what);
}

std::optional<std::string> ValueOf(const Arguments& parsed, const std::string& option) {
  auto found = parsed.values.find(option);
  if (found == parsed.values.end()) return std::nullopt;
  return found->second;
}

// Only --main and -o/--output are required. The book id stays unset unless --id is given, and the
// stub is resolved before the package is built.
int RunCreate(const std::vector<std::string>& args, platform::Files& files, const Console& console,
              const std::string& programPath) {
  const Arguments parsed =
      ParseArguments("create", args, 1, {"--main", "--id", "--stub", "-o", "--output"}, {"--keep"});
  ExpectPositional("create", parsed, 1, "one book folder: create DIR --main REL -o OUT");
  CreateOptions options;
  options.sourceFolder = parsed.positional[0];
  const auto main = ValueOf(parsed, "--main");
  if (!main) throw UsageError("create: --main REL is required (the book's start file, relative to DIR)");
  options.mainFile = *main;
  // An empty value such as "-o=" is treated the same as a missing -o.
  const auto output = ValueOf(parsed, "-o") ? ValueOf(parsed, "-o") : ValueOf(parsed, "--output");
  if (!output || output->empty()) throw UsageError("create: -o OUT is required");
  options.output = *output;
  options.bookId = ValueOf(parsed, "--id");
  if (const auto stub = ValueOf(parsed, "--stub"))
    options.stubProgram = ResolveStub(*stub, programPath, files);
  options.keepFiles = parsed.flags.count("--keep") != 0;

  const CreateResult result = CreatePackage(options, files);
  console.out << options.output << ": " << result.entryCount << " entries, " << result.fileSize
              << " bytes, book id " << result.bookId << ", main file " << result.mainFile
              << (options.keepFiles ? ", files kept" : "") << '\n';
  // The signature warning goes to err after the package has been written, and the command still
  // returns kExitOk.
  if (options.stubProgram && IsSignedProgram(*options.stubProgram, files))
    console.err << "bookpack: " << *options.stubProgram
                << ": the program is signed, and the package appended to it "
                << "breaks that signature; sign " << options.output << " instead\n";
  return kExitOk;
}

int RunList(const std::vector<std::string>& args, platform::Files& files, const Console& console) {
  const Arguments parsed = ParseArguments("list", args, 1, {}, {});
  ExpectPositional("list", parsed, 1, "one package file: list FILE");
  // Passing false skips hashing; each entry's data is passed over, not read.
  const Package package = ReadPackage(files, parsed.positional[0], false);
  console.out << "book id: " << Printable(package.bookId) << '\n'
              << "main file: " << Printable(package.mainFile) << '\n'
              << "keep files: " << (package.KeepFiles() ? "yes" : "no") << '\n'
              << "entries: " << package.entries.size() << '\n';
  for (const PackageEntry& entry : package.entries)
    console.out << std::setw(12) << entry.size << "  " << Printable(entry.name) << '\n';
  return kExitOk;
}

// The file is read twice. VerifyPackage collects problems first, and ReadPackage runs only for the
// success summary. Each problem already begins with the path.
int RunVerify(const std::vector<std::string>& args, platform::Files& files, const Console& console) {
  const Arguments parsed = ParseArguments("verify", args, 1, {}, {});
  ExpectPositional("verify", parsed, 1, "one package file: verify FILE");
  const std::string& path = parsed.positional[0];
  const std::vector<std::string> problems = VerifyPackage(files, path);
  if (problems.empty()) {
    const Package package = ReadPackage(files, path, false);
    console.out << path << ": OK, " << package.entries.size() << " entries, book id "
                << Printable(package.bookId);
    if (package.certificates)
      console.out << ", signed (certificate table of " << package.certificates->size << " bytes at offset "
                  << package.certificates->offset << ")";
    console.out << '\n';
    return kExitOk;
  }
  for (const std::string& problem : problems) console.err << "bookpack: " << problem << '\n';
  return kExitFailure;
}

int RunExtract(const std::vector<std::string>& args, platform::Files& files, const Console& console) {
  const Arguments parsed = ParseArguments("extract", args, 1, {}, {});
  ExpectPositional("extract", parsed, 2, "a package file and a folder: extract FILE DIR");
  std::ostream& err = console.err;
  // Progress is drawn only when stderr is a terminal. The factory gives UnpackBook a new
  // TerminalProgress on err each time it is called.
  const bool drawProgress = console.errIsTerminal;
  const UnpackResult result =
      UnpackBook(files, parsed.positional[0], parsed.positional[1],
                 [&err, drawProgress] { return std::make_unique<TerminalProgress>(err, drawProgress); });
  console.out << result.bookFolder << ": " << result.entryCount << " entries, main file "
              << result.mainFilePath << '\n';
  return kExitOk;
}

}  // namespace

std::string UsageText() {
  return "usage: bookpack COMMAND ...\n"
         "\n"
         "  bookpack create DIR --main REL [--id HEX32] [--keep] [--stub PROGRAM] -o OUT\n"
         "      Packs every file below DIR into OUT. REL names the book's main file within DIR.\n"
         "      --id      the book id (32 lowercase hex digits); default: derived from the content\n"
         "      --keep    the launcher keeps the unpacked files after the book is closed\n"
         "      --stub    OUT is a copy of PROGRAM with the package appended (a self-extracting book);\n"
         "                \"linux\" or \"windows\" picks the installed Launcher or Launcher.exe\n"
         "  bookpack list FILE\n"
         "      Prints the book id, main file, keep flag, and each entry's size and name.\n"
         "  bookpack verify FILE\n"
         "      Checks the trailer, header, table and every entry against the index.\n"
         "  bookpack extract FILE DIR\n"
         "      Unpacks the book into DIR/Tessaro/SE/<book id>, as the launcher would.\n"
         "\n"
         "Exit status: 0 on success, 1 for a bad book or package, 2 for bad usage.\n";
}

// The help scan covers every word, including the command, up to "--". So "bookpack frob -h" prints
// usage, while "bookpack list -- -h" does not.
int RunBookpack(const std::vector<std::string>& args, platform::Files& files, const Console& console,
                const std::string& programPath) {
  try {
    // An empty command line is a usage error (exit 2), not a request for help.
    if (args.empty()) throw UsageError("no command");
    const std::string& command = args[0];
    for (const std::string& word : args) {
      if (word == "--help" || word == "-h") {
        console.out << UsageText();
        return kExitOk;
      }
      if (word == "--") break;
    }
    if (command == "help") {
      console.out << UsageText();
      return kExitOk;
    }
    if (command == "create") return RunCreate(args, files, console, programPath);
    if (command == "list") return RunList(args, files, console);
    if (command == "verify") return RunVerify(args, files, console);
    if (command == "extract") return RunExtract(args, files, console);
    throw UsageError("unknown command " + command);
  } catch (const UsageError& error) {
    console.err << "bookpack: " << error.what() << " (see bookpack --help)\n";
    return kExitUsage;
  } catch (const BookpackError& error) {
    console.err << "bookpack: " << error.what() << '\n';
    return kExitFailure;
  } catch (const std::exception& error) {
    console.err << "bookpack: " << error.what() << '\n';
    return kExitFailure;
  }
}

}  // namespace tessaro::bookpack
