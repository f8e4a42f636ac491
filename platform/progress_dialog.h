#pragma once
// The progress dialog shown while a book is unpacked, as the extraction loop drives it. The window
// system's dialog implements it (Ui::CreateProgressDialog); the loop itself stays free of windows,
// so it runs headless in tests and in programs that show nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tessaro::platform {

class ProgressDialog {
 public:
  virtual ~ProgressDialog() = default;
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
using ProgressFactory = std::function<std::unique_ptr<ProgressDialog>()>;

// A dialog that shows nothing and is never aborted.
class SilentProgress final : public ProgressDialog {
 public:
  void Show(const std::u16string&) override {}
  void SetMaximum(std::uint32_t) override {}
  void SetPosition(std::uint32_t) override {}
  void ProcessMessages() override {}
  bool Aborted() const override { return false; }
};

inline std::unique_ptr<ProgressDialog> MakeSilentProgress() { return std::make_unique<SilentProgress>(); }

}  // namespace tessaro::platform
