/*
 * Exercises the package reader on files written to a temporary folder in two ways. The first reads
 * one entry frame against a byte limit. The second finds the package trailer at the end of a
 * program image that may carry a certificate table after it. Entry frames come from
 * EncodeEntryFrame followed by three data bytes, and the limit and name-size cap decide the
 * status. Program images are minimal PE headers built by SignedImage, followed by the encoded
 * footer, a gap, and a certificate table whose offset the headers record.
 */
#include "launcher/package_codec.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace tessaro::launcher::package {
namespace {

// A row gives the data length written into the frame, the limit and name cap passed to
// ReadEntryFrame, and the status and kept name expected.
struct FrameCase {
  const char* label;
  std::uint32_t dataLength;
  std::int64_t limit;
  std::size_t maxNameBytes;
  FrameStatus status;
  const char* name;  // as kept, for the statuses that read it
};
// Lets gtest print a row by its label.
void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.label; }

class EntryFrameTest : public ::testing::TestWithParam<FrameCase> {};

// The entry "ab" with 3 data bytes fills bytes 0 to 12: the frame is bytes 0 to 9.
TEST_P(EntryFrameTest, FitsTheFrameAndItsDataBeforeTheLimit) {
  const FrameCase& c = GetParam();
  test::TempFolder temp;
  const std::string path = temp.WriteFile("entry.bin", EncodeEntryFrame(2, "ab", c.dataLength) + "xyz");
  auto file = platform::SystemFiles().Open(path, platform::FileAccess::Read, platform::FileShare::Read,
                                           platform::FileDisposition::OpenExisting);
  ASSERT_TRUE(file);
  PackageReader reader(*file);
  EntryFrame frame;
  // The frame's offset is 0 in every row, and after a Read the reader stands at the first data
  // byte.
  EXPECT_EQ(reader.ReadEntryFrame(c.limit, c.maxNameBytes, frame), c.status);
  EXPECT_EQ(frame.offset, 0);
  EXPECT_EQ(frame.name, c.name);
  if (c.status == FrameStatus::Read) {
    EXPECT_EQ(reader.Position(), frame.DataOffset());
    // The data starts at byte 10 and is 3 bytes long, so it ends at 13.
    EXPECT_EQ(frame.DataEnd(), 13);
  }
}

