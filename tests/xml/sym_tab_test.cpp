/*
 * Pins down the reader's symbol table: the bucket Hash gives a text, the 29 keywords a fresh table
 * starts with and their codes, handles that carry the bucket and the position in its chain,
 * case-blind Lookup versus LookupMarkup, entry texts that stay put as the table grows, the
 * fallback for handles it never gave out, and memory growth. Each test builds its own TSymTab, so
 * inserts never carry over between tests.
 */
#include "xml/sym_tab.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace tessaro::xml {
namespace {

// One row of the hash table: label names the generated test, and bucket is the value Hash must
// return for text.
struct HashCase {
  const char* label;
  std::string text;
  int bucket;
};

class SymTabHashTest : public ::testing::TestWithParam<HashCase> {};

// Hash is static, so no table is built; the expected buckets are fixed values the function must
// keep returning.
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
      // gtest accepts only letters, digits and underscores in parameter names, so "one byte"
      // becomes "one_byte"; labels must stay distinct after this mapping.
      std::string name = info.param.label;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

struct KeywordCase {
  const char* text;
  int code;
};

class SymTabKeywordTest : public ::testing::TestWithParam<KeywordCase> {};

// A fresh table already holds the keyword, and its handle modulo 256 is its bucket: handles are
// bucket plus 256 per earlier entry in the same chain, so a keyword first in its bucket has a
// handle equal to its hash.
TEST_P(SymTabKeywordTest, StartsInTheTableWithItsCode) {
  TSymTab table;
  const THandle handle = table.Lookup(GetParam().text);
  ASSERT_NE(handle, kNoHandle);
  EXPECT_EQ(table.Entry(handle).Code, GetParam().code);
  EXPECT_EQ(table.Entry(handle).Text, GetParam().text);
  EXPECT_EQ(handle % 256, TSymTab::Hash(GetParam().text));
}

// These 29 rows cover every initial entry, as the count checked in HoldsExactlyTheInitialKeywords
// confirms; the single characters carry their own character code.
INSTANTIATE_TEST_SUITE_P(
    Keywords, SymTabKeywordTest,
    ::testing::Values(KeywordCase{"<", 261}, KeywordCase{">", 262}, KeywordCase{"</", 264},
                      KeywordCase{"/>", 263}, KeywordCase{"<!--", 256}, KeywordCase{"-->", 269},
                      KeywordCase{"<!DOCTYPE", 260}, KeywordCase{"<!ELEMENT", 265},
                      KeywordCase{"<!ATTLIST", 266}, KeywordCase{"<!ENTITY", 268},
                      KeywordCase{"<!NOTATION", 276}, KeywordCase{"<?", 257}, KeywordCase{"?>", 270},
                      KeywordCase{"<![CDATA[", 258}, KeywordCase{"]]>", 271},
                      KeywordCase{"<?xml", 259}, KeywordCase{"<![", 267},
                      KeywordCase{"#REQUIRED", 273}, KeywordCase{"#IMPLIED", 274},
                      KeywordCase{"#FIXED", 275}, KeywordCase{"#PCDATA", 272}, KeywordCase{"%", 37},
                      KeywordCase{"?", 63}, KeywordCase{"*", 42}, KeywordCase{"+", 43},
                      KeywordCase{"(", 40}, KeywordCase{")", 41}, KeywordCase{"|", 124},
                      KeywordCase{",", 44}));

// "=" and "]" are markup too, yet only get an entry once the reader inserts them.
TEST(SymTabTest, HoldsExactlyTheInitialKeywords) {
  TSymTab table;
  EXPECT_EQ(table.Count(), 29u);
  EXPECT_EQ(table.Lookup("="), kNoHandle);
  EXPECT_EQ(table.Lookup("]"), kNoHandle);
}

TEST(SymTabTest, LookupIgnoresLetterCaseAndGivesTheTableText) {
  TSymTab table;
  // The stored spelling comes back, not the spelling used to look it up.
  const TSTEntry entry = table.Entry(table.Lookup("<!doctype"));
  EXPECT_EQ(entry.Code, 260);
  EXPECT_EQ(entry.Text, "<!DOCTYPE");
  EXPECT_EQ(table.Entry(table.Lookup("#pcData")).Code, 272);
}

// Insert never folds a text into an existing entry, even one equal apart from letter case; it
// opens the next chain slot, 51 and then 51 + 256, and the count rises from 29 to 31.
TEST(SymTabTest, InsertAppendsWithoutMergingAndLookupFindsTheFirst) {
  TSymTab table;
  // "ab" and "AB" share bucket 51, which holds no keyword.
  const THandle first = table.Insert("ab", 300);
  const THandle second = table.Insert("AB", 302);
  EXPECT_EQ(first, 51);
  EXPECT_EQ(second, 51 + 256);
  EXPECT_EQ(table.Lookup("Ab"), first);
  EXPECT_EQ(table.Entry(second).Text, "AB");
  EXPECT_EQ(table.Entry(second).Code, 302);
  EXPECT_EQ(table.Count(), 31u);
}

// Lookup returns the first entry, the one of code 303, while LookupMarkup skips it and finds only
// the entry inserted with the character's own code.
TEST(SymTabTest, MarkupLookupPassesOverScannedTexts) {
  TSymTab table;
  // Character data "=" seen before the attribute sign must not decide the sign's code.
  table.Insert("=", 303);
  EXPECT_EQ(table.LookupMarkup("="), kNoHandle);
  const THandle sign = table.Insert("=", '=');
  EXPECT_EQ(table.LookupMarkup("="), sign);
  EXPECT_EQ(table.Entry(table.Lookup("=")).Code, 303);
}

// 5000 entries of code 303 stand in the chain of "<", yet LookupMarkup still answers with the
// keyword's 261 and, ignoring case, with the later entry of code 401.
TEST(SymTabTest, MarkupLookupStaysOnKeywordsInACrowdedBucket) {
  TSymTab table;
  // Fill the bucket of "<" (60) with many scanned names of the same hash.
  for (int i = 0; i < 5000; ++i) table.Insert("<", 303);
  const THandle late = table.Insert("<x", 401);
  EXPECT_EQ(table.Entry(table.LookupMarkup("<")).Code, 261);
  EXPECT_EQ(table.LookupMarkup("<X"), late);
}

// early is taken before 20000 inserts and a 100000-byte text; its Text must still read "early" and
// end in a NUL, so stored texts are never moved as storage grows.
TEST(SymTabTest, TextsStayInPlaceAsTheTableGrows) {
  TSymTab table;
  const TSTEntry early = table.Entry(table.Insert("early", 300));
  const std::string longText(100000, 'x');
  table.Insert(longText, 303);
  for (int i = 0; i < 20000; ++i) table.Insert("name" + std::to_string(i), 300);
  EXPECT_EQ(early.Text, "early");
  EXPECT_EQ(early.Text.data()[early.Text.size()], '\0');
  EXPECT_EQ(table.Entry(table.Lookup(longText)).Text.size(), longText.size());
}

// -1 is outside every bucket, 250 is a bucket no keyword uses, and 60 + 256 * 7 is the eighth slot
// of a chain holding one entry; each yields code 400 and an empty text instead of failing.
TEST(SymTabTest, ForeignHandlesGiveTheEndToken) {
  TSymTab table;
  for (const THandle handle : {THandle{-1}, THandle{250}, THandle{60 + 256 * 7}}) {
    const TSTEntry entry = table.Entry(handle);
    EXPECT_EQ(entry.Code, 400) << handle;
    EXPECT_TRUE(entry.Text.empty());
  }
}

TEST(SymTabTest, MemoryGrowsWithTheEntries) {
  TSymTab table;
  const std::size_t before = table.MemoryUsed();
  // Ten thousand inserts of the same text each add an entry, since Insert never merges.
  for (int i = 0; i < 10000; ++i) table.Insert("element", 300);
  const std::size_t grown = table.MemoryUsed() - before;
  // Eight text bytes and a 16-byte record each, plus the growth slack of the bucket list.
  EXPECT_GE(grown, 10000u * 24);
  // The upper bound, three times 240000 bytes, leaves room for the bucket list to reserve ahead.
  EXPECT_LE(grown, 10000u * 24 * 3);
}

}  // namespace
}  // namespace tessaro::xml
