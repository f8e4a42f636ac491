#pragma once
// The double buffer through which the lexer takes the input one byte at a time: two halves of
// 102401 bytes, each followed by a zero sentinel, and one position over both. When reading runs
// into a sentinel the other half is refilled from the stream, so at most two blocks are in
// memory and a step back never touches the stream.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>

#include "xml/input/file_stream.h"

namespace tessaro::xml {

class TInputBuffer {
 public:
  static constexpr int kHalfSize = 102401;                   // data bytes per half
  static constexpr int kFirstSentinel = kHalfSize;           // 102401
  static constexpr int kSecondStart = kHalfSize + 1;         // 102402
  static constexpr int kSecondSentinel = 2 * kHalfSize + 1;  // 204803

  // Called when the buffer has run dry (NextChar read the end of the input). It may supply a
  // character in ch (it gets 0) and set switched to tell the reader to change buffers.
  using TEndHook = std::function<void(TInputBuffer& buffer, char& ch, bool& switched)>;

  TInputBuffer();
  ~TInputBuffer();
  TInputBuffer(const TInputBuffer&) = delete;
  TInputBuffer& operator=(const TInputBuffer&) = delete;

  // Remembers the stream (not owned; it must outlive the reading), seeks it to its beginning and
  // fills the first half. Raises the unsupported-encoding error of encoding.h when the input
  // starts with a UTF-16 byte-order mark.
  void LoadStream(TXMLStream& stream);

  // The next byte, or 0 at the end of the input (a zero byte in the input ends it too). At the
  // end, an installed end hook is called and its character is returned.
  char NextChar() {
    bool switched = false;
    return NextChar(switched);
  }
  // The same, telling whether the end hook asked the reader to switch buffers.
  char NextChar(bool& switched) {
    // Inline fast path: the next byte is data within the current half.
    switched = false;
    const int next = position_ + 1;
    const char c = next <= kFirstSentinel ? (*first_)[static_cast<std::size_t>(next)]
                                          : (*second_)[static_cast<std::size_t>(next - kSecondStart)];
    if (c != '\0') {
      position_ = next;
      return c;
    }
    return NextCharAtZero(switched);
  }

  // The bytes after the one read last, up to the end of the current half. A zero byte ends them
  // (the half's sentinel, or the end of the input), so a reader that stops at zero never runs
  // past them; Skip(n) then takes n of these bytes as read, as n calls of NextChar would.
  const char* Ahead() const {
    const int next = position_ + 1;
    return next <= kFirstSentinel ? first_->data() + next : second_->data() + (next - kSecondStart);
  }
  void Skip(int count) { position_ += count; }
  // The first zero byte at or after Ahead(): where the bytes Ahead() offers end, found without
  // reading them, so a reader can search them with memchr.
  const char* AheadEnd() const {
    const int next = position_ + 1;
    return next <= kFirstSentinel ? first_->data() + firstZero_ : second_->data() + secondZero_;
  }

  // The byte the next NextChar returns after a step back (the one stepped back over), without
  // reading it.
  char SteppedBackOver() const {
    const int next = position_ + 1;
    if (next == kSecondSentinel) return (*first_)[0];
    if (next == kFirstSentinel) return (*second_)[0];
    return *Ahead();
  }

  // Moves back one byte, so that the next NextChar returns the byte read last again; steps back
  // across both half boundaries without reading the stream. StepBack(n) is n single steps.
  void StepBack();
  void StepBack(int count);

  // Keeps the bytes of the half that holds p (a byte Ahead() offered) where they are until the
  // next Pin: should the reading refill that half meanwhile, the refill goes to fresh storage
  // and the pinned block stays in memory, unchanged. So a view into the input outlives reading
  // on, however far. Pin(nullptr), or a p in neither half, pins nothing.
  void Pin(const char* p) {
    // Inline: the common case, another view into the half pinned already.
    if (pinned_ != nullptr && !retired_ && Holds(*pinned_, p)) return;
    Repin(p);
  }

  void SetEndHook(TEndHook hook) { endHook_ = std::move(hook); }
  const TEndHook& EndHook() const { return endHook_; }
  // A second hook slot for the owner's use; the buffer itself never calls it.
  void SetSpareHook(TEndHook hook) { spareHook_ = std::move(hook); }
  const TEndHook& SpareHook() const { return spareHook_; }

  TXMLStream* Stream() const { return stream_; }
  // The position of the byte read last: -1 before the first read, 0..102400 in the first half,
  // 102402..204802 in the second, 102401 and 204803 for the sentinels.
  int Position() const { return position_; }
  // Whether crossing into the other half refills it (false right after a step back across).
  bool Reload() const { return reload_; }

 private:
  using THalf = std::array<char, kHalfSize + 1>;

  static bool Holds(const THalf& half, const char* p) {
    const std::less_equal<const char*> atOrBefore;
    return p != nullptr && atOrBefore(half.data(), p) && !atOrBefore(half.data() + half.size(), p);
  }
  void Repin(const char* p);
  void Fill(THalf& half);
  // Fills a half for the bytes that follow the other one, into fresh storage when it is pinned.
  void Refill(std::unique_ptr<THalf>& half);
  char ReadNext();
  char NextCharAtZero(bool& switched);

  std::unique_ptr<THalf> first_;
  std::unique_ptr<THalf> second_;
  TXMLStream* stream_ = nullptr;
  int position_ = -1;
  // Index of the first zero byte in each half: the end of its data, or a zero byte of the input.
  int firstZero_ = 0;
  int secondZero_ = 0;
  bool reload_ = true;
  // The pinned half's storage, the block it held when a refill moved it aside, and storage
  // kept for the next such refill.
  const THalf* pinned_ = nullptr;
  std::unique_ptr<THalf> retired_;
  std::unique_ptr<THalf> spare_;
  TEndHook endHook_;
  TEndHook spareHook_;
};

}  // namespace tessaro::xml
