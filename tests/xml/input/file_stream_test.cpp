/*
 * Tests the file-backed, handle-backed and memory streams the XML reader reads from and writes to.
 * A recording file system captures the access, sharing and creation mode each constructor asks
 * for. A scripted file forces short writes, failed truncation and empty reads, while other tests
 * go through the real disk in a temporary folder. Together they fix which failures raise an
 * exception (open, truncate, short WriteString) and which show only in a return value (Read, plain
 * Write, Seek).
 */
#include "xml/input/file_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/unsupported_files.h"

namespace tessaro::xml {
namespace {

using platform::FileAccess;
using platform::FileDisposition;
using platform::FileShare;

// An open file whose failures are scripted.
class ScriptedFile : public platform::File {
 public:
  std::size_t Read(void*, std::size_t) override { return 0; }
  // Takes at most three bytes, so any longer write comes up short.
  std::size_t Write(const void*, std::size_t size) override { return size > 3 ? 3 : size; }
  // Records each offset so a test can check the seek SetSize makes before truncating.
  std::int64_t Seek(std::int64_t offset, platform::SeekOrigin) override {
    seeks.push_back(offset);
    return offset;
  }
  std::int64_t Size() override { return 0; }
  // False by default, which makes SetSize fail.
  bool Truncate() override { return truncates; }

  std::vector<std::int64_t> seeks;
  bool truncates = false;
};

// Files that record how they were asked to open and hand out ScriptedFile objects.
class RecordingFiles : public tessaro::test::UnsupportedFiles {
 public:
  RecordingFiles() : UnsupportedFiles(PathStyle::Windows) {}
  std::unique_ptr<platform::File> Open(const std::string& path, FileAccess a, FileShare s,
                                       FileDisposition d) override {
    opened = path;
    access = a;
    share = s;
    disposition = d;
    // Returning no file is how a failed open is scripted.
    if (!opens) return nullptr;
    return std::make_unique<ScriptedFile>();
  }
  std::string CurrentDirectory() override { return "C:\\"; }

