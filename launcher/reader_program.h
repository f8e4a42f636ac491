#pragma once
// Which program opens ".opf" books.

#include <string>

#include "platform/components.h"
#include "platform/processes.h"

namespace tessaro::launcher {

// The variable that names the reader program, before any desktop association.
inline constexpr char kReaderVariable[] = "TESSARO_READER";

// The value of kReaderVariable when it is set and not empty; otherwise the desktop's reader for
// EPUB books (components.EpubReaderProgram(), asked only then). "" when there is neither. The path
// is not checked here; StartReaderProcess refuses one that names no existing file.
std::string ReaderProgramPath(platform::Processes& processes, platform::Components& components);

}  // namespace tessaro::launcher
