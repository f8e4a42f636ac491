#include "xml/input/byte_words.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

namespace tessaro::xml {
namespace {

// Every length up to three words and every position of a differing byte, on buffers of exactly
// that length, so that a read past the text shows under the address sanitizer.
TEST(ByteWordsTest, OneDifferingByteAnywhereIsSeen) {
  for (std::size_t size = 1; size <= 24; ++size) {
    const auto a = std::make_unique<char[]>(size);
    const auto b = std::make_unique<char[]>(size);
    for (std::size_t i = 0; i < size; ++i) a[i] = b[i] = static_cast<char>('a' + i);
    EXPECT_TRUE(SameBytes(a.get(), b.get(), size)) << size;
    if (size <= 8) {
      EXPECT_EQ(LoadWord(a.get(), size), LoadWord(b.get(), size)) << size;
    }
    for (std::size_t at = 0; at < size; ++at) {
      b[at] = static_cast<char>(0xE9);
      EXPECT_FALSE(SameBytes(a.get(), b.get(), size)) << size << " at " << at;
      if (size <= 8) {
        EXPECT_NE(LoadWord(a.get(), size), LoadWord(b.get(), size)) << size << " at " << at;
      }
      b[at] = a[at];
    }
  }
  EXPECT_TRUE(SameBytes("x", "y", 0));
}

}  // namespace
}  // namespace tessaro::xml