  bool opens = true;
  std::string opened;
  FileAccess access = FileAccess::ReadWrite;
  FileShare share = FileShare::None;
  FileDisposition disposition = FileDisposition::OpenExisting;
};

std::string ReadStream(TXMLStream& stream) {
  std::string out;
  char chunk[7];
  // A seven-byte chunk makes even short inputs take several reads; a read of zero bytes ends the
  // loop.
  for (std::size_t got; (got = stream.Read(chunk, sizeof chunk)) != 0;) out.append(chunk, got);
  return out;
}

TEST(XMLFileStreamTest, ReadingOpensShareReadExistingOnly) {
  RecordingFiles files;
  TXMLFileStream stream("C:\\book\\UrlDefinition.xml", TXMLFileMode::Read, files);
  EXPECT_EQ(files.opened, "C:\\book\\UrlDefinition.xml");
  EXPECT_EQ(files.access, FileAccess::Read);
  EXPECT_EQ(files.share, FileShare::Read);
  EXPECT_EQ(files.disposition, FileDisposition::OpenExisting);
  EXPECT_EQ(stream.FileName(), "C:\\book\\UrlDefinition.xml");
  EXPECT_EQ(stream.Attributes(), platform::kAttrNormal);
  EXPECT_NE(stream.Handle(), nullptr);
}

TEST(XMLFileStreamTest, WritingCreatesAlwaysWithShareRead) {
  RecordingFiles files;
  TXMLFileStream stream("out.xml", TXMLFileMode::Write, files);
  EXPECT_EQ(files.access, FileAccess::Write);
  EXPECT_EQ(files.share, FileShare::Read);
  EXPECT_EQ(files.disposition, FileDisposition::CreateAlways);
}

TEST(XMLFileStreamTest, FileThatCannotBeOpenedRaisesTheCreationError) {
  RecordingFiles files;
  files.opens = false;
  try {
    TXMLFileStream stream("C:\\missing.xml", TXMLFileMode::Read, files);
    FAIL() << "no error";
  } catch (const EFCreateError& e) {
    EXPECT_STREQ(e.what(), "Error creating file stream for C:\\missing.xml");
    EXPECT_EQ(e.FileName(), "C:\\missing.xml");
  }
}

TEST(XMLFileStreamTest, MissingFileOnDiskRaisesTheCreationError) {
  test::TempFolder folder;
  const std::string name = folder / "nothing.xml";
  try {
    // Uses the constructor without a file system argument, which goes to the real disk.
    TXMLFileStream stream(name, TXMLFileMode::Read);
    FAIL() << "no error";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Error creating file stream for " + name);
  }
}

TEST(XMLFileStreamTest, ReadsAFileFromDisk) {
  test::TempFolder folder;
  // The content holds a zero byte and a high byte, so the explicit length of eight keeps the
  // string from stopping at the zero; the stream must pass both through unchanged.
  const std::string name = folder.WriteFile("a.xml", std::string("<a>\0\xFF</a>", 8));
  TXMLFileStream stream(name, TXMLFileMode::Read);
  EXPECT_EQ(stream.Size(), 8);
  EXPECT_EQ(ReadStream(stream), std::string("<a>\0\xFF</a>", 8));
  EXPECT_EQ(stream.Seek(1, TSeekOrigin::Begin), 1);
  EXPECT_EQ(stream.Position(), 1);
  char c = 0;
  EXPECT_EQ(stream.Read(&c, 1), 1u);
  EXPECT_EQ(c, 'a');
}

TEST(XMLFileStreamTest, WritingReplacesAnExistingFile) {
  test::TempFolder folder;
  // The old content is longer than the new, so a leftover tail would show if opening for writing
  // did not empty the file.
  const std::string name = folder.WriteFile("out.xml", "a much longer old content");
  {
    TXMLFileStream stream(name, TXMLFileMode::Write);
    stream.WriteString("<new/>");
    EXPECT_EQ(stream.Write("\r\n", 2), 2u);
  }
  EXPECT_EQ(test::TempFolder::ReadFile(name), "<new/>\r\n");
}

TEST(XMLFileStreamTest, SetSizeTruncatesTheFile) {
  test::TempFolder folder;
  const std::string name = folder / "sized.xml";
  {
    TXMLFileStream stream(name, TXMLFileMode::Write);
    stream.WriteString("0123456789");
    // Cuts the ten written bytes to four.
    stream.SetSize(4);
    EXPECT_EQ(stream.Size(), 4);
  }
  EXPECT_EQ(test::TempFolder::ReadFile(name), "0123");
}

TEST(XMLFileStreamTest, GeneralFormPassesTheModesThrough) {
  RecordingFiles files;
  TXMLFileStream stream("x.xml", FileAccess::ReadWrite, FileShare::None, FileDisposition::CreateAlways,
                        platform::kAttrHidden, files);
  EXPECT_EQ(files.access, FileAccess::ReadWrite);
  EXPECT_EQ(files.share, FileShare::None);
  EXPECT_EQ(files.disposition, FileDisposition::CreateAlways);
  EXPECT_EQ(stream.Attributes(), platform::kAttrHidden);
}

TEST(XMLHandleStreamTest, FailingTruncationRaisesAnOperatingSystemError) {
  auto file = std::make_unique<ScriptedFile>();
  ScriptedFile* scripted = file.get();
  TXMLHandleStream stream(std::move(file));
  // ScriptedFile's Truncate returns false, so SetSize raises after making its seek.
  EXPECT_THROW(stream.SetSize(5), EOSError);
  ASSERT_FALSE(scripted->seeks.empty());
  EXPECT_EQ(scripted->seeks.front(), 5) << "seeks to the new size before truncating";
}

TEST(XMLHandleStreamTest, ReadErrorsReadAsNoData) {
  TXMLHandleStream stream(std::make_unique<ScriptedFile>());
  char buffer[4];
  EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0u);
}

TEST(XMLHandleStreamTest, ShortWriteRaisesWriteErrorOnlyThroughWriteBuffer) {
  TXMLHandleStream stream(std::make_unique<ScriptedFile>());
  // A plain Write reports the three bytes taken and raises nothing.
  EXPECT_EQ(stream.Write("abcdef", 6), 3u);
  // Three bytes and zero bytes both fit the three-byte limit, so neither call comes up short; six
  // bytes don't, and only then does WriteString raise.
  EXPECT_NO_THROW(stream.WriteString("abc"));
  EXPECT_NO_THROW(stream.WriteString(""));
  try {
    stream.WriteString("abcdef");
    FAIL() << "no error";
  } catch (const EWriteError& e) {
    EXPECT_STREQ(e.what(), "Stream write error");
  }
}

TEST(XMLHandleStreamTest, WithoutAFileNothingMoves) {
  // With a null file, reads and writes move nothing, Seek answers -1 and SetSize raises.
  TXMLHandleStream stream(nullptr);
  char buffer[4];
  EXPECT_EQ(stream.Handle(), nullptr);
  EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(stream.Write("ab", 2), 0u);
  EXPECT_EQ(stream.Seek(0, TSeekOrigin::Begin), -1);
  EXPECT_THROW(stream.SetSize(0), EOSError);
}

TEST(XMLStringStreamTest, ReadsWritesAndSeeks) {
  TXMLStringStream stream("hello");
  EXPECT_EQ(stream.Size(), 5);
  EXPECT_EQ(ReadStream(stream), "hello");
  // Two back from the end of five bytes is position 3; writing "p!?" there overwrites "lo" and
  // grows the text to six bytes.
  EXPECT_EQ(stream.Seek(-2, TSeekOrigin::End), 3);
  stream.WriteString("p!?");
  EXPECT_EQ(stream.DataString(), "help!?");
  // One past the end of six bytes is 7, where a read gets nothing; writing there fills the gap at
  // 6 with a zero byte.
  EXPECT_EQ(stream.Seek(1, TSeekOrigin::Current), 7);
  char c;
  EXPECT_EQ(stream.Read(&c, 1), 0u);
  stream.WriteString("x");
  EXPECT_EQ(stream.DataString(), std::string("help!?\0x", 8));
  // A negative absolute position is refused with -1.
  EXPECT_EQ(stream.Seek(-1, TSeekOrigin::Begin), -1);
  // Shrinking below the position pulls the position back to the new end.
  stream.SetSize(2);
  EXPECT_EQ(stream.DataString(), "he");
  EXPECT_EQ(stream.Position(), 2);
}

}  // namespace
}  // namespace tessaro::xml
