/*
 * Checks CreatePackage's output byte for byte and the errors it raises. Le32 writes little-endian
 * lengths, Entry one table entry as the launcher reads it, and DigestText the 32 hex characters
 * kept from a SHA-256. The layout test walks a package in file order: stub, table, index, header,
 * header size field, trailer. Other tests cover repeatable output, a given id, refused books that
 * leave no output behind, and linked files.
 */
#include "tools/bookpack/package_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "launcher/package_format.h"
#include "platform/files.h"
#include "tools/bookpack/bookpack_error.h"
#include "tools/bookpack/digest.h"
#include "book_fixture.h"

namespace tessaro::bookpack {
namespace {

namespace fs = std::filesystem;
namespace pkg = launcher::package;
using tessaro::test::TempFolder;
using test::SmallBookOptions;
using test::U32At;
using test::WriteSmallBook;

platform::Files& Disk() { return platform::SystemFiles(); }

std::string Le32(std::size_t value) {
  std::string bytes;
  // Shifting by 8 * i and narrowing to char keeps byte i, least significant first, so 1024 becomes
  // 00 04 00 00.
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}

// A file-table entry as the launcher reads it.
std::string Entry(const std::string& name, const std::string& data) {
  return Le32(name.size()) + name + Le32(data.size()) + data;
}

std::string DigestText(const std::string& bytes) {
  Sha256 sha;
  sha.Update(bytes);
  // Keeps the first 128 bits of the digest as 32 hex characters, the width of an index record's
  // digest and of a book id.
  return HexPrefix128(sha.Finish());
}

TEST(Sha256Test, KnownDigestPrefix) {
  Sha256 sha;
  sha.Update("abc");
  // The expected values are the starts of the standard SHA-256 digests of "abc" and of empty
  // input.
  EXPECT_EQ(HexPrefix128(sha.Finish()), "ba7816bf8f01cfea414140de5dae2223");
  sha.Update("");  // starts over after Finish
  EXPECT_EQ(HexPrefix128(sha.Finish()), "e3b0c44298fc1c149afbf4c8996fb924");
}

// The whole file, byte for byte, for a stub of 5 bytes: the table starts at D = 5.
TEST(PackageWriterTest, LaysOutStubTableIndexHeaderAndTrailer) {
  TempFolder temp;
  WriteSmallBook(temp);
  CreateOptions options = SmallBookOptions(temp, "book.bin");
  options.stubProgram = temp.WriteFile("stub", "STUB!");
  options.keepFiles = true;
  options.mainFile = "pages/p1.html";
  const CreateResult result = CreatePackage(options, Disk());

  const std::string bytes = TempFolder::ReadFile(options.output);
  const std::string e1 = Entry("pages\\img\\dot.png", std::string("\x89PNG\0\x01", 6));
  const std::string e2 = Entry("pages\\p1.html", "<p>one</p>");
  const std::string e3 = Entry("start.html", "<html><title>Small</title></html>");
  const std::string table = std::string("\x03\0\0\0", 4) + e1 + e2 + e3;
  // Worked sizes: e1 is 4 + 17 + 4 + 6 = 31 bytes, e2 4 + 13 + 4 + 10 = 31, e3 4 + 10 + 4 + 33 =
  // 51, so the table with its count is 117 bytes and ends at 122.
  ASSERT_EQ(bytes.substr(0, 5 + table.size()), "STUB!" + table);

  const std::size_t indexAt = 5 + table.size();
  // Each offset is where the entry starts in the file: 9, 40 and 71 here.
  const std::size_t offsets[] = {5 + 4, 5 + 4 + e1.size(), 5 + 4 + e1.size() + e2.size()};
  const std::string* entries[] = {&e1, &e2, &e3};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Each 36-byte index record holds the digest text of a whole entry, length fields included,
    // then that entry's offset.
    EXPECT_EQ(bytes.substr(indexAt + 36 * i, 32), DigestText(*entries[i]));
    EXPECT_EQ(U32At(bytes, indexAt + 36 * i + 32), offsets[i]);
  }

