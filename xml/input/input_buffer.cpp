#include "xml/input/input_buffer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "xml/input/encoding.h"

namespace tessaro::xml {

TInputBuffer::TInputBuffer() : first_(std::make_unique<THalf>()), second_(std::make_unique<THalf>()) {}

TInputBuffer::~TInputBuffer() = default;

// Reads up to one half's worth and ends it with a zero. The rest of the half is cleared as
// well, so that a reader going on past the end meets zeros rather than an older block.
void TInputBuffer::Fill(THalf& half) {
  std::size_t count = 0;
  if (stream_ != nullptr) {
    while (count < static_cast<std::size_t>(kHalfSize)) {
      const std::size_t got = stream_->Read(half.data() + count, kHalfSize - count);
      if (got == 0) break;
      count += got;
    }
  }
  std::fill(half.begin() + static_cast<std::ptrdiff_t>(count), half.end(), '\0');
  const auto* zero = static_cast<const char*>(std::memchr(half.data(), 0, count));
  const int end = zero != nullptr ? static_cast<int>(zero - half.data()) : static_cast<int>(count);
  (&half == first_.get() ? firstZero_ : secondZero_) = end;
}

void TInputBuffer::Refill(std::unique_ptr<THalf>& half) {
  if (pinned_ != nullptr && pinned_ == half.get()) {
    retired_ = std::move(half);
    half = spare_ ? std::move(spare_) : std::make_unique<THalf>();
  }
  Fill(*half);
}

void TInputBuffer::Repin(const char* p) {
  // The block moved aside held the pin before; nothing points into it any more.
  if (retired_) spare_ = std::move(retired_);
  pinned_ = Holds(*first_, p) ? first_.get() : Holds(*second_, p) ? second_.get() : nullptr;
}

void TInputBuffer::LoadStream(TXMLStream& stream) {
  stream_ = &stream;
  Repin(nullptr);
  stream.Seek(0, TSeekOrigin::Begin);
  Fill(*first_);
  position_ = -1;
  reload_ = true;
  if (StartsWithUtf16ByteOrderMark(std::string_view(first_->data(), 2))) throw EUtf16Refused();
}

char TInputBuffer::ReadNext() {
  for (;;) {
    ++position_;
    const char c = position_ <= kFirstSentinel
                       ? (*first_)[static_cast<std::size_t>(position_)]
                       : (*second_)[static_cast<std::size_t>(position_ - kSecondStart)];
    if (c != '\0') return c;
    if (position_ == kFirstSentinel) {
      if (reload_) {
        Refill(second_);
      } else {
        reload_ = true;
      }
      continue;
    }
    if (position_ == kSecondSentinel) {
      if (reload_) {
        Refill(first_);
      } else {
        reload_ = true;
      }
      position_ = -1;
      continue;
    }
    return '\0';
  }
}

// A sentinel or the end of the input lies ahead: the full walk, then the end hook.
char TInputBuffer::NextCharAtZero(bool& switched) {
  char c = ReadNext();
  if (c == '\0' && endHook_) endHook_(*this, c, switched);
  return c;
}

void TInputBuffer::StepBack() {
  if (position_ == 0) {
    // Back into the second half's tail: the next read meets its sentinel and wraps to 0.
    position_ = kSecondSentinel - 1;
    reload_ = false;
  } else if (position_ == kFirstSentinel) {
    // Back over the first sentinel into the first half, which still holds its block.
    position_ = kFirstSentinel - 2;
    reload_ = false;
  } else if (position_ > 0) {
    --position_;
  }
}

void TInputBuffer::StepBack(int count) {
  for (int i = 0; i < count; ++i) StepBack();
}

}  // namespace tessaro::xml
