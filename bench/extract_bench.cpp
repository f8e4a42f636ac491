// Unpacking speed and peak memory of `bookpack extract` (the launcher's extraction code) against
// `tar -xf` of the same files, in the same run. Each command runs as a child process, so its wall
// time and peak resident memory (wait4's rusage) are measured alike. Packages and tar files are
// written before the timing starts; everything lives in one temporary folder removed at the end.
//
// usage: extract_bench [--bookpack PATH] [--runs N]
//   PATH defaults to the bookpack program of the same build folder. The data go below $TMPDIR
//   (default /tmp); TMPDIR=/dev/shm takes the disk out of the comparison, which steadies the
//   figures on a machine that other work shares.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct BookShape {
  const char* label;
  int fileCount;
  std::uint64_t fileSize;
  int filesPerFolder;
};

struct RunFigures {
  double seconds;
  long peakKiB;
};

// Incompressible, reproducible bytes, so no file is special to either program.
class ByteSource {
 public:
  explicit ByteSource(std::uint64_t seed) : state_(seed | 1) {}
  void Fill(std::vector<char>& buffer) {
    auto* words = reinterpret_cast<std::uint64_t*>(buffer.data());
    for (std::size_t i = 0; i < buffer.size() / 8; ++i) {
      state_ ^= state_ << 13;
      state_ ^= state_ >> 7;
      state_ ^= state_ << 17;
      words[i] = state_;
    }
  }

 private:
  std::uint64_t state_;
};

// The first file's name, relative to the folder (the book's main file).
std::string WriteBookFiles(const fs::path& folder, const BookShape& shape) {
  ByteSource bytes(static_cast<std::uint64_t>(shape.fileCount) * 7919 + shape.fileSize);
  std::vector<char> chunk(std::min<std::uint64_t>(shape.fileSize, 1 << 20) + 8);
  std::string first;
  for (int i = 0; i < shape.fileCount; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "part%03d/file%05d.bin", i / shape.filesPerFolder, i);
    if (i == 0) first = name;
    fs::create_directories((folder / name).parent_path());
    std::ofstream out(folder / name, std::ios::binary);
    for (std::uint64_t left = shape.fileSize; left > 0;) {
      bytes.Fill(chunk);
      const auto n = static_cast<std::streamsize>(std::min<std::uint64_t>(left, chunk.size() - 8));
      out.write(chunk.data(), n);
      left -= static_cast<std::uint64_t>(n);
    }
    if (!out) throw std::runtime_error("can't write " + (folder / name).string());
  }
  return first;
}

// Runs a program with its output discarded; throws when it fails.
RunFigures RunChild(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("wait4 failed");
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string line;
    for (const std::string& a : argv) line += a + " ";
    throw std::runtime_error("failed: " + line);
  }
  return {elapsed.count(), usage.ru_maxrss};
}

