// Which resource an external node's identifiers lead to: the resolver of public identifiers,
// local files, internet addresses, and when the not-found event is offered.
#include "xml/entities/external_resource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "xml/fake_reader.h"
#include "support/temp_folder.h"
#include "xml/entities/expansion_limits.h"

namespace tessaro::xml {
namespace {

// The address the default resolver is asked for kPublic. The identifier is trimmed and
// lower-cased, each space becomes %20, and the result follows /cgi-bin/PUBLIC?. For example, "
// -//Tessaro//DTD Book 1.0//EN " becomes "-//tessaro//dtd%20book%201.0//en".
constexpr const char* kResolved = "http://localhost/cgi-bin/PUBLIC?-//tessaro//dtd%20book%201.0//en";

// resolverAnswers adds an answer at kResolved. requested lists, in order, the addresses the
// fetcher must see. offered is the expected OfferNotFound. tried is the expected TriedName before
// lower-casing.
struct ReadCase {
  const char* name;
  std::string publicId;
  std::string systemId;  // "@" stands for the folder holding book.dtd
  bool retrieve;
  bool resolverAnswers;
  bool found;
  std::string content;
  std::vector<std::string> requested;
  bool offered;
  std::string tried;
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

// The folder holds book.dtd, and the fetcher answers one http, one https and one ftp address. The
// access gets only the fetcher.
class ReadExternalResourceTest : public ::testing::TestWithParam<ReadCase> {
 protected:
  void SetUp() override {
    folder.WriteFile("book.dtd", "<!ELEMENT book ANY>");
    fetcher.resources["http://example.com/a.dtd"] = "remote";
    fetcher.resources["https://example.com/a.dtd"] = "secure";
    fetcher.resources["ftp://example.com/a.dtd"] = "ftp";
    access.Fetcher = &fetcher;
  }
  // Replaces only the first "@" with the folder's path.
  std::string Expand(std::string text) const {
    if (const auto at = text.find('@'); at != std::string::npos) text.replace(at, 1, folder.Path());
    return text;
  }
  tessaro::test::TempFolder folder;
  test::TFakeFetcher fetcher;
  TExternalAccess access;
};

// The resolver's answer is added only for some cases, so the others show what is read when it is
// silent.
TEST_P(ReadExternalResourceTest, Reads) {
  const ReadCase& c = GetParam();
  if (c.resolverAnswers) fetcher.resources[kResolved] = "resolved";
  const TExternalResource result = ReadExternalResource(c.publicId, Expand(c.systemId), c.retrieve, access);
  EXPECT_EQ(result.Found, c.found);
  EXPECT_EQ(result.Content, c.content);
  EXPECT_EQ(fetcher.requested, c.requested);
  EXPECT_EQ(result.OfferNotFound, c.offered);
  // Lowers ASCII letters only, because the read lower-cases the whole name it tries, including the
  // folder part.
  std::string tried = Expand(c.tried);  // the folder's path is tried lower-cased too
  for (char& ch : tried) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  EXPECT_EQ(result.TriedName, tried);
}

// Padded and mixed-case, so both trimming and lower-casing show in the resolver address and in the
// tried name.
const std::string kPublic = " -//Tessaro//DTD Book 1.0//EN ";

// With retrieval on, the public identifier goes to the resolver first. If it answers, the local
// file is not read. If it is silent, the system identifier is read locally, whatever its case.
// With retrieval off, the resolver is not asked, and an address is neither fetched nor offered.
// Addresses are fetched lower-cased. A miss is offered with the address, the lower-cased path, or
// the trimmed, lower-cased public identifier. When nothing is named, the miss is offered with an
// empty name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadExternalResourceTest,
    ::testing::Values(
        ReadCase{"PublicThroughTheResolver",
                 kPublic,
                 "@/book.dtd",
                 true,
                 true,
                 true,
                 "resolved",
                 {kResolved},
                 false,
                 ""},
        ReadCase{"ResolverSilentThenLocalFile",
                 kPublic,
                 "@/BOOK.DTD",
                 true,
                 false,
                 true,
                 "<!ELEMENT book ANY>",
                 {kResolved},
                 false,
                 ""},
        ReadCase{"RetrievalOffReadsTheLocalFile",
                 kPublic,
                 " @/Book.dtd ",
                 false,
                 true,
                 true,
                 "<!ELEMENT book ANY>",
                 {},
                 false,
                 ""},
        ReadCase{"AddressWithRetrievalOffIsNotOffered",
                 kPublic,
                 "http://example.com/a.dtd",
                 false,
                 true,
                 false,
                 "",
                 {},
                 false,
                 ""},
        ReadCase{"AddressFetchedLowerCased",
                 "",
                 "HTTP://Example.COM/A.dtd",
                 true,
                 false,
                 true,
                 "remote",
                 {"http://example.com/a.dtd"},
                 false,
                 ""},
        ReadCase{"HttpsIsAnAddress",
                 "",
                 "https://example.com/a.dtd",
                 true,
                 false,
                 true,
                 "secure",
                 {"https://example.com/a.dtd"},
                 false,
                 ""},
        ReadCase{"FtpIsAnAddress",
                 "",
                 "ftp://example.com/a.dtd",
                 true,
                 false,
                 true,
                 "ftp",
                 {"ftp://example.com/a.dtd"},
                 false,
                 ""},
        ReadCase{"AddressNotAnswered",
                 "",
                 "http://example.com/b.dtd",
                 true,
                 false,
                 false,
                 "",
                 {"http://example.com/b.dtd"},
                 true,
                 "http://example.com/b.dtd"},
        ReadCase{"MissingLocalFile", "", "@/Missing.dtd", true, false, false, "", {}, true, "@/missing.dtd"},
        ReadCase{"PublicOnlyNotAnswered",
                 kPublic,
                 "",
                 true,
                 false,
                 false,
                 "",
                 {kResolved},
                 true,
                 "-//tessaro//dtd book 1.0//en"},
        ReadCase{"PublicOnlyWithRetrievalOff",
                 kPublic,
                 " ",
                 false,
                 false,
                 false,
                 "",
                 {},
                 true,
                 "-//tessaro//dtd book 1.0//en"},
        ReadCase{"NothingNamed", "", "", true, false, false, "", {}, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A space, a double quote, "%" and "#" become %20, %22, %25 and %23. A byte above ASCII becomes
// "%" followed by its two hex digits. Slashes and colons are kept, and the base address is joined
// with /cgi-bin/PUBLIC?.
TEST(PublicIdentifierAddressTest, EscapesWhatAnAddressCannotCarry) {
  EXPECT_EQ(PublicIdentifierAddress("http://resolver.test", "-//a b//x\"y%z#\xE9"),
            "http://resolver.test/cgi-bin/PUBLIC?-//a%20b//x%22y%25z%23%E9");
  EXPECT_EQ(PublicIdentifierAddress(kDefaultPublicIdResolver, "iso 8879:1986//entities"),
            "http://localhost/cgi-bin/PUBLIC?iso%208879:1986//entities");
}

// Each fetch is given kMaxExternalResourceSize as its byte limit. A local file one byte larger is
// refused without its content being kept, and is offered as not found. resize_file makes the large
// file without writing its bytes.
TEST(ReadExternalResourceLimitTest, FetchesAreBoundedAndOversizedFilesRefused) {
  test::TFakeFetcher fetcher;
  TExternalAccess access;
  access.Fetcher = &fetcher;
  ReadExternalResource("", "http://example.com/x", true, access);
  EXPECT_EQ(fetcher.lastMaxBytes, kMaxExternalResourceSize);

  tessaro::test::TempFolder folder;
  const std::string path = folder.WriteFile("huge.dtd", "");
  std::filesystem::resize_file(path, kMaxExternalResourceSize + 1);  // sparse: cheap to make
  const TExternalResource result = ReadExternalResource("", path, true, access);
  EXPECT_FALSE(result.Found);
  EXPECT_TRUE(result.Content.empty());
  EXPECT_TRUE(result.OfferNotFound);
}

// A leading UTF-8 byte order mark is removed both from a local file and from a fetched body.
TEST(ReadExternalResourceTest, AUtf8ByteOrderMarkIsTakenOff) {
  tessaro::test::TempFolder folder;
  const std::string path = folder.WriteFile("marked.dtd", "\xEF\xBB\xBF<!ELEMENT a ANY>");
  test::TFakeFetcher fetcher;
  fetcher.resources["http://example.com/marked.dtd"] = "\xEF\xBB\xBF<!ELEMENT b ANY>";
  TExternalAccess access;
  access.Fetcher = &fetcher;
  EXPECT_EQ(ReadExternalResource("", path, false, access).Content, "<!ELEMENT a ANY>");
  EXPECT_EQ(ReadExternalResource("", "http://example.com/marked.dtd", true, access).Content,
            "<!ELEMENT b ANY>");
}

// A directory path reads nothing and is offered as not found.
TEST(ReadExternalResourceLimitTest, FolderIsNoFile) {
  tessaro::test::TempFolder folder;
  TExternalAccess access;
  const TExternalResource result = ReadExternalResource("", folder.Path(), false, access);
  EXPECT_FALSE(result.Found);
  EXPECT_TRUE(result.OfferNotFound);
}

}  // namespace
}  // namespace tessaro::xml

namespace tessaro::xml {
namespace {

// A document whose external entities are fetched from a fake server on a fake clock: each
// fetch takes fetchTime.
struct ExternalBudgetTest : ::testing::Test {
  test::TReaderFixture reader;
  test::TFakeFetcher fetcher;
  std::chrono::steady_clock::time_point clock{};
  std::chrono::seconds fetchTime{0};

