/*
 * Reads packages written by CreatePackage back through ReadPackage and checks VerifyPackage
 * against damaged copies. The PackedBook fixture packs the small book behind a 7-byte stub for
 * each test and keeps the written bytes; Damaged saves an altered copy as a new file. Each damage
 * test flips bits at an offset derived from the parsed layout and checks the message returned.
 * Reading errors arrive as BookpackError, verify problems as a list of strings.
 */
#include "tools/bookpack/package_reader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.h"
#include "tools/bookpack/bookpack_error.h"
#include "book_fixture.h"

namespace tessaro::bookpack {
namespace {

using tessaro::test::TempFolder;
using test::SmallBookOptions;
using test::U32At;
using test::WriteSmallBook;

platform::Files& Disk() { return platform::SystemFiles(); }

void WriteBytes(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // caller reads it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A small book packed behind a 7-byte stub; the tests damage copies of its bytes.
class PackedBook : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteSmallBook(temp_);
    CreateOptions options = SmallBookOptions(temp_);
    // The 7-byte stub "program" makes the table start at offset 7, which ReadsBackWhatWasWritten
    // checks.
    options.stubProgram = temp_.WriteFile("stub", "program");
    created_ = CreatePackage(options, Disk());
    bytes_ = TempFolder::ReadFile(options.output);
    package_ = ReadPackage(Disk(), options.output, true);
  }

  std::string Damaged(const std::string& bytes, const std::string& name = "damaged.pack") {
    const std::string path = temp_ / name;
    WriteBytes(path, bytes);
    return path;
  }

  TempFolder temp_;
  CreateResult created_;
  std::string bytes_;
  Package package_;
};

TEST_F(PackedBook, ReadsBackWhatWasWritten) {
  EXPECT_EQ(package_.bookId, created_.bookId);
  EXPECT_EQ(package_.mainFile, "start.html");
  EXPECT_FALSE(package_.KeepFiles());
  EXPECT_EQ(package_.tableOffset, 7u);
  EXPECT_EQ(package_.fileCount, 3u);
  EXPECT_EQ(package_.trailerEnd, bytes_.size());
  ASSERT_EQ(package_.entries.size(), 3u);
  EXPECT_EQ(package_.entries[0].name, "pages\\img\\dot.png");
  // The table opens with a 4-byte entry count, so the first entry starts at 7 + 4 = 11; entries
  // come back ordered by name.
  EXPECT_EQ(package_.entries[0].offset, 7u + 4u);
  EXPECT_EQ(package_.entries[1].name, "pages\\p1.html");
  EXPECT_EQ(package_.entries[1].size, 10u);
  EXPECT_EQ(package_.entries[2].name, "start.html");
  EXPECT_EQ(package_.tableEndOffset, package_.tableEnd);
  EXPECT_TRUE(VerifyPackage(Disk(), temp_ / "book.pack").empty());
}

struct TailCase {
  const char* label;
  std::size_t tail;
  bool found;
};
void PrintTo(const TailCase& c, std::ostream* out) { *out << c.label; }

class TailTest : public PackedBook, public ::testing::WithParamInterface<TailCase> {};

// Bytes appended after the trailer still let the reader find it while there are fewer than 8000 of
// them; trailerEnd stays the original size, so the tail is ignored.
TEST_P(TailTest, TrailerIsFoundWithinTheLast8000Bytes) {
  const std::string path = Damaged(bytes_ + std::string(GetParam().tail, 'T'));
  if (GetParam().found) {
    EXPECT_EQ(ReadPackage(Disk(), path, false).trailerEnd, bytes_.size());
    EXPECT_TRUE(VerifyPackage(Disk(), path).empty());
  } else {
    EXPECT_THROW(ReadPackage(Disk(), path, false), BookpackError);
  }
}

INSTANTIATE_TEST_SUITE_P(Reader, TailTest,
                         ::testing::Values(TailCase{"no tail", 0, true},
                                           TailCase{"tail of 7999 bytes", 7999, true},
                                           TailCase{"tail of 8000 bytes", 8000, false}));

// Where in an entry a byte is flipped.
enum class Field { NameLength, Name, DataLength, FirstDataByte, LastDataByte };
const char* const kFieldNames[] = {"NameLength", "Name", "DataLength", "FirstDataByte", "LastDataByte"};

class FlippedEntryTest : public PackedBook,
                         public ::testing::WithParamInterface<std::tuple<std::size_t, Field>> {};

TEST_P(FlippedEntryTest, VerifyNamesTheDamage) {
  const auto [index, field] = GetParam();
  const PackageEntry& entry = package_.entries[index];
  // An entry's offset points at its 4-byte name length, followed by the name, a 4-byte data length
  // and the data; pages\p1.html lies at 11 + 31 = 42, its name at 46, its data length at 59 and
  // its data at 63 to 72.
  const std::size_t nameAt = entry.offset + 4;
  const std::size_t dataAt = nameAt + entry.name.size() + 4;
  const std::size_t at = field == Field::NameLength      ? entry.offset
                         : field == Field::Name          ? nameAt + entry.name.size() - 1
                         : field == Field::DataLength    ? dataAt - 4
                         : field == Field::FirstDataByte ? dataAt
                                                         : dataAt + entry.size - 1;
  std::string bytes = bytes_;
  // Only the lowest bit changes, so a length moves by one and a character to its neighbouring
  // code.
  bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
  const std::vector<std::string> problems = VerifyPackage(Disk(), Damaged(bytes));
  ASSERT_FALSE(problems.empty());
  std::string all;
  for (const std::string& p : problems) all += p + "\n";
  // The first problem must begin with the damaged package's path.
  EXPECT_EQ(all.rfind(temp_ / "damaged.pack: ", 0), 0u) << all;
  // A changed name or data byte leaves the table readable, so the index digest no longer matches
  // and the problem gives the entry's offset.
  if (field == Field::Name || field == Field::FirstDataByte || field == Field::LastDataByte) {
    EXPECT_NE(all.find("at offset " + std::to_string(entry.offset) + ": digest"), std::string::npos) << all;
  }
  if (field == Field::NameLength) {
    EXPECT_NE(all.find("at offset " + std::to_string(entry.offset) + ": name length "), std::string::npos)
        << all;
  }
  // A changed data length is reported against the same entry, named and placed by its offset.
  if (field == Field::DataLength) {
    EXPECT_NE(
        all.find("entry \"" + entry.name + "\" at offset " + std::to_string(entry.offset) + ": name length "),
        std::string::npos)
        << all;
  }
}

INSTANTIATE_TEST_SUITE_P(Verify, FlippedEntryTest,
                         ::testing::Combine(::testing::Values(0, 1, 2),
                                            ::testing::Values(Field::NameLength, Field::Name,
                                                              Field::DataLength, Field::FirstDataByte,
                                                              Field::LastDataByte)),
                         [](const auto& info) {
                           // Names each case by the 1-based entry number and the field, for
                           // example Entry2_DataLength.
                           return "Entry" + std::to_string(std::get<0>(info.param) + 1) + "_" +
                                  kFieldNames[static_cast<int>(std::get<1>(info.param))];
                         });

struct DamageCase {
  const char* label;
  std::ptrdiff_t fromHeader;  // byte offset relative to the header's first byte (negative: index)
  const char* problem;
  char mask = 0x01;
};
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.label; }

