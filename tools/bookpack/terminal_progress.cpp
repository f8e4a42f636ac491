/*
 * Draws the "[k/N]" line only when enabled; the destructor ends the line only once something was
 * drawn.
 */
#include "tools/bookpack/terminal_progress.h"

namespace tessaro::bookpack {

TerminalProgress::~TerminalProgress() {
  if (drawn_) out_ << '\n' << std::flush;
}

void TerminalProgress::SetPosition(std::uint32_t position) {
  if (!enabled_) return;
  out_ << "\r[" << position << '/' << maximum_ << ']' << std::flush;
  drawn_ = true;
}

}  // namespace tessaro::bookpack
