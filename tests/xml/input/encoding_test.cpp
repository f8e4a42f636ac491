/*
 * Pins the encoding names, the UTF-16 byte-order-mark check and the error used to refuse UTF-16
 * input. Name lookup is exact and case-sensitive. Mark detection looks only at the first two
 * bytes. The refusal is a parser error that carries no line or file name.
 */
#include "xml/input/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaro::xml {
namespace {

TEST(EncodingTest, DefaultIsNotSupportedMarker) {
  EXPECT_EQ(kDefaultEncoding, TEncoding::n_sup);
  EXPECT_EQ(EncodingName(TEncoding::n_sup), "n_sup");
  EXPECT_EQ(EncodingName(TEncoding::US_ASCII), "US_ASCII");
}

TEST(EncodingTest, NamesReadBack) {
  EXPECT_EQ(EncodingFromName("n_sup"), TEncoding::n_sup);
  EXPECT_EQ(EncodingFromName("US_ASCII"), TEncoding::US_ASCII);
  // Only the enum's own spellings read back; a common encoding label, or the right name in a
  // different case, gives no value.
  EXPECT_EQ(EncodingFromName("UTF-8"), std::nullopt);
  EXPECT_EQ(EncodingFromName("us_ascii"), std::nullopt);
}

struct MarkCase {
  const char* label;
  std::string bytes;
  bool utf16;
};

class ByteOrderMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(ByteOrderMarkTest, RecognisesOnlyUtf16Marks) {
  EXPECT_EQ(StartsWithUtf16ByteOrderMark(GetParam().bytes), GetParam().utf16);
}

// Bytes after a two-byte mark don't matter, as the big-endian row shows; the UTF-8 mark and a lone
// first byte are not taken as UTF-16.
INSTANTIATE_TEST_SUITE_P(Marks, ByteOrderMarkTest,
                         ::testing::Values(MarkCase{"little_endian", "\xFF\xFE", true},
                                           MarkCase{"big_endian", "\xFE\xFF<", true},
                                           MarkCase{"utf8", "\xEF\xBB\xBF", false},
                                           MarkCase{"one_byte", "\xFF", false}, MarkCase{"empty", "", false},
                                           MarkCase{"plain", "<?xml", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(EncodingTest, RefusalIsAReaderErrorWithoutPosition) {
  const EUtf16Refused refusal;
  const EIcXMLParserError& error = refusal;
  EXPECT_EQ(error.Message(), "16-bit documents are not supported in this version of XMLParser.");
  EXPECT_EQ(error.Line(), 0);
  EXPECT_EQ(error.FileName(), "");
}

}  // namespace
}  // namespace tessaro::xml
