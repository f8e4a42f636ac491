#include "launcher/package_codec.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace tessaro::launcher::package {
namespace {

struct FrameCase {
  const char* label;
  std::uint32_t dataLength;
  std::int64_t limit;
  std::size_t maxNameBytes;
  FrameStatus status;
  const char* name;  // as kept, for the statuses that read it
};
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
  EXPECT_EQ(reader.ReadEntryFrame(c.limit, c.maxNameBytes, frame), c.status);
  EXPECT_EQ(frame.offset, 0);
  EXPECT_EQ(frame.name, c.name);
  if (c.status == FrameStatus::Read) {
    EXPECT_EQ(reader.Position(), frame.DataOffset());
    EXPECT_EQ(frame.DataEnd(), 13);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, EntryFrameTest,
    ::testing::Values(FrameCase{"data end at the limit", 3, 13, 64, FrameStatus::Read, "ab"},
                      FrameCase{"name kept in part, the rest skipped", 3, 13, 1, FrameStatus::Read, "a"},
                      FrameCase{"last data byte past the limit", 3, 12, 64, FrameStatus::DataPastLimit, "ab"},
                      FrameCase{"frame at the limit, data past it", 3, 10, 64, FrameStatus::DataPastLimit, "ab"},
                      FrameCase{"data-length field cut by the limit", 3, 9, 64, FrameStatus::NamePastLimit, ""},
                      FrameCase{"only the name length before the limit", 3, 7, 64, FrameStatus::PastLimit, ""},
                      FrameCase{"data length 0", 0, 13, 64, FrameStatus::NoData, "ab"},
                      FrameCase{"data length with its top bit set", 0x80000003u, 13, 64, FrameStatus::NoData, "ab"}),
    [](const auto& info) {
      std::string name = info.param.label;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace tessaro::launcher::package