  // The parser's clock reads the fake time point, and each fetch moves it forward by fetchTime.
  // Elapsed time is then set entirely by the test.
  ExternalBudgetTest() {
    reader.parser.access.Fetcher = &fetcher;
    reader.parser.access.Clock = [this] { return clock; };
    fetcher.onFetch = [this] { clock += fetchTime; };
  }
  TIcGEntityDecl* Entity(const std::string& name, const std::string& content) {
    fetcher.resources["http://h/" + name] = content;
    return reader.doctype->DeclareExternal(name, "http://h/" + name);
  }
};

// At 30 MiB each, a and b total 60 MiB. Loading c would reach 90 MiB, which is above 67108864
// bytes, so it throws and c's value stays empty. Clear then resets the running cost to zero.
TEST_F(ExternalBudgetTest, ContentOfAllResourcesSharesOneSizeBound) {
  // Three resources of 30 MiB each: the third takes the document past 64 MiB.
  const std::string chunk(30 * 1024 * 1024, 'x');
  for (const char* name : {"a", "b"}) {
    TIcGEntityDecl* entity = Entity(name, chunk);
    entity->LoadExternal();
    EXPECT_EQ(entity->nodeValue().size(), chunk.size()) << name;
  }
  TIcGEntityDecl* third = Entity("c", chunk);
  EXPECT_TRUE(test::RaisesParserError(
      [&] { third->LoadExternal(); },
      "External resource \"http://h/c\" takes the document's external content beyond 67108864 "
      "bytes.",
      7, "book.xml"));
  EXPECT_EQ(third->nodeValue(), "");
  reader.document.Clear();  // a new reading starts from nothing
  EXPECT_EQ(reader.document.ExternalCost().Bytes, 0u);
}

// The budget is 60 seconds. The first fetch may take 60 and uses 25. The second may take the 35
// left, and the total reaches 50. The third is given 10 and is still fetched, but its 25 seconds
// bring the total to 75, so it throws. The fourth is refused before the fetcher is asked.
TEST_F(ExternalBudgetTest, ReadsShareOneTimeBoundAndEachFetchGetsWhatIsLeft) {
  fetchTime = std::chrono::seconds(25);
  Entity("a", "1")->LoadExternal();
  EXPECT_EQ(fetcher.lastMaxDuration, std::chrono::seconds(60));
  Entity("b", "2")->LoadExternal();
  EXPECT_EQ(fetcher.lastMaxDuration, std::chrono::seconds(35));
  TIcGEntityDecl* third = Entity("c", "3");
  EXPECT_TRUE(test::RaisesParserError(
      [&] { third->LoadExternal(); },
      "External resource \"http://h/c\" takes the document's external reads beyond 60 seconds.", 7,
      "book.xml"));
  EXPECT_EQ(fetcher.lastMaxDuration, std::chrono::seconds(10));
  // Once the time is spent, no further resource is even asked for.
  const std::size_t asked = fetcher.requested.size();
  TIcGEntityDecl* fourth = Entity("d", "4");
  EXPECT_THROW(fourth->LoadExternal(), EIcXMLParserError);
  EXPECT_EQ(fetcher.requested.size(), asked);
}

}  // namespace
}  // namespace tessaro::xml
