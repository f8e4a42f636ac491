/*
 * Exercises the character-data nodes (text, CDATA section and comment) through their value
 * operations: reading data and length, substring, append, insert, delete, replace and cloning.
 * Offsets and counts are byte positions in the stored string. A refused offset or count raises a
 * DOM exception with code 1 and leaves the value untouched, which a parameterised suite checks row
 * by row. substring also stores its result as the new value. replaceData runs a delete and then an
 * insert through the overridable methods, so a failing insert keeps the deletion. Clones keep
 * their concrete class, value and owner document, but come back detached.
 */
#include "xml/dom/character_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "xml/dom/dom_exception_expect.h"
#include "xml/dom/document.h"

namespace tessaro::xml {
namespace {

using test::RaisesDOM;

// These are the exact messages RaisesDOM compares against. A replaceData failure reports the
// message of whichever step, delete or insert, refused its arguments.
constexpr const char* kSubstringError = "TIcCharacterData.substring: invalid offset/count values";
constexpr const char* kInsertError = "TIcCharacterData.insertData: invalid offset value";
constexpr const char* kDeleteError = "TIcCharacterData.deleteData: invalid offset/count values";

TEST(CharacterDataTest, DataAndLengthCountBytes) {
  TIcXMLText text("h\xC3\xA9llo", nullptr);  // "héllo" in UTF-8: six bytes
  EXPECT_EQ(text.data(), "h\xC3\xA9llo");
  // length counts bytes of the stored string, so the two-byte sequence makes the length six.
  EXPECT_EQ(text.length(), 6);
  // Text nodes report an empty nodeName.
  EXPECT_EQ(text.nodeName(), "");
  EXPECT_EQ(text.nodeType(), NodeType::Text);
}

TEST(CharacterDataTest, SubstringReturnsAndKeepsTheResult) {
  TIcXMLText text("abcd", nullptr);
  EXPECT_EQ(text.substring(1, 2), "bc");
  // substring is not read-only: afterwards the node holds only the slice it returned.
  EXPECT_EQ(text.data(), "bc");
}

TEST(CharacterDataTest, SubstringTakesAtMostCountBytes) {
  TIcXMLText text("abcd", nullptr);
  // A count past the end is clipped: offset 2 with count 100 on four bytes yields the last two
  // bytes, "cd".
  EXPECT_EQ(text.substring(2, 100), "cd");
  TIcXMLText zero("abcd", nullptr);
  // Count zero at a valid offset gives an empty slice, and because substring stores its result,
  // the value becomes empty too.
  EXPECT_EQ(zero.substring(3, 0), "");
  EXPECT_EQ(zero.data(), "");
}

TEST(CharacterDataTest, AppendDataAddsAtTheEnd) {
  TIcXMLText text("ab", nullptr);
  text.appendData("cd");
  EXPECT_EQ(text.data(), "abcd");
  TIcXMLText empty("", nullptr);
  // appendData works on an empty value, while insertData at offset 0 of an empty value is refused
  // (row insert_empty_value).
  empty.appendData("x");
  EXPECT_EQ(empty.data(), "x");
}

TEST(CharacterDataTest, InsertDataGoesBeforeTheByteAtOffset) {
  TIcXMLText text("abcd", nullptr);
  // Offset 0 puts the text before the first byte.
  text.insertData(0, "<");
  // The offset counts in the already grown "<abcd", so "|" lands before "d". An offset equal to
  // the length is refused, so appending needs appendData.
  text.insertData(4, "|");
  EXPECT_EQ(text.data(), "<abc|d");
}

TEST(CharacterDataTest, DeleteDataRemovesUpToCountBytes) {
  TIcXMLText text("abcdef", nullptr);
  // (1,2) on "abcdef" removes "bc", leaving "adef".
  text.deleteData(1, 2);
  EXPECT_EQ(text.data(), "adef");
  // (2,99) is clipped to the two remaining bytes "ef", leaving "ad".
  text.deleteData(2, 99);
  EXPECT_EQ(text.data(), "ad");
  // Count zero at a valid offset is accepted and changes nothing.
  text.deleteData(0, 0);
  EXPECT_EQ(text.data(), "ad");
}

TEST(CharacterDataTest, ReplaceData) {
  TIcXMLText text("abcd", nullptr);
  // The delete removes "bc" and the insert then puts "XYZ" at offset 1. The replacement may be
  // longer than the span it replaces.
  text.replaceData(1, 2, "XYZ");
  EXPECT_EQ(text.data(), "aXYZd");
}

TEST(CharacterDataTest, ReplaceDataKeepsTheDeletionWhenTheInsertionFails) {
  TIcXMLText text("abcd", nullptr);
  // The delete (2,10) clips to "cd" and leaves "ab" with length 2. Inserting at offset 2 equals
  // the new length and is refused, so the insert message surfaces while the deletion stays.
  EXPECT_TRUE(RaisesDOM([&] { text.replaceData(2, 10, "x"); }, 1, kInsertError));
  EXPECT_EQ(text.data(), "ab");
}

TEST(CharacterDataTest, ReplaceDataGoesThroughTheVirtuals) {
  // The subclass records each virtual call and then forwards it. This shows that replaceData
  // dispatches through deleteData and then insertData, in that order, rather than editing the
  // string itself.
  struct Recording : TIcXMLText {
    Recording() : TIcXMLText("abcd", nullptr) {}
    void deleteData(std::int64_t offset, std::int64_t count) override {
      calls += "delete(" + std::to_string(offset) + "," + std::to_string(count) + ") ";
      TIcXMLText::deleteData(offset, count);
    }
    void insertData(std::int64_t offset, const std::string& arg) override {
      calls += "insert(" + std::to_string(offset) + "," + arg + ") ";
      TIcXMLText::insertData(offset, arg);
    }
    std::string calls;
  } text;
  text.replaceData(1, 1, "x");
  EXPECT_EQ(text.calls, "delete(1,1) insert(1,x) ");
  EXPECT_EQ(text.data(), "axcd");
}

// Every refused offset and count leaves the value as it was.
struct OffsetRow {
  // Becomes the generated test name, so it must be unique and usable as an identifier.
  const char* label;
  const char* value;
  const char* operation;  // "substring", "insert", "delete", "replace"
  std::int64_t offset;
  std::int64_t count;
  // Replace rows expect the delete message, because the delete step checks its arguments first.
  const char* message;
};

class CharacterDataOffsetTest : public ::testing::TestWithParam<OffsetRow> {};

TEST_P(CharacterDataOffsetTest, RaisesIndexSizeAndKeepsTheValue) {
  const OffsetRow& row = GetParam();
  TIcXMLText text(row.value, nullptr);
  const std::string operation = row.operation;
  // Only the branch whose name matches runs. The insert branch ignores count and always inserts
  // "x".
  auto call = [&] {
    if (operation == "substring") text.substring(row.offset, row.count);
    if (operation == "insert") text.insertData(row.offset, "x");
    if (operation == "delete") text.deleteData(row.offset, row.count);
    if (operation == "replace") text.replaceData(row.offset, row.count, "x");
  };
  EXPECT_TRUE(RaisesDOM(call, 1, row.message));
  // An unchanged value shows that each check runs before any modification.
  EXPECT_EQ(text.data(), row.value);
}

// An offset equal to the length is refused by every operation, so valid offsets run from 0 to
// length-1. On an empty value no offset is valid, even with count 0.
INSTANTIATE_TEST_SUITE_P(
    Offsets, CharacterDataOffsetTest,
    ::testing::Values(OffsetRow{"substring_negative_offset", "abcd", "substring", -1, 1, kSubstringError},
                      OffsetRow{"substring_offset_at_length", "abcd", "substring", 4, 1, kSubstringError},
                      OffsetRow{"substring_offset_past_length", "abcd", "substring", 9, 1, kSubstringError},
                      OffsetRow{"substring_negative_count", "abcd", "substring", 0, -1, kSubstringError},
                      OffsetRow{"substring_empty_value", "", "substring", 0, 0, kSubstringError},
                      OffsetRow{"insert_negative_offset", "abcd", "insert", -1, 0, kInsertError},
                      OffsetRow{"insert_offset_at_length", "abcd", "insert", 4, 0, kInsertError},
                      OffsetRow{"insert_empty_value", "", "insert", 0, 0, kInsertError},
                      OffsetRow{"delete_negative_offset", "abcd", "delete", -1, 1, kDeleteError},
                      OffsetRow{"delete_offset_at_length", "abcd", "delete", 4, 1, kDeleteError},
                      OffsetRow{"delete_negative_count", "abcd", "delete", 1, -1, kDeleteError},
                      OffsetRow{"delete_empty_value", "", "delete", 0, 0, kDeleteError},
                      OffsetRow{"replace_offset_at_length", "abcd", "replace", 4, 1, kDeleteError},
                      OffsetRow{"replace_negative_count", "abcd", "replace", 0, -2, kDeleteError}),
    [](const ::testing::TestParamInfo<OffsetRow>& info) { return info.param.label; });

TEST(CharacterDataTest, TextAndCDataKeepTheirText) {
  // The value is stored verbatim: entity references, markup and CR LF are neither decoded nor
  // normalised.
  TIcXMLText text(" a &amp; <b>\r\n", nullptr);
  EXPECT_EQ(text.data(), " a &amp; <b>\r\n");
  // CDATA sections keep their text in the same way, including "]]" and bare "&" and "<".
  TIcXMLCData section(" x ]] & < ", nullptr);
  EXPECT_EQ(section.data(), " x ]] & < ");
  EXPECT_EQ(section.nodeType(), NodeType::CData);
  EXPECT_EQ(section.nodeName(), "");
}

TEST(CharacterDataTest, CommentStoresTheGivenText) {
  TIcXMLComment comment("a < b & c", nullptr);
  EXPECT_EQ(comment.data(), "a < b & c");
  EXPECT_EQ(comment.nodeType(), NodeType::Comment);
}

// Each class clones into its own class, detached, with name, document, type and value.
template <class T>
void ExpectOwnClassClone(const char* value) {
  TIcXMLDocument document;
  TIcXMLElement* element = document.setDocumentElement(std::make_unique<TIcXMLElement>("e", &document));
  // The node sits in a tree with a parent and a following sibling, so the detachment checks below
  // are meaningful.
  T* node = element->appendChild(std::make_unique<T>(value, &document));
  element->appendChild(std::make_unique<TIcXMLElement>("after", &document));
  std::unique_ptr<TIcXMLNode> clone = node->cloneNode();
  // ASSERT rather than EXPECT, because the static_cast further down is only sound when the class
  // matches.
  ASSERT_EQ(typeid(*clone), typeid(T));
  EXPECT_EQ(clone->nodeValue(), value);
  EXPECT_EQ(clone->nodeType(), node->nodeType());
  EXPECT_EQ(clone->ownerDocument(), &document);
  EXPECT_EQ(clone->parentNode(), nullptr);
  EXPECT_EQ(clone->nextSibling(), nullptr);
  EXPECT_EQ(clone->previousSibling(), nullptr);
  // Changing the clone must not reach the original.
  static_cast<T&>(*clone).appendData("!");
  EXPECT_EQ(node->data(), value);  // independent copies
}

TEST(CharacterDataTest, ClonesKeepTheirClass) {
  ExpectOwnClassClone<TIcXMLText>("some text");
  ExpectOwnClassClone<TIcXMLComment>("a comment");
  ExpectOwnClassClone<TIcXMLCData>("<cdata/>");
}

TEST(CharacterDataTest, CloneCopiesATypeCodeAsItIs) {
  TIcXMLText text("t", nullptr);
  // setNodeType accepts a number outside the named types, and cloneNode copies it unchecked.
  text.setNodeType(99);
  EXPECT_EQ(text.cloneNode()->nodeType(), 99);
}

}  // namespace
}  // namespace tessaro::xml
