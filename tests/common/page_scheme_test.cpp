#include "common/page_scheme.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

// Parameterised test names may hold only letters, digits and underscores, so every other byte
// becomes '_'; for example, "climb inside" becomes climb_inside.
std::string RowName(const char* label) {
  std::string s = label;
  for (char& ch : s)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
}

// The book folder is given with a trailing slash and the runtime folder without one, and rows
// expect both to resolve alike.
ServedFolders BookAndRuntime() {
  ServedFolders served(PathStyle::Posix);
  served.Serve("book", "/cache/Tessaro/SE/b1/");
  served.Serve("flash-runtime", "/usr/local/share/tessaro/ruffle");
  return served;
}

struct RequestCase {
  const char* label;
  const char* address;
  // This is nullopt when the address must be refused.
  std::optional<std::string> file;
};

class PageRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(PageRequestTest, NamesOnlyFilesInsideTheServedFolders) {
  EXPECT_EQ(BookAndRuntime().FileOf(GetParam().address), GetParam().file);
}

// Rows expect the query and fragment dropped, %20 and UTF-8 escapes decoded, and scheme and host
// matched in any case. A doubled slash inside the path collapses. A doubled slash straight after
// the folder name, the folder itself, broken escapes, an encoded NUL and any climb, plain or
// encoded, are refused.
INSTANTIATE_TEST_SUITE_P(
    Addresses, PageRequestTest,
    ::testing::Values(
        RequestCase{"start page with its query", "tessaro://local/book/start.html?pn=3",
                    "/cache/Tessaro/SE/b1/start.html"},
        RequestCase{"page in a folder with a fragment", "tessaro://local/book/pages/p1.html#top",
                    "/cache/Tessaro/SE/b1/pages/p1.html"},
        RequestCase{"escaped blank and UTF-8", "tessaro://local/book/my%20page%C3%A9.html",
                    "/cache/Tessaro/SE/b1/my page\xC3\xA9.html"},
        RequestCase{"runtime module", "tessaro://local/flash-runtime/72a20ef1c0b8ceb37720.wasm",
                    "/usr/local/share/tessaro/ruffle/72a20ef1c0b8ceb37720.wasm"},
        RequestCase{"scheme and host in capitals", "TESSARO://LOCAL/book/a.html",
                    "/cache/Tessaro/SE/b1/a.html"},
        RequestCase{"doubled slash", "tessaro://local/book/pages//a.html",
                    "/cache/Tessaro/SE/b1/pages/a.html"},
        RequestCase{"climb", "tessaro://local/book/../../etc/hostname", std::nullopt},
        RequestCase{"climb inside", "tessaro://local/book/pages/../../x", std::nullopt},
        RequestCase{"encoded climb", "tessaro://local/book/%2e%2e/%2E%2E/etc/hostname", std::nullopt},
        RequestCase{"encoded slashes", "tessaro://local/book/..%2f..%2fetc%2fhostname", std::nullopt},
        RequestCase{"encoded backslashes", "tessaro://local/book/..%5c..%5cetc", std::nullopt},
        RequestCase{"encoded folder name climbing", "tessaro://local/%2e%2e/etc/hostname", std::nullopt},
        RequestCase{"encoded NUL", "tessaro://local/book/a.html%00.swf", std::nullopt},
        RequestCase{"broken escape", "tessaro://local/book/a%2", std::nullopt},
        RequestCase{"escape of no hex", "tessaro://local/book/a%zz.html", std::nullopt},
        RequestCase{"unknown folder", "tessaro://local/etc/hostname", std::nullopt},
        RequestCase{"folder itself", "tessaro://local/book/", std::nullopt},
        RequestCase{"no folder", "tessaro://local/", std::nullopt},
        RequestCase{"another host", "tessaro://other/book/start.html", std::nullopt},
        RequestCase{"a file address", "file:///etc/hostname", std::nullopt},
        RequestCase{"absolute path after the name", "tessaro://local/book//etc/hostname", std::nullopt}),
    [](const auto& info) { return RowName(info.param.label); });

struct AddressCase {
  const char* label;
  PathStyle style;
  const char* folder;
  const char* path;
  const char* query;
  // This is nullopt when the path has no address, because it lies outside both folders or is a
  // folder itself.
  std::optional<std::string> address;
};

class PageAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(PageAddressTest, GivesAnAddressThatLeadsBackToThePath) {
  const AddressCase& c = GetParam();
  ServedFolders served(c.style);
  served.Serve("book", c.folder);
  served.Serve("flash-runtime", "/opt/ruffle");
  const std::optional<std::string> address = served.AddressOf(c.path, c.query);
  EXPECT_EQ(address, c.address);
  // The round trip runs only when an address was produced.
  if (address) {
    const std::optional<std::string> file = served.FileOf(*address);
    ASSERT_TRUE(file.has_value());
    // Back to the same file, with the style's separators.
    std::string expected = c.path;
    if (c.style == PathStyle::Windows)
      for (char& ch : expected)
        if (ch == '/') ch = '\\';
    EXPECT_EQ(*file, expected);
  }
}

// Names and queries are escaped, as "a b/#1%?.html" becomes "a%20b/%231%25%3F.html". A Windows
// path yields slashes in the address. /c/b10 is refused even though its text begins with /c/b1.
INSTANTIATE_TEST_SUITE_P(
    Paths, PageAddressTest,
    ::testing::Values(
        AddressCase{"start page", PathStyle::Posix, "/c/b1", "/c/b1/start.html", "",
                    "tessaro://local/book/start.html"},
        AddressCase{"viewer page with its query", PathStyle::Posix, "/c/b1/", "/c/b1/velloraquint.html",
                    "pn=-3", "tessaro://local/book/velloraquint.html?pn=-3"},
        AddressCase{"names escaped", PathStyle::Posix, "/c/b1", "/c/b1/a b/#1%?.html", "",
                    "tessaro://local/book/a%20b/%231%25%3F.html"},
        AddressCase{"query escaped", PathStyle::Posix, "/c/b1", "/c/b1/s.html", "q=a b#c",
                    "tessaro://local/book/s.html?q=a%20b%23c"},
        AddressCase{"runtime", PathStyle::Posix, "/c/b1", "/opt/ruffle/ruffle.js", "",
                    "tessaro://local/flash-runtime/ruffle.js"},
        AddressCase{"Windows book folder", PathStyle::Windows, "C:\\B", "C:\\B\\pages\\p1.html", "",
                    "tessaro://local/book/pages/p1.html"},
        AddressCase{"a folder whose name continues", PathStyle::Posix, "/c/b1", "/c/b10/start.html", "",
                    std::nullopt},
        AddressCase{"outside every folder", PathStyle::Posix, "/c/b1", "/etc/hostname", "", std::nullopt},
        AddressCase{"climbing out", PathStyle::Posix, "/c/b1", "/c/b1/../secret.html", "", std::nullopt},
        AddressCase{"the folder itself", PathStyle::Posix, "/c/b1", "/c/b1/", "", std::nullopt}),
    [](const auto& info) { return RowName(info.param.label); });

struct TypeCase {
  const char* path;
  const char* type;
};

class ContentTypeTest : public ::testing::TestWithParam<TypeCase> {};

// The type follows the last extension in any letter case. A file with no extension, a dot only in
// a folder name, or an unknown last extension such as .gz gets application/octet-stream.
TEST_P(ContentTypeTest, ComesFromTheExtension) { EXPECT_EQ(ContentTypeOf(GetParam().path), GetParam().type); }

INSTANTIATE_TEST_SUITE_P(Files, ContentTypeTest,
                         ::testing::Values(TypeCase{"/r/72a20ef1c0b8ceb37720.wasm", "application/wasm"},
                                           TypeCase{"/b/start.html", "text/html"},
                                           TypeCase{"/b/START.HTM", "text/html"},
                                           TypeCase{"/r/ruffle.js", "text/javascript"},
                                           TypeCase{"/b/movies/main.swf", "application/x-shockwave-flash"},
                                           TypeCase{"/b/pages/book.css", "text/css"},
                                           TypeCase{"/b/movies/folio.xml", "application/xml"},
                                           TypeCase{"/b/images/lamp.gif", "image/gif"},
                                           TypeCase{"/b/media/chime.wav", "audio/wav"},
                                           TypeCase{"/b/README", "application/octet-stream"},
                                           TypeCase{"/b/v1.0/README", "application/octet-stream"},
                                           TypeCase{"/b/archive.tar.gz", "application/octet-stream"}));

}  // namespace
}  // namespace tessaro
