#pragma once
// A progress dialog without a window: it records what the extraction loop asked of it, and a
// scripted user may press "Abort" while a chosen entry is being written.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/progress_dialog.h"

namespace tessaro::test {

struct ProgressLog {
  int created = 0;
  int destroyed = 0;
  std::u16string caption;
  std::uint32_t maximum = 0;
  std::vector<std::uint32_t> positions;
  // "Abort" is pressed while entry abortDuringEntry (1-based) is written; 0: never. The press is
  // seen when messages are next processed, as with a real dialog.
  std::uint32_t abortDuringEntry = 0;
};

class ScriptedProgress final : public platform::ProgressDialog {
 public:
  explicit ScriptedProgress(ProgressLog& log) : log_(log) { ++log_.created; }
  ~ScriptedProgress() override { ++log_.destroyed; }
  ScriptedProgress(const ScriptedProgress&) = delete;
  ScriptedProgress& operator=(const ScriptedProgress&) = delete;

  void Show(const std::u16string& caption) override { log_.caption = caption; }
  void SetMaximum(std::uint32_t maximum) override { log_.maximum = maximum; }
  void SetPosition(std::uint32_t position) override {
    position_ = position;
    log_.positions.push_back(position);
  }
  void ProcessMessages() override {
    if (log_.abortDuringEntry != 0 && position_ > log_.abortDuringEntry) aborted_ = true;
  }
  bool Aborted() const override { return aborted_; }

  static platform::ProgressFactory Factory(ProgressLog& log) {
    return [&log] { return std::make_unique<ScriptedProgress>(log); };
  }

 private:
  ProgressLog& log_;
  std::uint32_t position_ = 0;
  bool aborted_ = false;
};

}  // namespace tessaro::test
