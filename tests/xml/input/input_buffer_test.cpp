/*
 * Exercises the two-half input buffer the XML lexer reads from. LoadStream rewinds the stream and
 * refuses UTF-16 input. NextChar hands out bytes, filling the two halves in turn and wrapping from
 * the second back to the first, and gives '\0' at the end, at a zero byte, or from an end hook.
 * StepBack may cross a half boundary or the wrap without reading the stream again, and Pin keeps a
 * view of earlier bytes alive across refills. Counting and piecewise streams check that the stream
 * is read only as far as the input goes, with no byte read twice.
 */
#include "xml/input/input_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "xml/input/encoding.h"
#include "xml/input/file_stream.h"

namespace tessaro::xml {
namespace {

// The cases' lengths are built around this size, so they land just before, on and just after a
// half boundary.
constexpr int kHalf = TInputBuffer::kHalfSize;

// Non-zero bytes whose value shifts with the index, so that a byte read from the wrong place
// (an old block, the wrong half) shows.
std::string Pattern(std::size_t size) {
  std::string s(size, '\0');
  // Values stay in 1..255, so no byte is the zero that ends input; index 0 gives 1, index 1 gives
  // 8, and index 251 gives 1 + 1758 % 255 = 229.
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(1 + (i * 7 + i / 251) % 255);
  return s;
}

// A memory stream that counts the bytes handed out, and can hand them out in small pieces.
class CountingStream : public TXMLStringStream {
 public:
  explicit CountingStream(std::string data, std::size_t piece = 0)
      : TXMLStringStream(std::move(data)), piece_(piece) {}
  std::size_t Read(void* buffer, std::size_t count) override {
    // Caps each request at the piece size, so the buffer gets fewer bytes than it asked for and
    // must ask again.
    if (piece_ != 0 && count > piece_) count = piece_;
    const std::size_t got = TXMLStringStream::Read(buffer, count);
    // Counts only the bytes actually handed out, which lets tests prove that stepping back never
    // rereads the stream.
    bytesRead += got;
    return got;
  }
  std::size_t bytesRead = 0;