std::string Content(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every source file is there with the same bytes (checked outside the timing).
bool SameTree(const fs::path& source, const fs::path& copy) {
  for (const auto& entry : fs::recursive_directory_iterator(source)) {
    if (!entry.is_regular_file()) continue;
    const fs::path other = copy / fs::relative(entry.path(), source);
    if (!fs::exists(other) || Content(entry.path()) != Content(other)) return false;
  }
  return true;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Measure(const fs::path& work, const BookShape& shape, const std::string& bookpack, int runs) {
  const fs::path source = work / "source";
  const fs::path package = work / "book.pack";
  const fs::path archive = work / "book.tar";
  const fs::path ours = work / "out-bookpack";
  const fs::path theirs = work / "out-tar";
  fs::remove_all(source);
  const std::string mainFile = WriteBookFiles(source, shape);
  RunChild({bookpack, "create", source.string(), "--main", mainFile, "--id",
            "0123456789abcdef0123456789abcdef", "-o", package.string()});
  RunChild({"tar", "-cf", archive.string(), "-C", source.string(), "."});

  std::vector<double> oursTimes, tarTimes;
  long oursPeak = 0, tarPeak = 0;
  for (int run = 0; run < runs; ++run) {
    fs::remove_all(ours);
    fs::remove_all(theirs);
    fs::create_directories(theirs);
    // Alternate who goes first, so neither always pays for the other's pending write-back.
    // sync first: the previous run's dirty pages are written back outside the timing.
    const auto runOurs = [&] {
      ::sync();
      return RunChild({bookpack, "extract", package.string(), ours.string()});
    };
    const auto runTar = [&] {
      ::sync();
      return RunChild({"tar", "-xf", archive.string(), "-C", theirs.string()});
    };
    RunFigures a{}, b{};
    if (run % 2 == 0) {
      a = runOurs();
      b = runTar();
    } else {
      b = runTar();
      a = runOurs();
    }
    oursTimes.push_back(a.seconds);
    tarTimes.push_back(b.seconds);
    oursPeak = std::max(oursPeak, a.peakKiB);
    tarPeak = std::max(tarPeak, b.peakKiB);
  }
  const fs::path bookFolder = ours / "Tessaro" / "SE" / "0123456789abcdef0123456789abcdef";
  if (!SameTree(source, bookFolder))
    throw std::runtime_error("bookpack extract did not reproduce " + source.string());

  const double megabytes = static_cast<double>(shape.fileSize) * shape.fileCount / 1e6;
  const double oursSeconds = Median(oursTimes);
  const double tarSeconds = Median(tarTimes);
  // Other work on the machine only ever adds time, so the best run is shown beside the median.
  const double oursBest = *std::min_element(oursTimes.begin(), oursTimes.end());
  const double tarBest = *std::min_element(tarTimes.begin(), tarTimes.end());
  std::printf("%s (%.0f MB), median of %d runs (best in brackets)\n", shape.label, megabytes, runs);
  std::printf("  bookpack extract: %7.3f s (%.3f)  %7.1f MB/s (%.1f)  peak %6.1f MB\n", oursSeconds, oursBest,
              megabytes / oursSeconds, megabytes / oursBest, static_cast<double>(oursPeak) / 1024);
  std::printf("  tar -xf:          %7.3f s (%.3f)  %7.1f MB/s (%.1f)  peak %6.1f MB\n", tarSeconds, tarBest,
              megabytes / tarSeconds, megabytes / tarBest, static_cast<double>(tarPeak) / 1024);
  std::printf("  ratio ours/tar:   %7.2f (%.2f)\n", oursSeconds / tarSeconds, oursBest / tarBest);
  std::fflush(stdout);
  fs::remove_all(source);
  fs::remove_all(ours);
  fs::remove_all(theirs);
  fs::remove(package);
  fs::remove(archive);
}

// Removes the work folder however the run ends.
struct WorkFolder {
  fs::path path;
  ~WorkFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string bookpack =
      (fs::canonical("/proc/self/exe").parent_path().parent_path() / "tools/bookpack/bookpack").string();
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--bookpack" && i + 1 < argc) {
      bookpack = fs::absolute(argv[++i]).string();
    } else if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::cerr << "usage: extract_bench [--bookpack PATH] [--runs N]\n";
      return 2;
    }
  }
  if (!fs::exists(bookpack)) {
    std::cerr << "extract_bench: " << bookpack << ": no such program (build the bookpack target)\n";
    return 1;
  }
  try {
    std::string pattern = (fs::temp_directory_path() / "tessaro-extract-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("can't create a temporary folder");
    WorkFolder work{pattern};
    const BookShape shapes[] = {
        {"5,000 files of 30 kB", 5000, 30000, 100},
        {"10 files of 50 MB", 10, 50000000, 10},
    };
    for (const BookShape& shape : shapes) Measure(work.path, shape, bookpack, runs);
  } catch (const std::exception& error) {
    std::cerr << "extract_bench: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
