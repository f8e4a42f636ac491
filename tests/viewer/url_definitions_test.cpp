// The link definitions file read into the list.

#include "viewer/url_definitions.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace tessaro::viewer {
namespace {

// Walks the list from the head through Next and turns each entry into "id|url|hint", so a whole
// list is checked in one expectation; a null head gives an empty vector, which is what the
// rejected-file cases expect.
std::vector<std::string> Entries(const TUrlDefinition* first) {
  std::vector<std::string> out;
  for (const TUrlDefinition* d = first; d; d = d->Next.get())
    out.push_back(d->Id + "|" + d->Url + "|" + d->Hint);
  return out;
}

struct FileCase {
  const char* name;
  std::string content;
  // Entries come in the order Next reaches them, and the cases show this is the reverse of the
  // order in the file: the later definition comes first.
  std::vector<std::string> entries;  // list order
};

class LoadUrlDefinitionsTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(LoadUrlDefinitionsTest, ReadsTheKeptEntries) {
  test::TempFolder folder;
  folder.WriteFile("UrlDefinition.xml", GetParam().content);
  // The second argument is the folder with its trailing "/"; the loader finds UrlDefinition.xml
  // there, where the line above wrote it.
  const auto list = LoadUrlDefinitions(platform::SystemFiles(), folder.Path() + "/");
  EXPECT_EQ(Entries(list.get()), GetParam().entries);
}

// Element and attribute names match whatever their case. Id and hint are trimmed, while the url
// keeps its backslash. A blank id or a missing url drops only that entry. Only children of the
// root count, and a repeated id is kept twice. A missing end tag, another root or non-XML yields a
// null list, and a UTF-8 byte order mark is accepted.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadUrlDefinitionsTest,
    ::testing::Values(
        FileCase{"reverse_order_trimmed",
                 "<?xml version='1.0'?>\n<definitions>\n"
                 "  <definition id=' intro ' url='media/intro.avi' hint=' Introduction video '/>\n"
                 "  <DEFINITION ID='guide' URL='docs\\guide.pdf'/>\n</definitions>\n",
                 {"guide|docs\\guide.pdf|", "intro|media/intro.avi|Introduction video"}},
        FileCase{"blank_id_or_missing_url_dropped",
                 "<definitions><definition id='   ' url='a.pdf'/><definition id='b'/>"
                 "<definition id='c' url='c.pdf'/></definitions>",
                 {"c|c.pdf|"}},
        FileCase{"capitalised_root_and_nested_entry",
                 "<Definitions><group><definition id='deep' url='d.pdf'/></group>"
                 "<definition id='top' url='t.pdf'/></Definitions>",
                 {"top|t.pdf|"}},
        FileCase{"same_id_twice_last_first",
                 "<definitions><definition id='intro' url='a.pdf'/><definition id='intro' "
                 "url='b.pdf'/></definitions>",
                 {"intro|b.pdf|", "intro|a.pdf|"}},
        FileCase{"missing_end_tag", "<definitions><definition id='a' url='a.pdf'/>\n", {}},
        FileCase{"other_root", "<links><definition id='a' url='a.pdf'/></links>", {}},
        FileCase{"not_xml", "\x01\x02 no markup", {}},
        // As many editors save it.
        FileCase{"utf8_byte_order_mark",
                 "\xEF\xBB\xBF<?xml version='1.0'?><definitions><definition id='a' url='a.pdf'/>"
                 "</definitions>",
                 {"a|a.pdf|"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The DOCTYPE names a DTD beside the file, and its entity &site; expands inside the url attribute,
// so the system identifier is resolved against the file's folder.
TEST(LoadUrlDefinitionsTest, ADocumentTypeBesideTheFileIsRead) {
  test::TempFolder folder;
  folder.WriteFile("Links.dtd", "<!ENTITY site \"http://example.com/\">");
  folder.WriteFile("UrlDefinition.xml",
                   "<!DOCTYPE definitions SYSTEM \"Links.dtd\">\n"
                   "<definitions><definition id='a' url='&site;a.pdf'/></definitions>");
  const auto list = LoadUrlDefinitions(platform::SystemFiles(), folder.Path() + "/");
  EXPECT_EQ(Entries(list.get()), std::vector<std::string>{"a|http://example.com/a.pdf|"});
}

TEST(LoadUrlDefinitionsTest, NoFileGivesAnEmptyList) {
  test::TempFolder folder;
  // A folder without the file gives a null list rather than an error.
  EXPECT_EQ(LoadUrlDefinitions(platform::SystemFiles(), folder.Path() + "/"), nullptr);
}

// Each new node takes the previous list as its Next, which makes a chain 200000 deep. Releasing it
// node after node through nested destructors would go that deep on the stack, so reset must free
// it without recursion.
TEST(UrlDefinitionListTest, AVeryLongListIsReleasedWithoutRecursion) {
  std::unique_ptr<TUrlDefinition> list;
  for (int i = 0; i < 200000; ++i) list = std::make_unique<TUrlDefinition>("id", "url", "", std::move(list));
  // "ID" finds the head's "id", so ids match whatever their case, and the head, as the first
  // match, supplies "url".
  EXPECT_EQ(FindDefinitionUrl(list.get(), "ID"), "url");
  list.reset();
}

}  // namespace
}  // namespace tessaro::viewer