  const std::size_t headerAt = indexAt + 3 * 36;
  // The header starts at 122 + 3 * 36 = 230, so the file is 230 + 1024 + 4 + 24 = 1282 bytes.
  ASSERT_EQ(bytes.size(), headerAt + 1024 + 4 + 24);
  const std::string header = bytes.substr(headerAt, 1024);
  EXPECT_EQ(U32At(header, 0), 1000u);
  EXPECT_EQ(header.substr(4, 32), result.bookId);
  EXPECT_EQ(U32At(header, 36), 3u);
  EXPECT_EQ(U32At(header, 40), 5u);
  // The table end offset is where the index begins.
  EXPECT_EQ(U32At(header, 44), indexAt);
  EXPECT_EQ(header[48], 1);
  // The main name is stored in entry form with a closing NUL; its field runs from 49 up to 305,
  // and the 719 bytes after it stay zero.
  EXPECT_EQ(header.substr(49, 14), std::string("pages\\p1.html\0", 14));
  EXPECT_EQ(header.substr(305), std::string(719, '\0'));
  EXPECT_EQ(U32At(bytes, headerAt + 1024), 1024u);
  std::string trailer;
  for (int i = 0; i < 6; ++i) trailer += "\xE5\xE5\x2A\x02";
  EXPECT_EQ(bytes.substr(bytes.size() - 24), trailer);

  // The default id is the table's digest, and the result reports what was written.
  EXPECT_EQ(result.bookId, DigestText(table));
  // The table offset equals the stub's size.
  EXPECT_EQ(result.tableOffset, 5u);
  EXPECT_EQ(result.mainFile, "pages\\p1.html");
  EXPECT_EQ(result.fileSize, bytes.size());
#ifndef _WIN32
  const fs::perms perms = fs::status(options.output).permissions();
  EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none) << "a self-extracting book must stay executable";
#endif
}

TEST(PackageWriterTest, SameFilesGiveTheSameBytesAndOtherContentAnotherId) {
  TempFolder temp;
  WriteSmallBook(temp);
  const CreateResult first = CreatePackage(SmallBookOptions(temp, "a.pack"), Disk());
  const CreateResult second = CreatePackage(SmallBookOptions(temp, "b.pack"), Disk());
  // Packing the same folder twice gives identical files; changed content or a renamed file gives
  // another default id, since names and data are both digested.
  EXPECT_EQ(first.bookId, second.bookId);
  EXPECT_EQ(TempFolder::ReadFile(temp / "a.pack"), TempFolder::ReadFile(temp / "b.pack"));

  temp.WriteFile("book/pages/p1.html", "<p>One</p>");
  EXPECT_NE(CreatePackage(SmallBookOptions(temp, "c.pack"), Disk()).bookId, first.bookId);
  fs::rename(temp / "book/pages/p1.html", temp / "book/pages/p2.html");
  EXPECT_NE(CreatePackage(SmallBookOptions(temp, "d.pack"), Disk()).bookId, first.bookId)
      << "names count too";
}

TEST(PackageWriterTest, GivenIdAndNoKeepAreWrittenAsGiven) {
  TempFolder temp;
  WriteSmallBook(temp);
  CreateOptions options = SmallBookOptions(temp);
  options.bookId = "0123456789abcdef0123456789abcdef";
  const CreateResult result = CreatePackage(options, Disk());
  const std::string bytes = TempFolder::ReadFile(options.output);
  const std::size_t headerAt = bytes.size() - 24 - 4 - 1024;
  // Without a stub the table starts at offset 0, and the header is found from the end, 24 + 4 +
  // 1024 bytes back.
  EXPECT_EQ(result.tableOffset, 0u);
  EXPECT_EQ(bytes.substr(headerAt + 4, 32), *options.bookId);
  // keepFiles left unset writes 0.
  EXPECT_EQ(bytes[headerAt + 48], 0);
  EXPECT_EQ(U32At(bytes, headerAt + 40), 0u);
}

struct BadBookCase {
  const char* label;
  // Changes the book folder or the options before CreatePackage runs.
  void (*prepare)(const TempFolder& temp, CreateOptions& options);
  const char* fileInMessage;  // relative to the temporary folder; "" when the message names no file
  const char* problem;        // part of the message
  bool onWindows = true;      // false for a folder Windows can't hold (or Wine can't make)
};

void PrintTo(const BadBookCase& c, std::ostream* out) { *out << c.label; }

