/*
 * Tests TStringBuffer, which collects single characters and whole strings into text, reports
 * Position as one more than Length, and grows its capacity by 1024 each time the position reaches
 * the capacity. The growth rows trace that rule for several starting sizes, and the other tests
 * cover zero bytes, Clear and a zero capacity.
 */
#include "xml/input/string_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaro::xml {
namespace {

TEST(StringBufferTest, CollectsCharactersAndStrings) {
  TStringBuffer buffer(100);
  // An empty buffer already reports position 1, so Position counts one past the stored text.
  EXPECT_EQ(buffer.Position(), 1u);
  EXPECT_EQ(buffer.GetText(), "");
  buffer.AddChar('<');
  buffer.AddString("abc");
  // A byte above 0x7F is stored unchanged, with no conversion.
  buffer.AddChar('\xE9');
  EXPECT_EQ(buffer.GetText(), "<abc\xE9");
  // Five bytes are stored, so the position is 5 + 1 = 6.
  EXPECT_EQ(buffer.Position(), 6u);
  EXPECT_EQ(buffer.Length(), 5u);
}

TEST(StringBufferTest, KeepsZeroBytes) {
  TStringBuffer buffer(4);
  // The std::string is built with an explicit length of 3 so the embedded zero is kept; the bare
  // literal would end at the zero.
  buffer.AddString(std::string("a\0b", 3));
  EXPECT_EQ(buffer.GetText(), std::string("a\0b", 3));
}

// One row per case: the starting capacity, how many characters are added one at a time, and the
// capacity expected afterwards.
struct GrowthCase {
  const char* label;
  std::size_t capacity;
  std::size_t written;
  std::size_t expectedCapacity;
};

class StringBufferGrowthTest : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(StringBufferGrowthTest, GrowsBy1024WhenThePositionReachesTheCapacity) {
  const GrowthCase& c = GetParam();
  TStringBuffer buffer(c.capacity);
  std::string expected;
  for (std::size_t i = 0; i < c.written; ++i) {
    // The letters cycle through a to z so each position holds a known byte, and a byte lost or
    // shifted during growth shows up in GetText.
    const char ch = static_cast<char>('a' + i % 26);
    buffer.AddChar(ch);
    expected += ch;
  }
  EXPECT_EQ(buffer.Capacity(), c.expectedCapacity);
  EXPECT_EQ(buffer.GetText(), expected);
}

// With capacity 100, adding 98 characters leaves the position at 99, so no growth happens; adding
// 99 brings it to 100 and the capacity becomes 1124. Adding 1123 brings it to 1124 and the
// capacity becomes 2148. For 1024 and 10000 characters, steps of 1024 end at 10240, because the
// final position of 10001 is below that.
INSTANTIATE_TEST_SUITE_P(Capacities, StringBufferGrowthTest,
                         ::testing::Values(GrowthCase{"name_buffer_untouched", 100, 0, 100},
                                           GrowthCase{"name_buffer_one_short", 100, 98, 100},
                                           GrowthCase{"name_buffer_reaches_capacity", 100, 99, 1124},
                                           GrowthCase{"name_buffer_twice", 100, 1123, 2148},
                                           GrowthCase{"text_buffer_reaches_capacity", 1024, 1023, 2048},
                                           GrowthCase{"global_buffer", 50, 60, 1074},
                                           GrowthCase{"long_text", 1024, 10000, 10240}),
                         [](const auto& info) { return std::string(info.param.label); });

// Growth happened when 49 of the 60 bytes had been added (50 + 1024 = 1074), and Clear is expected
// to keep that capacity.
TEST(StringBufferTest, ClearStartsAgainAndKeepsTheCapacity) {
  TStringBuffer buffer(50);
  buffer.AddString(std::string(60, 'x'));
  buffer.Clear();
  EXPECT_EQ(buffer.GetText(), "");
  EXPECT_EQ(buffer.Capacity(), 1074u);
  buffer.AddString("yz");
  EXPECT_EQ(buffer.GetText(), "yz");
}

// With capacity 0 the position starts above the capacity, and the characters must still be stored.
TEST(StringBufferTest, ZeroCapacityStillTakesCharacters) {
  TStringBuffer buffer(0);
  buffer.AddString("ab");
  EXPECT_EQ(buffer.GetText(), "ab");
}

}  // namespace
}  // namespace tessaro::xml