class DamageTest : public PackedBook, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, VerifySaysWhatIsWrong) {
  std::string bytes = bytes_;
  // The index ends where the header starts, in records of 32 digest characters and a 4-byte
  // offset, so -36 is the first digest character of the last record and -4 its offset field.
  const auto at =
      static_cast<std::size_t>(static_cast<std::ptrdiff_t>(package_.headerOffset) + GetParam().fromHeader);
  bytes[at] = static_cast<char>(bytes[at] ^ GetParam().mask);
  const std::vector<std::string> problems = VerifyPackage(Disk(), Damaged(bytes));
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems.front().find(GetParam().problem), std::string::npos) << problems.front();
}

// Worked values: the mark 1000 becomes 1001, the file count 3 becomes 2, the table offset 7
// becomes 6, keep-files 0 xor 0x02 becomes 2 and the main name's 's' becomes 'r'. Xor 0x40 moves
// every hex digit and lowercase letter out of the hex set. Offsets 1024 and 1028 lie past the
// 1024-byte header, on the header size field and the trailer.
INSTANTIATE_TEST_SUITE_P(
    Verify, DamageTest,
    ::testing::Values(DamageCase{"index text of the last record", -36, "in index record 3"},
                      DamageCase{"index offset of the last record", -4, "index record 3 at offset"},
                      DamageCase{"header mark", 0, "header mark is 1001"},
                      DamageCase{"book id out of hex", 4, "is not 32 lowercase hexadecimal digits", 0x40},
                      DamageCase{"file count", 36, "the header 2"},
                      DamageCase{"table offset", 40, "the table at offset 6"},
                      DamageCase{"table end offset", 44, "header's table end offset"},
                      DamageCase{"keep-files byte", 48, "keep-files byte is 2", 0x02},
                      DamageCase{"main file name", 49, "main file \"rtart.html\" is not an entry"},
                      DamageCase{"reserved byte", 1000, "reserved header bytes"},
                      DamageCase{"header size field", 1024, "header size field"},
                      DamageCase{"trailer", 1028, "no package trailer"}));

TEST_F(PackedBook, EntryOfZeroBytesIsNamedWithItsOffset) {
  std::string bytes = bytes_;
  const PackageEntry& last = package_.entries[2];
  // The data length follows the 4-byte name length and the name; four zero bytes make it 0.
  const std::size_t dataLengthAt = last.offset + 4 + last.name.size();
  bytes.replace(dataLengthAt, 4, std::string(4, '\0'));
  try {
    ReadPackage(Disk(), Damaged(bytes), false);
    FAIL() << "no error";
  } catch (const BookpackError& error) {
    EXPECT_STREQ(error.what(),
                 (temp_ / "damaged.pack: entry \"start.html\" at offset " + std::to_string(last.offset) +
                  ": data length 0 (the launcher refuses entries of 0 bytes)")
                     .c_str());
  }
}

TEST(PackageReaderTest, FileTooShortForAPackage) {
  TempFolder temp;
  std::string bytes;
  // A file of the trailer pattern alone is 24 bytes, too short to hold a 1024-byte header, and a
  // file that does not exist throws as well.
  for (int i = 0; i < 6; ++i) bytes += "\xE5\xE5\x2A\x02";
  WriteBytes(temp / "short.pack", bytes);
  EXPECT_THROW(ReadPackage(Disk(), temp / "short.pack", false), BookpackError);
  EXPECT_THROW(ReadPackage(Disk(), temp / "missing.pack", false), BookpackError);
}

}  // namespace
}  // namespace tessaro::bookpack
