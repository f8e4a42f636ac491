/*
 * Tests the message helpers. FormatMessage puts one argument in place of the first %s of a
 * pattern. FillMessage fills several %s in order from a list and takes either a TXMLMessage or a
 * pattern. MessageText gives each TXMLMessage its fixed text, which must be non-empty and unlike
 * every other. The texts that name a limit are pinned word for word.
 */
#include "xml/messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace tessaro::xml {
namespace {

TEST(MessagesTest, FormatMessageReplacesOnlyTheFirstPlaceholder) {
  EXPECT_EQ(FormatMessage("Illegal occurence of \"%s\"", "<!["), "Illegal occurence of \"<![\"");
  // An argument holding format characters is taken literally.
  EXPECT_EQ(FormatMessage("Wrong declaration: \"%s\".", "%s%d"), "Wrong declaration: \"%s%d\".");
  EXPECT_EQ(FormatMessage("Unexpected end of file.", "x"), "Unexpected end of file.");
  // Only the first %s is filled; the second stays as written.
  EXPECT_EQ(FormatMessage("%s and %s", "a"), "a and %s");
}

TEST(MessagesTest, FillMessageFillsThePlaceholdersInOrder) {
  // The enum value selects the message text, whose two placeholders take "a" and "b" in order.
  EXPECT_EQ(FillMessage(TXMLMessage::RootNameDiffers, {"a", "b"}),
            "[DTD]: Root name \"a\" in declaration does not match root name \"b\" in document.");
  // Too few args leave the rest of the placeholders; an arg holding one is not filled again.
  EXPECT_EQ(FillMessage("%s, %s and %s", {"%s", "b"}), "%s, b and %s");
}

TEST(MessagesTest, EveryMessageHasItsOwnText) {
  std::set<std::string_view> texts;
  // Each value below Count must have a non-empty text that no earlier value had; the set's insert
  // reports a repeat.
  for (int i = 0; i < static_cast<int>(TXMLMessage::Count); ++i) {
    const std::string_view text = MessageText(static_cast<TXMLMessage>(i));
    EXPECT_FALSE(text.empty()) << "message " << i;
    EXPECT_TRUE(texts.insert(text).second) << "message " << i << " repeats \"" << text << '"';
  }
  // Count lies past the last message and gives an empty text.
  EXPECT_EQ(MessageText(TXMLMessage::Count), "");
}

// The texts that state a bound are made from it; they must read exactly as they always have.
struct BoundTextCase {
  // name becomes the generated test's name, so it may hold only letters, digits and underscores.
  const char* name;
  TXMLMessage message;
  std::string_view text;
};

class BoundTextTest : public ::testing::TestWithParam<BoundTextCase> {};

TEST_P(BoundTextTest, ReadsAsBefore) { EXPECT_EQ(MessageText(GetParam().message), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Bounds, BoundTextTest,
    ::testing::Values(
        BoundTextCase{"entity_depth", TXMLMessage::ExpansionTooDeep,
                      "Entity \"%s\" is nested more than 64 levels deep (does an entity refer to "
                      "itself?)."},
        BoundTextCase{"value_size", TXMLMessage::ExpansionTooLarge,
                      "Entity \"%s\" expands the value beyond the limit of 16777216 bytes."},
        BoundTextCase{"document_size", TXMLMessage::DocumentExpansionTooLarge,
                      "Entity \"%s\" expands the document beyond the limit of 134217728 bytes."},
        BoundTextCase{"element_depth", TXMLMessage::ElementNestingTooDeep,
                      "Element \"%s\" is nested more than 10000 levels deep."},
        BoundTextCase{"external_size", TXMLMessage::ExternalTooLarge,
                      "External resource \"%s\" takes the document's external content beyond "
                      "67108864 bytes."},
        BoundTextCase{"external_time", TXMLMessage::ExternalTooSlow,
                      "External resource \"%s\" takes the document's external reads beyond 60 "
                      "seconds."}),
    [](const ::testing::TestParamInfo<BoundTextCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tessaro::xml