// A limit of 13 lets the data end exactly there. A limit of 12 or 10 cuts the data. A limit of 9
// cuts the data-length field, so no name is kept. A limit of 7 leaves only the name length. A cap
// of 1 keeps "a" and skips the rest of the name. A zero length and a length with its top bit set
// both read as no data.
INSTANTIATE_TEST_SUITE_P(
    Limits, EntryFrameTest,
    ::testing::Values(
        FrameCase{"data end at the limit", 3, 13, 64, FrameStatus::Read, "ab"},
        FrameCase{"name kept in part, the rest skipped", 3, 13, 1, FrameStatus::Read, "a"},
        FrameCase{"last data byte past the limit", 3, 12, 64, FrameStatus::DataPastLimit, "ab"},
        FrameCase{"frame at the limit, data past it", 3, 10, 64, FrameStatus::DataPastLimit, "ab"},
        FrameCase{"data-length field cut by the limit", 3, 9, 64, FrameStatus::NamePastLimit, ""},
        FrameCase{"only the name length before the limit", 3, 7, 64, FrameStatus::PastLimit, ""},
        FrameCase{"data length 0", 0, 13, 64, FrameStatus::NoData, "ab"},
        FrameCase{"data length with its top bit set", 0x80000003u, 13, 64, FrameStatus::NoData, "ab"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so every other character becomes
      // an underscore.
      std::string name = info.param.label;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// A program image with the package footer at its end, then gap bytes and, for a signed one, a
// certificate table that the PE headers point at.
struct SignedCase {
  const char* label;
  std::uint16_t magic;            // 0x10B, 0x20B, or something else
  std::uint32_t directoryCount;   // data directories the optional header declares
  std::size_t gap;                // bytes between the trailer and the certificate table
  std::size_t certificateSize;    // 0: no certificate table
  std::int64_t tableOffsetShift;  // added to the recorded table offset (to point it elsewhere)
  bool found;
};
void PrintTo(const SignedCase& c, std::ostream* out) { *out << c.label; }

// trailerEnd receives the offset just past the encoded footer, where the gap and any certificate
// table begin.
std::string SignedImage(const SignedCase& c, std::int64_t& trailerEnd) {
  // 0x20B marks a PE32+ optional header; its header size and field offsets differ from PE32's by
  // 16 bytes.
  const bool wide = c.magic == 0x20B;
  std::string image(0x200, '\0');
  auto put16 = [&image](std::size_t at, std::uint32_t v) {
    image[at] = char(v), image[at + 1] = char(v >> 8);
  };
  auto put32 = [&image](std::size_t at, std::uint32_t v) {
    PutU32(reinterpret_cast<std::uint8_t*>(&image[at]), v);
  };
  image[0] = 'M', image[1] = 'Z';
  // The DOS header field at 0x3C points at the PE signature, which is placed at 0x80.
  put32(0x3C, 0x80);
  image.replace(0x80, 4, std::string("PE\0\0", 4));
  put16(0x80 + 4 + 16, wide ? 240 : 224);  // size of the optional header
  // The optional header begins 24 bytes after the signature: 4 for the signature and 20 for the
  // file header.
  const std::size_t optional = 0x80 + 24;
  put16(optional, c.magic);
  // The data-directory count sits at offset 92 in PE32 and 108 in PE32+.
  put32(optional + (wide ? 108 : 92), c.directoryCount);
  image += EncodeFooter(EncodeHeader(Header{}));
  trailerEnd = static_cast<std::int64_t>(image.size());
  image += std::string(c.gap, 'g');
  if (c.certificateSize != 0) {
    // Data directories start at 96 or 112, and each is 8 bytes; entry 4 is the certificate table,
    // given as a file offset and a size.
    const std::size_t entry = optional + (wide ? 112 : 96) + 8 * 4;
    // tableOffsetShift moves the recorded offset: +1 points past the end of the file, and -2000
    // points in front of the package footer.
    put32(entry, static_cast<std::uint32_t>(static_cast<std::int64_t>(image.size()) + c.tableOffsetShift));
    put32(entry + 4, static_cast<std::uint32_t>(c.certificateSize));
    image += std::string(c.certificateSize, 'c');
  }
  return image;
}

class SignedProgramTest : public ::testing::TestWithParam<SignedCase> {};

TEST_P(SignedProgramTest, FindsTheTrailerInFrontOfTheCertificateTable) {
  const SignedCase& c = GetParam();
  std::int64_t trailerEnd = 0;
  test::TempFolder temp;
  const std::string path = temp.WriteFile("book.exe", SignedImage(c, trailerEnd));
  auto file = platform::SystemFiles().Open(path, platform::FileAccess::Read, platform::FileShare::Read,
                                           platform::FileDisposition::OpenExisting);
  ASSERT_TRUE(file);
  PackageReader reader(*file);
  // FindTrailerEnd returns the trailer's end offset, or nothing; on success it leaves the reader
  // at the start of the trailer.
  const auto end = reader.FindTrailerEnd();
  if (!c.found) {
    EXPECT_FALSE(end);
    return;
  }
  ASSERT_TRUE(end);
  EXPECT_EQ(*end, trailerEnd);
  EXPECT_EQ(reader.Position(), trailerEnd - static_cast<std::int64_t>(kTrailerSize));
}

// A signature of 4000 bytes still leaves the trailer within the last bytes searched; larger ones
// are found through the certificate entry. The gap may be at most kTailWindow - 1 bytes. The
// search fails for a non-PE magic, for a directory count that leaves out the certificate entry,
// and for a table offset off the file or in front of the trailer.
INSTANTIATE_TEST_SUITE_P(
    Signatures, SignedProgramTest,
    ::testing::Values(SignedCase{"unsigned", 0x20B, 16, 0, 0, 0, true},
                      SignedCase{"small signature: still in the last bytes", 0x20B, 16, 0, 4000, 0, true},
                      SignedCase{"large signature, PE32+", 0x20B, 16, 0, 9000, 0, true},
                      SignedCase{"large signature, PE32", 0x10B, 16, 0, 9000, 0, true},
                      SignedCase{"large signature after alignment padding", 0x20B, 16, 7, 9000, 0, true},
                      SignedCase{"last gap the search allows", 0x20B, 16, kTailWindow - 1, 9000, 0, true},
                      SignedCase{"gap one byte too long", 0x20B, 16, kTailWindow, 9000, 0, false},
                      SignedCase{"not a PE image", 0x1234, 16, 0, 9000, 0, false},
                      SignedCase{"no certificate directory", 0x20B, 4, 0, 9000, 0, false},
                      SignedCase{"table recorded past the end of the file", 0x20B, 16, 0, 9000, 1, false},
                      SignedCase{"table recorded in front of the package", 0x20B, 16, 0, 9000, -2000, false}),
    [](const auto& info) {
      std::string name = info.param.label;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace tessaro::launcher::package
