/*
 * Picks the ".opf" reader program: a set, non-empty kReaderVariable value first, otherwise the
 * desktop's EPUB reader.
 */
#include "launcher/reader_program.h"

namespace tessaro::launcher {

std::string ReaderProgramPath(platform::Processes& processes, platform::Components& components) {
  const auto chosen = processes.EnvironmentValue(kReaderVariable);
  if (chosen && !chosen->empty()) return *chosen;
  return components.EpubReaderProgram();
}

}  // namespace tessaro::launcher
