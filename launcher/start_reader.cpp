/*
 * Starts the reader program on a book's main file and tells whether it is still running.
 * StartReaderProcess checks the reader path and both paths for quotes, then hands
 * ReaderCommandLine's text to the processes port.
 */
#include "launcher/start_reader.h"

namespace tessaro::launcher {

std::string ReaderCommandLine(std::string_view readerPath, std::string_view mainFile) {
  std::string line;
  // Five extra characters hold the four quotes and the blank: "r" and "m" give "r" "m", seven
  // characters.
  line.reserve(readerPath.size() + mainFile.size() + 5);
  line += '"';
  line += readerPath;
  line += "\" \"";
  line += mainFile;
  line += '"';
  return line;
}

std::unique_ptr<platform::Process> StartReaderProcess(platform::Files& files, platform::Processes& processes,
                                                      const std::string& readerPath,
                                                      const std::string& mainFile) {
  if (readerPath.empty() || !files.FileExists(readerPath)) return nullptr;
  // A quote would end the quoted path early and hand the reader a different argument.
  if (readerPath.find('"') != std::string::npos || mainFile.find('"') != std::string::npos) return nullptr;
  return processes.Start(ReaderCommandLine(readerPath, mainFile));
}

bool IsProcessRunning(platform::Process* process) {
  if (!process) return false;
  const auto code = process->ExitCode();
  // An empty optional means the query failed, which counts as ended.
  return code && *code == platform::kStillActive;
}

}  // namespace tessaro::launcher
