#pragma once
// A growable text written one character at a time, as the lexer collects names, literals and
// character data.

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaro::xml {

class TStringBuffer {
 public:
  static constexpr std::size_t kGrowth = 1024;

  // Usual capacities: 1024 for character data, comments and CDATA; 100 for names, literals and
  // escaping.
  explicit TStringBuffer(std::size_t capacity = 1024);

  // Writes at the position and advances; when the position reaches the capacity, the capacity
  // grows by 1024.
  void AddChar(char c);
  void AddString(std::string_view text);
  // The characters written so far.
  std::string GetText() const;
  // Starts again at position 1; the capacity is kept.
  void Clear() { position_ = 1; }

  std::size_t Capacity() const { return capacity_; }
  // The 1-based position of the next write.
  std::size_t Position() const { return position_; }
  std::size_t Length() const { return position_ - 1; }

 private:
  std::string data_;
  std::size_t capacity_;
  std::size_t position_ = 1;
};

}  // namespace tessaro::xml