const BadBookCase kBadBooks[] = {
    {"empty file", [](const TempFolder& t, CreateOptions&) { t.WriteFile("book/pages/blank.html", ""); },
     "book/pages/blank.html", "empty file; the launcher refuses entries of 0 bytes"},
    {"main file missing", [](const TempFolder&, CreateOptions& o) { o.mainFile = "index.html"; }, "",
     "index.html (main file): no such file"},
    {"main file is a folder", [](const TempFolder&, CreateOptions& o) { o.mainFile = "pages"; }, "",
     "pages (main file): no such file"},
    {"main name longer than its field",
     [](const TempFolder&, CreateOptions& o) { o.mainFile = std::string(257, 'm'); }, "",
     "name of 257 characters; the header holds at most 256"},
    {"id in capitals",
     [](const TempFolder&, CreateOptions& o) { o.bookId = "0123456789ABCDEF0123456789ABCDEF"; }, "",
     "a book id is 32 lowercase hexadecimal digits"},
    {"id of 31 digits", [](const TempFolder&, CreateOptions& o) { o.bookId = std::string(31, 'a'); }, "",
     "a book id is 32 lowercase hexadecimal digits"},
    {"id with a separator",
     [](const TempFolder&, CreateOptions& o) { o.bookId = "0123456789abcdef/123456789abcdef"; }, "",
     "a book id is 32 lowercase hexadecimal digits"},
    {"backslash in a file name",  // written directly: WriteFile takes "\\" for a separator
     [](const TempFolder& t, CreateOptions&) { std::ofstream(t.Path() + "/book/a\\b.html") << "x"; }, "",
     "holds '\\', which is the folder separator in packages", false},
    {"name Windows can't hold",
     [](const TempFolder& t, CreateOptions&) { t.WriteFile("book/what?.html", "x"); }, "book/what?.html",
     "name holds '?'", false},
    {"name that isn't ASCII",
     [](const TempFolder& t, CreateOptions&) { t.WriteFile("book/caf\xC3\xA9.html", "x"); }, "",
     "not printable ASCII"},
    {"names differing in case",
     [](const TempFolder& t, CreateOptions&) { t.WriteFile("book/START.html", "x"); }, "",
     "but for letter case", false},
    {"output inside the book", [](const TempFolder& t, CreateOptions& o) { o.output = t / "book/self.pack"; },
     "book/self.pack", "the output lies inside the book folder"},
    {"folder missing", [](const TempFolder& t, CreateOptions& o) { o.sourceFolder = t / "nobook"; }, "nobook",
     "not a folder"},
    {"file of 2 GiB",
     [](const TempFolder& t, CreateOptions&) {
       // Extends the one-byte file to 2^31 = 2147483648 bytes, one past the largest entry, without
       // writing the data.
       fs::resize_file(t.WriteFile("book/huge.bin", "x"), std::uintmax_t{1} << 31);  // sparse
     },
     "book/huge.bin", "2147483648 bytes; an entry holds at most 2 GiB - 1"},
    {"dangling link",
     [](const TempFolder& t, CreateOptions&) { fs::create_symlink(t / "gone", t / "book/link.html"); },
     "book/link.html", "symbolic link to nothing", false},
};

class BadBookTest : public ::testing::TestWithParam<BadBookCase> {};

TEST_P(BadBookTest, IsRefusedWithOneLineNamingTheFileAndNoOutput) {
#ifdef _WIN32
  if (!GetParam().onWindows) GTEST_SKIP() << "a book folder Windows can't hold";
#endif
  TempFolder temp;
  WriteSmallBook(temp);
  CreateOptions options = SmallBookOptions(temp);
  GetParam().prepare(temp, options);
  try {
    CreatePackage(options, Disk());
    FAIL() << "no error";
  } catch (const BookpackError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    if (*GetParam().fileInMessage) {
      // A message that names a file must begin with that file's full path.
      EXPECT_EQ(message.rfind(temp / GetParam().fileInMessage, 0), 0u) << message;
    }
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
  EXPECT_FALSE(fs::exists(options.output));
  // Neither the output nor a ".part" file may exist after a refusal.
  EXPECT_FALSE(fs::exists(options.output + ".part"));
}

INSTANTIATE_TEST_SUITE_P(Create, BadBookTest, ::testing::ValuesIn(kBadBooks));

TEST(PackageWriterTest, LinkToAFileStandsForTheFile) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links are a Linux concern here";
#endif
  TempFolder temp;
  WriteSmallBook(temp);
  temp.WriteFile("shared/logo.gif", "GIF89a");
  fs::create_symlink(temp / "shared/logo.gif", temp / "book/logo.gif");
  CreatePackage(SmallBookOptions(temp), Disk());
  // The link's name is packed with the linked file's content.
  EXPECT_NE(TempFolder::ReadFile(temp / "book.pack").find(Entry("logo.gif", "GIF89a")), std::string::npos);
}

}  // namespace
}  // namespace tessaro::bookpack
