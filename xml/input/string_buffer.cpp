/*
 * Keeps the written characters at indices 0 to position minus 2 of one string, which grows in
 * fixed steps.
 */
#include "xml/input/string_buffer.h"

#include <algorithm>

namespace tessaro::xml {

TStringBuffer::TStringBuffer(std::size_t capacity)
    : data_(std::max<std::size_t>(capacity, 1), '\0'), capacity_(data_.size()) {}

void TStringBuffer::AddChar(char c) {
  data_[position_ - 1] = c;
  ++position_;
  // This keeps the position below the capacity, so the next write's index always exists.
  if (position_ >= capacity_) {
    capacity_ += kGrowth;
    data_.resize(capacity_);
  }
}

void TStringBuffer::AddString(std::string_view text) {
  for (const char c : text) AddChar(c);
}

std::string TStringBuffer::GetText() const { return data_.substr(0, position_ - 1); }

}  // namespace tessaro::xml
