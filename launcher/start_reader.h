#pragma once
// Starting the reader program on a book and watching for its end.

#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/processes.h"

namespace tessaro::launcher {

// "P" "main file": the reader's path in double quotes, one blank, the main file's path in
// double quotes.
std::string ReaderCommandLine(std::string_view readerPath, std::string_view mainFile);

// Starts the reader program on mainFile with ReaderCommandLine. nullptr, with nothing started,
// when readerPath names no existing file, when either path holds a double quote (it could not
// travel intact inside the quotes), or when the process can't be started.
std::unique_ptr<platform::Process> StartReaderProcess(platform::Files& files, platform::Processes& processes,
                                                      const std::string& readerPath,
                                                      const std::string& mainFile);

// True while the process has not ended: its exit code is platform::kStillActive. A null process
// or a failed query counts as ended.
bool IsProcessRunning(platform::Process* process);

}  // namespace tessaro::launcher
