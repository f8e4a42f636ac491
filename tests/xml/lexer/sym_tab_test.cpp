/*
 * Tests TSymTab through its public calls. Hash maps a case-folded text to a bucket, and a new
 * table starts with 29 keyword entries. Insert appends entries without merging, and Lookup,
 * LookupMarkup, MarkupEntry, InternEntry and RecentEntry find or reuse entries. The tests expect a
 * handle to be its bucket plus 256 times its place in that bucket, so handle % 256 gives the
 * bucket back. Entry turns a handle into its code and text, and texts taken out earlier must stay
 * readable while the table grows.
 */
#include "xml/lexer/sym_tab.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <utility>

namespace tessaro::xml {
namespace {

// One Hash case: a label that names the generated test, the text to hash, and the bucket the text
// must land in.
struct HashCase {
  const char* label;
  std::string text;
  int bucket;
};

class SymTabHashTest : public ::testing::TestWithParam<HashCase> {};

TEST_P(SymTabHashTest, BucketOfText) { EXPECT_EQ(TSymTab::Hash(GetParam().text), GetParam().bucket); }

INSTANTIATE_TEST_SUITE_P(
    Texts, SymTabHashTest,
    ::testing::Values(HashCase{"empty", "", 0}, HashCase{"one byte", "<", 60},
                      HashCase{"two bytes", "ab", 51}, HashCase{"upper case folds", "AB", 51},
                      HashCase{"keyword", "#PCDATA", 40}, HashCase{"long keyword", "<!DOCTYPE", 5},
                      // Eight letters shift the first ones out of the 16-bit accumulator.
                      HashCase{"accumulator overflows", "zzzzzzzz", 120},
                      // Only a-z fold; Latin-1 letters hash by their own byte.
                      HashCase{"bytes above 0x7F", "\xE9t\xE9", 35}),
    [](const auto& info) {
      // gtest accepts only letters, digits and underscores in a parameter name, so every other
      // label character becomes '_', e.g. "one byte" gives one_byte. The cast keeps isalnum
      // defined for bytes above 0x7F.
      std::string name = info.param.label;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(SymTabTest, StartsWithTheKeywordsInOrder) {
  TSymTab table;
  // A fresh table already holds 29 keyword entries, and the counts checked in later tests add
  // their own inserts to this.
  EXPECT_EQ(table.Count(), 29u);
  // Single-character keywords such as "%" and "," carry their own character as code, and each
  // keyword's handle must lie in the bucket its text hashes to.
  for (const auto& [text, code] :
       {std::pair{"<", 261}, {"<!NOTATION", 276}, {"<![", 267}, {"#FIXED", 275}, {"%", 37}, {",", 44}}) {
    const THandle handle = table.Lookup(text);
    ASSERT_NE(handle, kNoHandle) << text;
    EXPECT_EQ(table.Entry(handle).Code, code) << text;
    EXPECT_EQ(handle % 256, TSymTab::Hash(text)) << text;
  }
  EXPECT_EQ(table.Lookup("<"), 60);  // bucket 60, first position
  // Neither "=" nor "]" is a keyword of a new table, so both miss until something inserts them.
  EXPECT_EQ(table.Lookup("="), kNoHandle);
  EXPECT_EQ(table.Lookup("]"), kNoHandle);
}

TEST(SymTabTest, LookupIgnoresLetterCaseAndGivesTheTableText) {
  TSymTab table;
  // Lookup folds letter case, yet Entry gives back the text as stored, here the upper-case
  // keyword.
  const TSTEntry entry = table.Entry(table.Lookup("<!doctype"));
  EXPECT_EQ(entry.Code, 260);
  EXPECT_EQ(entry.Text, "<!DOCTYPE");
  EXPECT_EQ(table.Entry(table.Lookup("#pcData")).Code, 272);
}

TEST(SymTabTest, InsertAppendsWithoutMergingAndLookupFindsTheFirst) {
  TSymTab table;
  // "ab" and "AB" share bucket 51, which holds no keyword.
  const THandle first = table.Insert("ab", 300);
  const THandle second = table.Insert("AB", 302);
  EXPECT_EQ(first, 51);
  // The second entry of bucket 51 takes the next place in it, at 51 + 256 = 307.
  EXPECT_EQ(second, 51 + 256);
  // Lookup folds case and returns the first match, even though "AB" was inserted as an entry of
  // its own.
  EXPECT_EQ(table.Lookup("Ab"), first);
  EXPECT_EQ(table.Entry(second).Text, "AB");
  EXPECT_EQ(table.Entry(second).Code, 302);
  // 29 keywords plus both inserts: equal folded texts are never merged.
  EXPECT_EQ(table.Count(), 31u);
}

TEST(SymTabTest, MarkupLookupPassesOverScannedTexts) {
  TSymTab table;
  // Character data "=" seen before the attribute sign must not decide the sign's code.
  table.Insert("=", 303);
  // LookupMarkup passes over the entry of code 303, while plain Lookup still returns it as the
  // first match.
  EXPECT_EQ(table.LookupMarkup("="), kNoHandle);
  const THandle sign = table.Insert("=", '=');
  EXPECT_EQ(table.LookupMarkup("="), sign);
  EXPECT_EQ(table.Entry(table.Lookup("=")).Code, 303);
}

TEST(SymTabTest, MarkupLookupStaysOnKeywordsInACrowdedBucket) {
  TSymTab table;
  // Fill the bucket of "<" (60) with many scanned names of the same hash.
  for (int i = 0; i < 5000; ++i) table.Insert("<", 303);
  const THandle late = table.Insert("<x", 401);
  // Among 5000 entries of code 303 the markup lookup still reaches the keyword of code 261, and it
  // finds "<x" under another letter case.
  EXPECT_EQ(table.Entry(table.LookupMarkup("<")).Code, 261);
  EXPECT_EQ(table.LookupMarkup("<X"), late);
}

// The remembered short texts must answer as the lookup does, also for texts first missing and
// inserted later, texts in another letter case, and scanned texts of the same bytes.
TEST(SymTabTest, MarkupEntryAnswersAsTheLookup) {
  TSymTab table;
  // same holds when the remembered answer of MarkupEntry agrees with LookupMarkup in handle, text
  // and code.
  const auto same = [&table](std::string_view text) {
    const TSTEntry entry = table.MarkupEntry(text);
    const THandle handle = table.LookupMarkup(text);
    return entry.Handle == handle && entry.Text == table.Entry(handle).Text &&
           entry.Code == table.Entry(handle).Code;
  };
  // An entry of code kTokName that LookupMarkup must not return; the test expects no handle for
  // "zz" at the end.
  table.Insert("zz", kTokName);
  // Round 0 runs before "=" and "q" exist and round 1 runs after they are inserted, so a miss
  // remembered in round 0 must not stick.
  for (int round = 0; round < 2; ++round) {
    for (const std::string_view text : {"<", "</", "]]>", "=", "q", "Q", "zz", "<!DOCTYPE", "<!doctype"}) {
      EXPECT_TRUE(same(text)) << text << " round " << round;
    }
    if (round == 0) {
      table.Insert("=", '=');
      table.Insert("q", 'q');
    }
  }
  // The remembered entry gives the text as inserted, "q", for the query "Q".
  EXPECT_EQ(table.MarkupEntry("Q").Text, "q");
  EXPECT_EQ(table.MarkupEntry("zz").Handle, kNoHandle);
}

TEST(SymTabTest, TextsStayInPlaceAsTheTableGrows) {
  TSymTab table;
  // early is a copy of the entry, taken before the table grows by a 100000-byte text and 20000
  // names.
  const TSTEntry early = table.Entry(table.Insert("early", 300));
  const std::string longText(100000, 'x');
  table.Insert(longText, 303);
  for (int i = 0; i < 20000; ++i) table.Insert("name" + std::to_string(i), 300);
  EXPECT_EQ(early.Text, "early");
  // The byte after the text must be a NUL, so the text can also be read as a C string.
  EXPECT_EQ(early.Text.data()[early.Text.size()], '\0');
  EXPECT_EQ(table.Entry(table.Lookup(longText)).Text.size(), longText.size());
}

TEST(SymTabTest, InternGivesTheEarlierEntryOfTheSameBytesAndCode) {
  TSymTab table;
  // InternEntry returns an earlier entry only when both the bytes and the code match exactly.
  const TSTEntry name = table.InternEntry("book", kTokName);
  EXPECT_EQ(table.InternEntry("book", kTokName).Handle, name.Handle);
  // Another letter case or another code is another entry; the lookup still finds the first.
  EXPECT_NE(table.InternEntry("Book", kTokName).Handle, name.Handle);
  const TSTEntry literal = table.InternEntry("book", kTokLiteral);
  EXPECT_NE(literal.Handle, name.Handle);
  EXPECT_EQ(literal.Code, kTokLiteral);
  EXPECT_EQ(table.Lookup("BOOK"), name.Handle);
  // A text one byte longer than kInternedLength is never reused: each call makes a new entry.
  const std::string text(TSymTab::kInternedLength + 1, 't');
  EXPECT_NE(table.InternEntry(text, kTokText).Handle, table.InternEntry(text, kTokText).Handle);
  // Five new entries: "book" as a name, "Book", "book" as a literal, and the two long texts.
  EXPECT_EQ(table.Count(), 29u + 5u);
}

TEST(SymTabTest, RecentGivesTheEntryOfARecentSpelling) {
  TSymTab table;
  // RecentEntry reuses a recent entry of the same text and code, even with another spelling given
  // in between.
  const TSTEntry blank = table.RecentEntry("\n    ", kTokText);
  table.RecentEntry("yes", kTokLiteral);
  EXPECT_EQ(table.RecentEntry("\n    ", kTokText).Handle, blank.Handle);
  EXPECT_NE(table.RecentEntry("\n    ", kTokLiteral).Handle, blank.Handle);
  // Three new entries: the blank text, "yes", and the blank text again under the literal code.
  EXPECT_EQ(table.Count(), 29u + 3u);
}

TEST(SymTabTest, RepeatedSpellingsAddNoMemory) {
  TSymTab table;
  // The warm-up creates every spelling once, so the measured loop below should only reuse entries.
  for (int i = 0; i < 1000; ++i) {
    table.InternEntry("name" + std::to_string(i % 100), kTokName);
    table.RecentEntry(" ", kTokText);
  }
  const std::size_t used = table.MemoryUsed();
  for (int i = 0; i < 100000; ++i) {
    table.InternEntry("name" + std::to_string(i % 100), kTokName);
    table.RecentEntry(" ", kTokText);
  }
  EXPECT_EQ(table.MemoryUsed(), used);
  // The 100 names plus the one entry for the single space.
  EXPECT_EQ(table.Count(), 29u + 101u);
}

TEST(SymTabTest, ForeignHandlesGiveTheEndToken) {
  TSymTab table;
  // -1, a handle in bucket 250 and the eighth place of bucket 60 hold no entry in a fresh table.
  // Each must give code 400 and an empty text.
  for (const THandle handle : {THandle{-1}, THandle{250}, THandle{60 + 256 * 7}}) {
    const TSTEntry entry = table.Entry(handle);
    EXPECT_EQ(entry.Code, 400) << handle;
    EXPECT_TRUE(entry.Text.empty());
  }
}

}  // namespace
}  // namespace tessaro::xml