 private:
  std::size_t piece_;
};

std::string ReadAll(TInputBuffer& buffer) {
  std::string out;
  // Stops at the first '\0', which the buffer returns both at the end and at a zero byte in the
  // data.
  for (char c = buffer.NextChar(); c != '\0'; c = buffer.NextChar()) out += c;
  return out;
}

struct LengthCase {
  const char* label;
  std::size_t size;
};

class InputBufferLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(InputBufferLengthTest, ReadsEveryByteThenZero) {
  const std::string data = Pattern(GetParam().size);
  CountingStream stream(data);
  TInputBuffer buffer;
  buffer.LoadStream(stream);
  EXPECT_EQ(ReadAll(buffer), data);
  // Past the end, further reads keep returning '\0'.
  EXPECT_EQ(buffer.NextChar(), '\0');
  EXPECT_EQ(buffer.NextChar(), '\0');
  // Each byte comes from the stream once, even when the input ends exactly on a half boundary.
  EXPECT_EQ(stream.bytesRead, data.size());
}

TEST_P(InputBufferLengthTest, StreamThatDeliversSmallPiecesReadsTheSame) {
  const std::string data = Pattern(GetParam().size);
  // Serves the same input in capped reads; the result must not depend on how the stream splits it.
  CountingStream stream(data, 4093);
  TInputBuffer buffer;
  buffer.LoadStream(stream);
  EXPECT_EQ(ReadAll(buffer), data);
}

INSTANTIATE_TEST_SUITE_P(Lengths, InputBufferLengthTest,
                         ::testing::Values(LengthCase{"empty", 0}, LengthCase{"one byte", 1},
                                           LengthCase{"one short of a half", kHalf - 1},
                                           LengthCase{"one half", kHalf},
                                           LengthCase{"one past a half", kHalf + 1},
                                           LengthCase{"two halves", 2 * kHalf},
                                           LengthCase{"one past two halves", 2 * kHalf + 1},
                                           LengthCase{"three halves and a bit", 3 * kHalf + 17},
                                           LengthCase{"five halves and a bit", 5 * kHalf + 1000}),
                         [](const auto& info) {
                           std::string name = info.param.label;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

TEST(InputBufferTest, PositionsRunOverBothHalvesAndWrap) {
  const std::string data = Pattern(2 * kHalf + 5);
  TXMLStringStream stream(data);
  TInputBuffer buffer;
  buffer.LoadStream(stream);
  EXPECT_EQ(buffer.Position(), -1);
  EXPECT_TRUE(buffer.Reload());
  buffer.NextChar();
  EXPECT_EQ(buffer.Position(), 0);
  for (int i = 1; i < kHalf; ++i) buffer.NextChar();
  // Position does not count bytes read: after kHalf reads it is 102400, the first byte of the
  // second half moves it to 102402, and the byte after 2 * kHalf reads wraps it to 0.
  EXPECT_EQ(buffer.Position(), 102400);
  EXPECT_EQ(buffer.NextChar(), data[kHalf]);
  EXPECT_EQ(buffer.Position(), 102402);
  for (int i = 1; i < kHalf; ++i) buffer.NextChar();
  EXPECT_EQ(buffer.Position(), 204802);
  EXPECT_EQ(buffer.NextChar(), data[2 * kHalf]);
  EXPECT_EQ(buffer.Position(), 0);
}

// Reads up to a boundary, steps back over it and reads on: the bytes repeat exactly and the
// stream is not read again.
struct StepBackCase {
  const char* label;
  std::size_t readBefore;  // bytes read before stepping back
  int steps;
};

class InputBufferStepBackTest : public ::testing::TestWithParam<StepBackCase> {};

TEST_P(InputBufferStepBackTest, StepsBackAcrossTheBoundaryWithoutRereading) {
  const StepBackCase& c = GetParam();
  const std::string data = Pattern(3 * kHalf + 500);
  CountingStream stream(data);
  TInputBuffer buffer;
  buffer.LoadStream(stream);
  for (std::size_t i = 0; i < c.readBefore; ++i) ASSERT_EQ(buffer.NextChar(), data[i]) << i;
  const std::size_t streamBytes = stream.bytesRead;
  // Every case reads into or just past a boundary, so the step back lands in the half before it,
  // or before the wrap, and that half must still hold those bytes.
  buffer.StepBack(c.steps);
  EXPECT_EQ(stream.bytesRead, streamBytes) << "a step back read the stream";
  for (std::size_t i = c.readBefore - c.steps; i < c.readBefore; ++i) {
    ASSERT_EQ(buffer.NextChar(), data[i]) << i;
  }
  EXPECT_EQ(stream.bytesRead, streamBytes) << "reading the stepped-back bytes refilled a half";
  // The rest of the input follows as if no step back had happened.
  for (std::size_t i = c.readBefore; i < data.size(); ++i) {
    ASSERT_EQ(buffer.NextChar(), data[i]) << i;
  }
  EXPECT_EQ(buffer.NextChar(), '\0');
  EXPECT_EQ(stream.bytesRead, data.size());
}

INSTANTIATE_TEST_SUITE_P(Boundaries, InputBufferStepBackTest,
                         ::testing::Values(StepBackCase{"first_byte_of_second_half_back_1", kHalf + 1, 1},
                                           StepBackCase{"first_byte_of_second_half_back_2", kHalf + 1, 2},
                                           StepBackCase{"first_byte_of_second_half_back_7", kHalf + 1, 7},
                                           StepBackCase{"second_byte_of_second_half_back_3", kHalf + 2, 3},
                                           StepBackCase{"last_byte_of_first_half_back_1", kHalf, 1},
                                           StepBackCase{"last_byte_of_first_half_back_3", kHalf, 3},
                                           StepBackCase{"first_byte_after_wrap_back_1", 2 * kHalf + 1, 1},
                                           StepBackCase{"first_byte_after_wrap_back_2", 2 * kHalf + 1, 2},
                                           StepBackCase{"first_byte_after_wrap_back_7", 2 * kHalf + 1, 7},
                                           StepBackCase{"third_byte_after_wrap_back_6", 2 * kHalf + 3, 6},
                                           StepBackCase{"last_byte_before_wrap_back_2", 2 * kHalf, 2},
                                           StepBackCase{"second_wrap_into_second_half_back_4", 3 * kHalf + 2,
                                                        4}),
                         [](const auto& info) { return std::string(info.param.label); });

// A view of bytes read, pinned, stays intact however far the reading goes on and whichever
// half it lies in; the bytes read meanwhile, steps back among them included, are the input's.
struct PinCase {
  const char* label;
  std::size_t readBefore;  // bytes read; the view is the last ten of them
};

class InputBufferPinTest : public ::testing::TestWithParam<PinCase> {};

TEST_P(InputBufferPinTest, PinnedViewOutlivesRefills) {
  const std::size_t read = GetParam().readBefore;
  const std::string data = Pattern(7 * kHalf + 3);
  TXMLStringStream stream(data);
  TInputBuffer buffer;
  buffer.LoadStream(stream);
  for (std::size_t i = 0; i < read; ++i) ASSERT_EQ(buffer.NextChar(), data[i]) << i;
  // Ahead points at the next byte to be read, so the ten bytes before it are the last ten read.
  const std::string_view view(buffer.Ahead() - 10, 10);
  ASSERT_EQ(view, std::string_view(data).substr(read - 10, 10));
  // From here on, the view must stay readable even though the half it lies in is refilled by later
  // reads.
  buffer.Pin(view.data());
  std::size_t i = read;
  // Four halves on: the pinned half is refilled twice meanwhile.
  for (; i < read + 4 * kHalf + 5; ++i) ASSERT_EQ(buffer.NextChar(), data[i]) << i;
  EXPECT_EQ(view, std::string_view(data).substr(read - 10, 10));
  // Back over the boundary just crossed and on again.
  buffer.StepBack(static_cast<int>(i % kHalf) + 3);
  // With 10 bytes read before pinning, i is 4 * kHalf + 15 here; 15 + 3 steps back put i at 4 *
  // kHalf - 3, three bytes before the boundary last crossed.
  for (i -= i % kHalf + 3; i < read + 5 * kHalf; ++i) ASSERT_EQ(buffer.NextChar(), data[i]) << i;
  EXPECT_EQ(view, std::string_view(data).substr(read - 10, 10));
  // A pin elsewhere lets the old block go; reading goes on as before.
  buffer.Pin(buffer.Ahead() - 1);
  for (; i < data.size(); ++i) ASSERT_EQ(buffer.NextChar(), data[i]) << i;
  EXPECT_EQ(buffer.NextChar(), '\0');
}

INSTANTIATE_TEST_SUITE_P(Halves, InputBufferPinTest,
                         ::testing::Values(PinCase{"start_of_first_half", 10},
                                           PinCase{"end_of_first_half", kHalf},
                                           PinCase{"start_of_second_half", kHalf + 10},
                                           PinCase{"end_of_second_half", 2 * kHalf}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(InputBufferTest, StepBackFromTheFirstByteOfTheSecondHalfPassesTheSentinel) {
  const std::string data = Pattern(kHalf + 10);
  TXMLStringStream stream(data);
  TInputBuffer buffer;
  buffer.LoadStream(stream);
  // Reads kHalf + 1 bytes, ending on the first byte of the second half.
  for (int i = 0; i <= kHalf; ++i) buffer.NextChar();
  EXPECT_EQ(buffer.Position(), 102402);
  // One step back gives 102401, a slot between the halves, where Reload is still true. A second
  // step gives 102399, inside the first half, where it is false. Reading on then gives the first
  // half's last byte and the second half's first byte, and the position is back at 102402.
  buffer.StepBack();
  EXPECT_EQ(buffer.Position(), 102401);
  EXPECT_TRUE(buffer.Reload());
  buffer.StepBack();
  EXPECT_EQ(buffer.Position(), 102399);
  EXPECT_FALSE(buffer.Reload());
  EXPECT_EQ(buffer.NextChar(), data[kHalf - 1]);
  EXPECT_EQ(buffer.NextChar(), data[kHalf]);
  EXPECT_TRUE(buffer.Reload());
  EXPECT_EQ(buffer.Position(), 102402);
}

TEST(InputBufferTest, StepBackFromPositionZeroGoesToTheSecondHalfsTail) {
  const std::string data = Pattern(2 * kHalf + 10);
  TXMLStringStream stream(data);
  TInputBuffer buffer;
  buffer.LoadStream(stream);
  // These 2 * kHalf + 1 reads end on the first byte after the wrap, at position 0. A step back
  // returns to the position the second half's last byte had, and the next read gives the byte
  // after the wrap again.
  for (int i = 0; i <= 2 * kHalf; ++i) buffer.NextChar();
  EXPECT_EQ(buffer.Position(), 0);
  buffer.StepBack();
  EXPECT_EQ(buffer.Position(), 204802);
  EXPECT_FALSE(buffer.Reload());
  EXPECT_EQ(buffer.NextChar(), data[2 * kHalf]);
  EXPECT_EQ(buffer.Position(), 0);
  EXPECT_TRUE(buffer.Reload());
}

// Small input: a step back from the first byte still gives the first byte again.
TEST(InputBufferTest, StepBackFromTheFirstByteOfASmallInput) {
  TXMLStringStream stream("<a/>");
  TInputBuffer buffer;
  buffer.LoadStream(stream);
  EXPECT_EQ(buffer.NextChar(), '<');
  buffer.StepBack();
  // Stepping back over the only byte read returns the buffer to its start, so the first byte is
  // given again.
  EXPECT_EQ(buffer.NextChar(), '<');
  EXPECT_EQ(buffer.NextChar(), 'a');
}

TEST(InputBufferTest, StepBackAtTheEndGivesTheEndAgain) {
  TXMLStringStream stream("ab");
  TInputBuffer buffer;
  buffer.LoadStream(stream);
  EXPECT_EQ(ReadAll(buffer), "ab");
  // Reaching the end counts as a read: one step back gives '\0' again, and two steps give the last
  // byte.
  buffer.StepBack();
  EXPECT_EQ(buffer.NextChar(), '\0');
  buffer.StepBack(2);
  EXPECT_EQ(buffer.NextChar(), 'b');
  EXPECT_EQ(buffer.NextChar(), '\0');
}

TEST(InputBufferTest, StepBackBeforeAnyReadDoesNothing) {
  TXMLStringStream stream("xy");
  TInputBuffer buffer;
  buffer.LoadStream(stream);
  // StepBack never moves before the start, so the first read still gives the first byte.
  buffer.StepBack();
  EXPECT_EQ(buffer.Position(), -1);
  EXPECT_EQ(buffer.NextChar(), 'x');
}

// Reads and steps back at random over a long input, as a lexer does, against a plain index.
TEST(InputBufferTest, RandomReadsAndStepsBackMatchTheInput) {
  const std::string data = Pattern(5 * kHalf + 333);
  CountingStream stream(data);
  TInputBuffer buffer;
  buffer.LoadStream(stream);
  // A fixed seed makes any failure repeat exactly.
  std::mt19937 random(20240611);
  std::size_t index = 0;
  std::size_t stepsBack = 0;
  while (index < data.size()) {
    // About 8 rolls in 100 step back by 1 to 8 bytes, never past the start; about 12 in 100 read a
    // long run of up to 20000 bytes; the rest read 1 to 12 bytes.
    const unsigned roll = random() % 100;
    if (roll < 8 && index > 0) {
      const std::size_t n = std::min<std::size_t>(index, 1 + random() % 8);
      buffer.StepBack(static_cast<int>(n));
      index -= n;
      stepsBack += n;
    } else {
      // Long runs of reads, so that the walk gets through the input.
      const std::size_t run = roll < 20 ? 1 + random() % 20000 : 1 + random() % 12;
      for (std::size_t i = 0; i < run && index < data.size(); ++i, ++index) {
        ASSERT_EQ(buffer.NextChar(), data[index]) << "index " << index;
      }
    }
  }
  EXPECT_EQ(buffer.NextChar(), '\0');
  EXPECT_GT(stepsBack, 0u);
  EXPECT_EQ(stream.bytesRead, data.size()) << "each byte comes from the stream once";
}

TEST(InputBufferTest, ZeroByteInTheMiddleEndsTheInput) {
  // The buffer ends the input at a zero byte even though the stream holds more, since '\0' is the
  // end marker NextChar returns.
  const std::string data = std::string("<a>x") + '\0' + "y</a>";
  TXMLStringStream stream(data);
  TInputBuffer buffer;
  buffer.LoadStream(stream);
  EXPECT_EQ(ReadAll(buffer), "<a>x");
}

TEST(InputBufferTest, ZeroByteInTheSecondHalfEndsTheInput) {
  std::string data = Pattern(kHalf + 100);
  // The same rule holds inside the second half, after a refill.
  data[kHalf + 40] = '\0';
  TXMLStringStream stream(data);
  TInputBuffer buffer;
  buffer.LoadStream(stream);
  EXPECT_EQ(ReadAll(buffer), data.substr(0, kHalf + 40));
}

TEST(InputBufferTest, LoadStreamStartsFromTheBeginningOfTheStream) {
  TXMLStringStream stream("<root/>");
  // The stream is left at offset 3, yet LoadStream reads from its first byte.
  stream.Seek(3, TSeekOrigin::Begin);
  TInputBuffer buffer;
  buffer.LoadStream(stream);
  EXPECT_EQ(buffer.Stream(), &stream);
  EXPECT_EQ(ReadAll(buffer), "<root/>");
}

TEST(InputBufferTest, LoadingAnotherStreamStartsAfresh) {
  TXMLStringStream longer(Pattern(kHalf + 50));
  TXMLStringStream shorter("abc");
  TInputBuffer buffer;
  buffer.LoadStream(longer);
  for (int i = 0; i < kHalf + 10; ++i) buffer.NextChar();
  // Switching streams mid-way resets the position to -1 and drops the first stream's bytes still
  // held in the buffer.
  buffer.LoadStream(shorter);
  EXPECT_EQ(buffer.Position(), -1);
  EXPECT_TRUE(buffer.Reload());
  EXPECT_EQ(ReadAll(buffer), "abc");
  EXPECT_EQ(buffer.NextChar(), '\0');
}

struct ByteOrderMarkCase {
  const char* label;
  std::string input;
  bool refused;
};

class InputBufferByteOrderMarkTest : public ::testing::TestWithParam<ByteOrderMarkCase> {};

TEST_P(InputBufferByteOrderMarkTest, RefusesOnlyUtf16) {
  const ByteOrderMarkCase& c = GetParam();
  TXMLStringStream stream(c.input);
  TInputBuffer buffer;
  // LoadStream itself raises the refusal, as a parser error with no line or file name.
  if (c.refused) {
    try {
      buffer.LoadStream(stream);
      FAIL() << "no error";
    } catch (const EIcXMLParserError& e) {
      EXPECT_STREQ(e.what(), "16-bit documents are not supported in this version of XMLParser.");
      EXPECT_EQ(e.Line(), 0);
      EXPECT_EQ(e.FileName(), "");
    }
  } else {
    buffer.LoadStream(stream);
    EXPECT_EQ(ReadAll(buffer), c.input);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Marks, InputBufferByteOrderMarkTest,
    ::testing::Values(ByteOrderMarkCase{"utf16_little_endian", std::string("\xFF\xFE<\0a\0", 6), true},
                      ByteOrderMarkCase{"utf16_big_endian", std::string("\xFE\xFF\0<\0a", 6), true},
                      ByteOrderMarkCase{"utf16_mark_alone", "\xFF\xFE", true},
                      ByteOrderMarkCase{"utf8_mark_read_as_bytes", "\xEF\xBB\xBF<a/>", false},
                      ByteOrderMarkCase{"ff_alone", "\xFF", false},
                      ByteOrderMarkCase{"fe_then_text", "\xFE<a/>", false},
                      ByteOrderMarkCase{"ff_ff", "\xFF\xFF", false},
                      ByteOrderMarkCase{"mark_later_in_the_text", "a\xFF\xFE", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(InputBufferTest, Utf8ByteOrderMarkStartsWithALetterByte) {
  TXMLStringStream stream("\xEF\xBB\xBF<?xml version=\"1.0\"?>");
  TInputBuffer buffer;
  buffer.LoadStream(stream);
  EXPECT_EQ(buffer.NextChar(), '\xEF');
  EXPECT_EQ(buffer.NextChar(), '\xBB');
  EXPECT_EQ(buffer.NextChar(), '\xBF');
  EXPECT_EQ(buffer.NextChar(), '<');
}

TEST(InputBufferTest, EndHookSuppliesTheNextCharacterAndReportsASwitch) {
  TXMLStringStream primaryText("XYZ");
  TXMLStringStream replacement("ab");
  TInputBuffer primary;
  TInputBuffer secondary;
  primary.LoadStream(primaryText);
  secondary.LoadStream(replacement);
  int calls = 0;
  // The hook runs when the secondary buffer reaches its end, receives that buffer and the '\0' it
  // would return, and may replace the character and report a switch; here it pulls the next byte
  // from the primary buffer.
  secondary.SetEndHook([&](TInputBuffer& buffer, char& ch, bool& switched) {
    EXPECT_EQ(&buffer, &secondary);
    EXPECT_EQ(ch, '\0');
    ++calls;
    ch = primary.NextChar();
    switched = true;
  });
  // Starts true so the test sees NextChar clear it on an ordinary read.
  bool switched = true;
  EXPECT_EQ(secondary.NextChar(switched), 'a');
  EXPECT_FALSE(switched);
  EXPECT_EQ(secondary.NextChar(switched), 'b');
  EXPECT_FALSE(switched);
  EXPECT_EQ(calls, 0);
  // Only the read at the end calls the hook, and NextChar returns the character the hook supplied,
  // with switched set.
  EXPECT_EQ(secondary.NextChar(switched), 'X');
  EXPECT_TRUE(switched);
  EXPECT_EQ(calls, 1);
  // The hook's read advanced the primary buffer, so the primary goes on with its second byte.
  EXPECT_EQ(primary.NextChar(), 'Y');
}

TEST(InputBufferTest, WithoutEndHookTheEndIsZeroAndNoSwitch) {
  TXMLStringStream stream("a");
  TInputBuffer buffer;
  buffer.LoadStream(stream);
  bool switched = true;
  EXPECT_EQ(buffer.NextChar(switched), 'a');
  EXPECT_EQ(buffer.NextChar(switched), '\0');
  EXPECT_FALSE(switched);
}

TEST(InputBufferTest, SpareHookIsKeptButNeverCalled) {
  TXMLStringStream stream("a");
  TInputBuffer buffer;
  bool called = false;
  // Set before LoadStream, and still held after it.
  buffer.SetSpareHook([&](TInputBuffer&, char&, bool&) { called = true; });
  buffer.LoadStream(stream);
  EXPECT_EQ(ReadAll(buffer), "a");
  EXPECT_EQ(buffer.NextChar(), '\0');
  EXPECT_TRUE(static_cast<bool>(buffer.SpareHook()));
  EXPECT_FALSE(called);
}

TEST(InputBufferTest, ReadsAFileStreamAcrossBothBoundaries) {
  const std::string data = Pattern(2 * kHalf + 4321);
  test::TempFolder folder;
  TXMLFileStream file(folder.WriteFile("long.xml", data), TXMLFileMode::Read);
  TInputBuffer buffer;
  buffer.LoadStream(file);
  // kHalf + 1 reads, 3 steps back and kHalf + 3 more reads leave 2 * kHalf + 1 bytes consumed, so
  // the position wraps to 0; two steps back then make the next byte data[2 * kHalf - 1].
  for (int i = 0; i <= kHalf; ++i) buffer.NextChar();
  buffer.StepBack(3);
  for (int i = 0; i < kHalf + 3; ++i) buffer.NextChar();
  EXPECT_EQ(buffer.Position(), 0);
  buffer.StepBack(2);
  EXPECT_EQ(ReadAll(buffer), data.substr(2 * kHalf - 1));
}

}  // namespace
}  // namespace tessaro::xml
