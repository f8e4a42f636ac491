// XML catalogs over real files: what each kind of entry resolves, chains of delegations and
// next catalogs, and catalogs that are missing, broken or lead back to themselves.
#include "xml/catalog/catalog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/row_name.h"
#include "support/temp_folder.h"
#include "xml/entities/uri_reference.h"

namespace tessaro::xml {
namespace {

using tessaro::test::TempFolder;

// Wraps body in a catalog root in the OASIS catalog namespace; rootAttributes go inside the root's
// start tag.
std::string Catalog(const std::string& body, const std::string& rootAttributes = "") {
  return "<?xml version='1.0'?>\n"
         "<catalog xmlns='urn:oasis:names:tc:entity:xmlns:xml:catalog'" +
         rootAttributes + ">\n" + body + "</catalog>\n";
}

// Resolves through the catalogs named (relative to folder), collecting the warnings.
struct CatalogRun {
  // The warning callback captures this, so a CatalogRun must stay where it was built while the
  // catalog can still warn.
  CatalogRun(const TempFolder& folder, const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(folder / name);
    catalog = std::make_unique<TXMLCatalog>(paths, platform::SystemFiles(),
                                            [this](const std::string& m) { warnings.push_back(m); });
  }
  std::unique_ptr<TXMLCatalog> catalog;
  std::vector<std::string> warnings;
};

struct EntryCase {
  const char* name;
  std::string publicId;
  std::string systemId;
  std::optional<std::string> location;  // "@/" stands for the catalog folder's URI
};

class CatalogEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(CatalogEntryTest, Resolves) {
  const EntryCase& c = GetParam();
  TempFolder folder;
  folder.WriteFile("catalog.xml", Catalog(R"(
  <public publicId="-//T//DTD Book//EN" uri="dtd/book.dtd"/>
  <system systemId="http://example.org/book.dtd" uri="dtd/sys-book.dtd"/>
  <rewriteSystem systemIdStartString="http://example.org/dtds/" rewritePrefix="local/"/>
  <rewriteSystem systemIdStartString="http://example.org/dtds/deep/" rewritePrefix="deeper/"/>
  <systemSuffix systemIdSuffix="/chapter.dtd" uri="chapter.dtd"/>
  <uri name="http://example.org/style.xsl" uri="style.xsl"/>
  <rewriteURI uriStartString="http://example.org/xsl/" rewritePrefix="./xsl/"/>
  <group prefer="system" xml:base="http://mirror.example.net/base/">
    <public publicId="-//T//DTD Shy//EN" uri="shy.dtd"/>
  </group>
  <group xml:base="sub/">
    <system systemId="urn:x:nested" uri="nested.dtd"/>
    <system systemId="urn:x:absolute" uri="/usr/share/x.dtd"/>
  </group>
  <other:system xmlns:other="urn:elsewhere" systemId="urn:x:foreign" uri="foreign.dtd"/>
  <system systemId="urn:x:no-uri"/>
)"));
  CatalogRun run(folder, {"catalog.xml"});
  std::optional<std::string> expected = c.location;
  // "@/dtd/book.dtd" becomes the folder's file URI followed by "/dtd/book.dtd"; std::nullopt stays
  // as it is.
  if (expected && expected->starts_with("@/")) expected = PathToFileUri(folder.Path()) + expected->substr(1);
  EXPECT_EQ(run.catalog->Resolve(c.publicId, c.systemId), expected);
  // Every entry in this catalog is well formed, so no case may produce a warning.
  EXPECT_TRUE(run.warnings.empty());
}

// Runs of white space in a public id are collapsed and trimmed. A system match wins over a public
// one, and the longest rewrite prefix wins. uri entries also answer system ids. Under
// prefer="system" a public entry is skipped when a system id is given. xml:base shifts the
// relative targets, and an absolute path becomes a file URI. Entries from a foreign namespace or
// without a uri are ignored, and system ids compare case by case.
const EntryCase kEntryCases[] = {
    {"public", "-//T//DTD Book//EN", "", "@/dtd/book.dtd"},
    {"public with white space runs", "  -//T//DTD\n  Book//EN ", "", "@/dtd/book.dtd"},
    {"public beside an unknown system id", "-//T//DTD Book//EN", "http://nowhere/b.dtd", "@/dtd/book.dtd"},
    {"system before public", "-//T//DTD Book//EN", "http://example.org/book.dtd", "@/dtd/sys-book.dtd"},
    {"rewriteSystem", "", "http://example.org/dtds/a/b.dtd", "@/local/a/b.dtd"},
    {"rewriteSystem longest prefix", "", "http://example.org/dtds/deep/c.dtd", "@/deeper/c.dtd"},
    {"systemSuffix", "", "http://any.example/x/chapter.dtd", "@/chapter.dtd"},
    {"uri for a system id", "", "http://example.org/style.xsl", "@/style.xsl"},
    {"rewriteURI", "", "http://example.org/xsl/a.xsl", "@/xsl/a.xsl"},
    {"prefer system hides public beside a system id", "-//T//DTD Shy//EN", "http://no/shy.dtd", std::nullopt},
    {"prefer system, no system id", "-//T//DTD Shy//EN", "", "http://mirror.example.net/base/shy.dtd"},
    {"xml:base relative to the catalog", "", "urn:x:nested", "@/sub/nested.dtd"},
    {"absolute path target", "", "urn:x:absolute", "file:///usr/share/x.dtd"},
    {"foreign namespace ignored", "", "urn:x:foreign", std::nullopt},
    {"entry without its uri ignored", "", "urn:x:no-uri", std::nullopt},
    {"system ids compare exactly", "", "HTTP://EXAMPLE.ORG/BOOK.DTD", std::nullopt},
    {"nothing asked", "", "", std::nullopt},
};

// The row names contain spaces, so RowName turns them into names that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Entries, CatalogEntryTest, ::testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return test::RowName(info.param.name); });

// A location as the catalog folder's URI followed by rest.
std::string In(const TempFolder& folder, const std::string& rest) {
  // In(folder, "a.dtd") gives the folder's file URI plus "/a.dtd".
  return PathToFileUri(folder.Path()) + "/" + rest;
}

TEST(CatalogChainTest, DelegatePublicTriesTheLongestPrefixFirstAndEndsTheSearch) {
  TempFolder folder;
  folder.WriteFile("root.xml", Catalog(R"(
  <delegatePublic publicIdStartString="-//T//" catalog="short.xml"/>
  <delegatePublic publicIdStartString="-//T//DTD" catalog="long.xml"/>
  <delegatePublic publicIdStartString="-//Q//" catalog="short.xml"/>
  <nextCatalog catalog="next.xml"/>
)"));
  folder.WriteFile("short.xml", Catalog(R"(<public publicId="-//T//DTD A//EN" uri="short-a.dtd"/>
  <public publicId="-//T//DTD B//EN" uri="short-b.dtd"/>
)"));
  folder.WriteFile("long.xml", Catalog(R"(<public publicId="-//T//DTD A//EN" uri="long-a.dtd"/>
)"));
  folder.WriteFile("next.xml", Catalog(R"(<public publicId="-//Q//DTD C//EN" uri="next-c.dtd"/>
)"));
  CatalogRun run(folder, {"root.xml"});
  EXPECT_EQ(run.catalog->Resolve("-//T//DTD A//EN", ""), In(folder, "long-a.dtd"));
  EXPECT_EQ(run.catalog->Resolve("-//T//DTD B//EN", ""), In(folder, "short-b.dtd"));
  // A delegation that finds nothing is final: the next catalog is not consulted.
  EXPECT_EQ(run.catalog->Resolve("-//Q//DTD C//EN", ""), std::nullopt);
  EXPECT_TRUE(run.warnings.empty());
}

TEST(CatalogChainTest, DelegateSystemLooksOnlyAtTheSystemIdentifier) {
  TempFolder folder;
  folder.WriteFile("root.xml", Catalog(R"(
  <delegateSystem systemIdStartString="http://example.org/" catalog="sub/delegate.xml"/>
)"));
  folder.WriteFile("sub/delegate.xml", Catalog(R"(
  <system systemId="http://example.org/a.dtd" uri="a.dtd"/>
  <public publicId="-//T//DTD A//EN" uri="by-public.dtd"/>
)"));
  CatalogRun run(folder, {"root.xml"});
  // The target is resolved against sub/, the folder of the delegated catalog.
  EXPECT_EQ(run.catalog->Resolve("", "http://example.org/a.dtd"), In(folder, "sub/a.dtd"));
  // Only the system id is passed on, and b.dtd is not in the delegated catalog, so its public
  // entry for A is not used even though it would match.
  EXPECT_EQ(run.catalog->Resolve("-//T//DTD A//EN", "http://example.org/b.dtd"), std::nullopt);
}

// The search goes depth first: one/next.xml leads to one/deeper/last.xml before root.xml's second
// nextCatalog, so last.xml's urn:a shadows two.xml's second.dtd.
TEST(CatalogChainTest, NextCatalogsAreReadInOrderRelativeToTheirCatalog) {
  TempFolder folder;
  folder.WriteFile("root.xml", Catalog(R"(<nextCatalog catalog="one/next.xml"/>
  <nextCatalog catalog="two.xml"/>
)"));
  folder.WriteFile("one/next.xml", Catalog(R"(<nextCatalog catalog="deeper/last.xml"/>
)"));
  folder.WriteFile("one/deeper/last.xml", Catalog(R"(<system systemId="urn:a" uri="a.dtd"/>
)"));
  folder.WriteFile("two.xml", Catalog(R"(<system systemId="urn:a" uri="second.dtd"/>
  <system systemId="urn:b" uri="b.dtd"/>
)"));
  CatalogRun run(folder, {"root.xml"});
  EXPECT_EQ(run.catalog->FilesRead(), 0u);  // nothing is read before it is needed
  EXPECT_EQ(run.catalog->Resolve("", "urn:a"), In(folder, "one/deeper/a.dtd"));
  // Three files are read for urn:a: root.xml, one/next.xml and one/deeper/last.xml; two.xml is
  // read only when urn:b needs it, which brings the count to four.
  EXPECT_EQ(run.catalog->FilesRead(), 3u);
  EXPECT_EQ(run.catalog->Resolve("", "urn:b"), In(folder, "b.dtd"));
  EXPECT_EQ(run.catalog->FilesRead(), 4u);
}

// a.xml leads to b.xml, which leads back to a.xml, and a.xml also delegates back to itself. Across
// three resolutions the repeat is reported once.
TEST(CatalogChainTest, ALoopOfCatalogsEndsWithOneWarning) {
  TempFolder folder;
  folder.WriteFile("a.xml", Catalog(R"(<nextCatalog catalog="b.xml"/>
  <delegateSystem systemIdStartString="urn:" catalog="a.xml"/>
)"));
  folder.WriteFile("b.xml", Catalog(R"(<nextCatalog catalog="a.xml"/>
)"));
  CatalogRun run(folder, {"a.xml"});
  EXPECT_EQ(run.catalog->Resolve("-//T//DTD A//EN", ""), std::nullopt);
  EXPECT_EQ(run.catalog->Resolve("", "urn:x"), std::nullopt);
  EXPECT_EQ(run.catalog->Resolve("-//T//DTD A//EN", ""), std::nullopt);
  ASSERT_EQ(run.warnings.size(), 1u);
  EXPECT_EQ(run.warnings[0], "catalog \"" + In(folder, "a.xml") +
                                 "\" is named again by the catalogs it leads to; skipped the "
                                 "second time");
}

TEST(CatalogChainTest, MissingAndBrokenCatalogsAreSkippedWithOneWarningEach) {
  TempFolder folder;
  folder.WriteFile("broken.xml", "<catalog xmlns='urn:oasis:names:tc:entity:xmlns:xml:catalog'>\n<system");
  folder.WriteFile("plain.xml", "<catalog><system systemId='urn:a' uri='plain.dtd'/></catalog>");
  folder.WriteFile("good.xml", Catalog(R"(<system systemId="urn:a" uri="a.dtd"/>
)"));
  // Each failing catalog warns once even though Resolve runs twice, and the search goes on to
  // good.xml. A root element outside the catalog namespace counts as no catalog.
  CatalogRun run(folder, {"missing.xml", "broken.xml", "plain.xml", "good.xml"});
  EXPECT_EQ(run.catalog->Resolve("", "urn:a"), In(folder, "a.dtd"));
  EXPECT_EQ(run.catalog->Resolve("", "urn:a"), In(folder, "a.dtd"));
  const std::vector<std::string> expected = {
      "catalog \"" + In(folder, "missing.xml") + "\" was not read (no such file); skipped",
      "catalog \"" + In(folder, "broken.xml") + "\" was not read (line 2: Unexpected end of file.); skipped",
      "catalog \"" + In(folder, "plain.xml") + "\" was not read (its root element is no catalog); skipped",
  };
  EXPECT_EQ(run.warnings, expected);
}

TEST(CatalogChainTest, TheCatalogsOwnDtdIsNeverRead) {
  TempFolder folder;
  // Were it read, this DTD would make the catalog malformed.
  folder.WriteFile("catalog.dtd", "<!ELEMENT catalog (oops");
  folder.WriteFile("catalog.xml", "<?xml version='1.0'?>\n<!DOCTYPE catalog SYSTEM '" +
                                      (folder / "catalog.dtd") +
                                      "'>\n<catalog xmlns='urn:oasis:names:tc:entity:xmlns:xml:catalog'>\n"
                                      "<system systemId='urn:a' uri='a.dtd'/></catalog>\n");
  CatalogRun run(folder, {"catalog.xml"});
  EXPECT_EQ(run.catalog->Resolve("", "urn:a"), In(folder, "a.dtd"));
  EXPECT_TRUE(run.warnings.empty());
}

}  // namespace
}  // namespace tessaro::xml
