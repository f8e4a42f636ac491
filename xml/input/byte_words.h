#pragma once
// Short texts read a machine word at a time: names and tokens are mostly a few bytes long, so
// hashing and comparing them a word at a time beats a loop over bytes or a call of memcmp.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tessaro::xml {

// The size bytes at p (1 to 8) packed in one word, one byte of the text to a byte of the word
// (lowest first): for a given size, equal words mean equal bytes. Reads no byte outside the text.
inline std::uint64_t LoadWord(const char* p, std::size_t size) {
  if constexpr (std::endian::native == std::endian::little) {
    if (size == 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      return word;
    }
    if (size >= 4) {
      // Two four-byte words that overlap cover four to seven bytes without a loop; the bytes
      // they share land on the same places.
      std::uint32_t low;
      std::uint32_t high;
      std::memcpy(&low, p, 4);
      std::memcpy(&high, p + size - 4, 4);
      return low | (std::uint64_t{high} << (8 * (size - 4)));
    }
    return std::uint64_t{static_cast<unsigned char>(p[0])} |
           std::uint64_t{static_cast<unsigned char>(p[size / 2])} << 8 |
           std::uint64_t{static_cast<unsigned char>(p[size - 1])} << 16;
  } else {
    std::uint64_t word = 0;
    for (std::size_t at = 0; at < size; ++at) {
      word |= std::uint64_t{static_cast<unsigned char>(p[at])} << (8 * at);
    }
    return word;
  }
}

// Whether the count bytes at a and b are equal.
inline bool SameBytes(const char* a, const char* b, std::size_t count) {
  if (count < 8) return count == 0 || LoadWord(a, count) == LoadWord(b, count);
  for (std::size_t at = 0; at + 8 < count; at += 8) {
    if (LoadWord(a + at, 8) != LoadWord(b + at, 8)) return false;
  }
  // The last eight bytes, overlapping the word before.
  return LoadWord(a + count - 8, 8) == LoadWord(b + count - 8, 8);
}

}  // namespace tessaro::xml
