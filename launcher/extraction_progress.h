#pragma once
// What the extraction loop needs from its progress dialog. The window system's dialog implements
// it; the loop itself stays free of windows, so it runs headless in tests and in programs that
// show nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tessaro::launcher {

// The caption the dialog shows while a book is unpacked.
inline constexpr char16_t kExtractingCaption[] = u"Extracting Files...";

class ExtractionProgress {
 public:
  virtual ~ExtractionProgress() = default;
  // Shows the dialog with this caption, on top of other windows, without making it modal.
  virtual void Show(const std::u16string& caption) = 0;
  virtual void SetMaximum(std::uint32_t maximum) = 0;
  virtual void SetPosition(std::uint32_t position) = 0;
  // Handles every message waiting for the thread, so the dialog repaints and "Abort" is seen.
  virtual void ProcessMessages() = 0;
  // True once the user has pressed "Abort".
  virtual bool Aborted() const = 0;
};

// Makes the dialog for one extraction; it is destroyed when the extraction loop ends.
using ProgressFactory = std::function<std::unique_ptr<ExtractionProgress>()>;

// A dialog that shows nothing and is never aborted.
class SilentProgress final : public ExtractionProgress {
 public:
  void Show(const std::u16string&) override {}
  void SetMaximum(std::uint32_t) override {}
  void SetPosition(std::uint32_t) override {}
  void ProcessMessages() override {}
  bool Aborted() const override { return false; }
};

inline std::unique_ptr<ExtractionProgress> MakeSilentProgress() { return std::make_unique<SilentProgress>(); }

}  // namespace tessaro::launcher
