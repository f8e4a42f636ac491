// URI references made absolute, and file URIs to and from paths.
#include "xml/entities/uri_reference.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/row_name.h"

namespace tessaro::xml {
namespace {

// One row: a base URI, a reference, and the absolute URI the reference must resolve to.
struct ResolveCase {
  const char* name;
  const char* base;
  const char* reference;
  const char* resolved;
};

class ResolveUriReferenceTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveUriReferenceTest, Resolves) {
  const ResolveCase& c = GetParam();
  EXPECT_EQ(ResolveUriReference(c.base, c.reference), c.resolved);
}

// A relative path replaces the base's last segment, and "." and ".." are removed, with ".." never
// climbing above the root. An absolute path keeps the base's scheme and authority, a network path
// keeps only the scheme, and a reference with a scheme is returned as it is. The base's query is
// dropped, while the reference's query is copied with its "../" untouched. An empty reference
// gives back the base.
const ResolveCase kResolveCases[] = {
    {"sibling", "file:///etc/xml/catalog", "docbook.xml", "file:///etc/xml/docbook.xml"},
    {"subfolder", "file:///etc/xml/catalog", "a/b.dtd", "file:///etc/xml/a/b.dtd"},
    {"parent", "file:///etc/xml/catalog", "../x.dtd", "file:///etc/x.dtd"},
    {"above the root stays at the root", "file:///a", "../../x.dtd", "file:///x.dtd"},
    {"dot segments", "file:///a/b/c", "./d/../e", "file:///a/b/e"},
    {"absolute path", "file:///etc/xml/catalog", "/usr/share/x.dtd", "file:///usr/share/x.dtd"},
    {"with a scheme", "file:///etc/xml/catalog", "http://h/x.dtd", "http://h/x.dtd"},
    {"network path", "http://a.example/b/c", "//d.example/e", "http://d.example/e"},
    {"http base", "http://a.example/b/c?q", "d.dtd", "http://a.example/b/d.dtd"},
    {"folder base", "file:///etc/xml/", "x.dtd", "file:///etc/xml/x.dtd"},
    {"query kept", "file:///a/b", "c?x=../y", "file:///a/c?x=../y"},
    {"empty reference", "file:///a/b", "", "file:///a/b"},
};

// The labels contain spaces, which gtest test names may not hold, so RowName derives a name from
// each label.
INSTANTIATE_TEST_SUITE_P(References, ResolveUriReferenceTest, ::testing::ValuesIn(kResolveCases),
                         [](const auto& info) { return test::RowName(info.param.name); });

// path is nullopt where no path may be produced from the URI.
struct FileUriCase {
  const char* name;
  const char* uri;
  std::optional<std::string> path;
};

class FileUriToPathTest : public ::testing::TestWithParam<FileUriCase> {};

TEST_P(FileUriToPathTest, Converts) {
  const FileUriCase& c = GetParam();
  EXPECT_EQ(FileUriToPath(c.uri), c.path);
}

// Escapes are decoded, including %2F, which becomes a real '/'. "localhost" is dropped, while
// another host becomes a leading "//server". A drive letter loses its leading slash, and the
// scheme is matched ignoring case. A malformed escape is kept literally. An escaped NUL byte, or a
// scheme other than file, gives nullopt.
const FileUriCase kFileUriCases[] = {
    {"plain", "file:///etc/xml/catalog", "/etc/xml/catalog"},
    {"escaped", "file:///a/b%20c%2Fd", "/a/b c/d"},
    {"localhost", "file://localhost/a", "/a"},
    {"other host", "file://server/share/a", "//server/share/a"},
    {"drive", "file:///C:/x/y.dtd", "C:/x/y.dtd"},
    {"one slash", "file:/a/b", "/a/b"},
    {"letter case of the scheme", "FILE:///a", "/a"},
    {"fragment dropped", "file:///a#b", "/a"},
    {"bad escape kept", "file:///a%zz", "/a%zz"},
    {"NUL refused", "file:///a%00b", std::nullopt},
    {"no file URI", "http://h/a", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Uris, FileUriToPathTest, ::testing::ValuesIn(kFileUriCases),
                         [](const auto& info) { return test::RowName(info.param.name); });

TEST(PathToFileUriTest, EscapesWhatAUriCannotCarry) {
  EXPECT_EQ(PathToFileUri("/a/b c#%"), "file:///a/b%20c%23%25");
  EXPECT_EQ(PathToFileUri("C:\\x\\y.dtd"), "file:///C:/x/y.dtd");
  EXPECT_EQ(FileUriToPath(PathToFileUri("/t\xC3\xA9st/a b")), "/t\xC3\xA9st/a b");
}

}  // namespace
}  // namespace tessaro::xml
