#pragma once
// Extraction progress for a terminal: one line "[k/N]" redrawn in place.

#include <cstdint>
#include <ostream>

#include "platform/progress_dialog.h"

namespace tessaro::bookpack {

class TerminalProgress final : public platform::ProgressDialog {
 public:
  // Writes to out only when enabled (a terminal watches it), so logs and pipes stay clean.
  TerminalProgress(std::ostream& out, bool enabled) : out_(out), enabled_(enabled) {}
  // Ends the progress line, when one was drawn.
  ~TerminalProgress() override;
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  void Show(const std::u16string&) override {}
  void SetMaximum(std::uint32_t maximum) override { maximum_ = maximum; }
  // Draws "\r[position/maximum]".
  void SetPosition(std::uint32_t position) override;
  void ProcessMessages() override {}
  bool Aborted() const override { return false; }

 private:
  std::ostream& out_;
  bool enabled_;
  bool drawn_ = false;
  std::uint32_t maximum_ = 0;
};

}  // namespace tessaro::bookpack
