/*
 * Stores every token text the lexer meets as a record in one of 211 hashed buckets, copying the
 * bytes into append-only blocks so that a returned text stays put while the table lives. A handle
 * packs bucket and position; Entry unpacks it, and Find walks one bucket or only that bucket's
 * markup list. InternEntry and RecentEntry reuse an entry already stored for the same bytes and
 * code before falling back to InsertEntry. The cached lookups of markup rely on entries never
 * being removed or reordered.
 */
#include "xml/lexer/sym_tab.h"

#include <cstring>
#include <utility>

#include "common/ascii_case.h"
#include "xml/input/byte_words.h"

namespace tessaro::xml {

namespace {

// A text needing more than a quarter of this (16384 bytes with its zero) gets a block of its own.
constexpr std::size_t kTextBlockSize = 64 * 1024;

struct TKeyword {
  std::string_view text;
  int code;
};

// Codes 256 to 276 each appear once here, so the constructor fills every slot of keywords_.
constexpr TKeyword kKeywords[] = {
    {"<", kTokStartTagOpen},
    {">", kTokTagClose},
    {"</", kTokEndTagOpen},
    {"/>", kTokEmptyTagClose},
    {"<!--", kTokCommentStart},
    {"-->", kTokCommentEnd},
    {"<!DOCTYPE", kTokDoctype},
    {"<!ELEMENT", kTokElementDecl},
    {"<!ATTLIST", kTokAttlistDecl},
    {"<!ENTITY", kTokEntityDecl},
    {"<!NOTATION", kTokNotationDecl},
    {"<?", kTokPIStart},
    {"?>", kTokPIEnd},
    {"<![CDATA[", kTokCDataStart},
    {"]]>", kTokCDataEnd},
    {"<?xml", kTokXMLDeclStart},
    {"<![", kTokCondSectStart},
    {"#REQUIRED", kTokREQUIRED},
    {"#IMPLIED", kTokIMPLIED},
    {"#FIXED", kTokFIXED},
    {"#PCDATA", kTokPCDATA},
    {"%", '%'},
    {"?", '?'},
    {"*", '*'},
    {"+", '+'},
    {"(", '('},
    {")", ')'},
    {"|", '|'},
    {",", ','},
};

}  // namespace

// A stored kLongText marks a length too large for 32 bits; such a text is measured up to its zero.
std::size_t TSymTab::RecordLength(const TRecord& record) {
  return record.length == kLongText ? std::strlen(record.text) : record.length;
}

void TSymTab::TBucket::Append(const TRecord& record) {
  // A chunk is allocated only when size reaches a multiple of 256, so records already appended
  // never move.
  if (size % kChunk == 0) chunks.push_back(std::make_unique<TRecord[]>(kChunk));
  chunks[size / kChunk][size % kChunk] = record;
  ++size;
}

TSymTab::TSymTab() : buckets_(kBucketCount) {
  for (const TKeyword& keyword : kKeywords) {
    const TSTEntry entry = InsertEntry(keyword.text, keyword.code);
    if (keyword.code >= kTokCommentStart && keyword.code <= kTokNotationDecl)
      keywords_[static_cast<std::size_t>(keyword.code - kTokCommentStart)] = entry;
  }
}

TSymTab::~TSymTab() = default;

int TSymTab::Hash(std::string_view text) {
  // Each byte is shifted 4 bits further per byte after it, so a byte followed by four or more
  // has left the 16 bits: only the last four bytes count, which keeps long texts cheap.
  if (text.size() > 4) text.remove_prefix(text.size() - 4);
  std::uint16_t accumulator = 0;
  for (const char c : text) {
    // Example: "ab" gives 65, then 65 * 16 + 66 = 1106, and 1106 % 211 = 51; the uint16_t cast
    // drops the bits shifted past 16.
    accumulator = static_cast<std::uint16_t>((accumulator << 4) + static_cast<unsigned char>(AsciiUpper(c)));
  }
  return accumulator % kBucketCount;
}

const char* TSymTab::StoreText(std::string_view text) {
  const std::size_t need = text.size() + 1;
  char* at = nullptr;
  if (need > kTextBlockSize / 4) {
    // A long text (character data, typically) gets a block of its own, so that no block is
    // left mostly empty.
    blocks_.push_back(std::make_unique<char[]>(need));
    textBytes_ += need;
    at = blocks_.back().get();
  } else {
    // A fresh block abandons the old block's free tail; textBytes_ counts whole blocks, so
    // MemoryUsed includes that slack.
    if (need > blockFree_) {
      blocks_.push_back(std::make_unique<char[]>(kTextBlockSize));
      textBytes_ += kTextBlockSize;
      block_ = blocks_.back().get();
      blockFree_ = kTextBlockSize;
    }
    at = block_;
    block_ += need;
    blockFree_ -= need;
  }
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  at[text.size()] = '\0';
  return at;
}

THandle TSymTab::Insert(std::string_view text, int code) { return InsertEntry(text, code).Handle; }

TSTEntry TSymTab::InsertEntry(std::string_view text, int code) {
  const int bucketIndex = Hash(text);
  TBucket& bucket = buckets_[static_cast<std::size_t>(bucketIndex)];
  // The bucket's size before appending is the new record's position: bucket 51 and position 3 give
  // handle 51 + 768 = 819.
  const std::size_t position = bucket.size;
  const std::uint32_t length = text.size() < kLongText ? static_cast<std::uint32_t>(text.size()) : kLongText;
  const char* stored = StoreText(text);
  bucket.Append(TRecord{stored, length, code});
  if (IsMarkupCode(code)) bucket.markup.push_back(position);
  ++count_;
  return TSTEntry{std::string_view(stored, RecordLength(TRecord{stored, length, code})), code,
                  static_cast<THandle>(bucketIndex) + 256 * static_cast<THandle>(position)};
}

inline std::uint32_t TSymTab::InternHash(std::string_view text, int code) {
  // Eight bytes at a time.
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t h = (static_cast<std::uint64_t>(text.size()) << 32) ^ static_cast<std::uint32_t>(code);
  const auto mix = [&h](std::uint64_t word) {
    h = (h ^ word) * kMultiplier;
    h ^= h >> 29;
  };
  const char* p = text.data();
  std::size_t left = text.size();
  // Only words with more bytes after them are mixed here. For 11 bytes, one word is mixed here and
  // then bytes 3 to 10, which overlap it by five; for exactly 8 bytes the loop is skipped.
  for (; left > 8; p += 8, left -= 8) mix(LoadWord(p, 8));
  // A longer text ends with the eight bytes that end it, overlapping the word before.
  mix(text.size() >= 8 ? LoadWord(p + left - 8, 8) : left > 0 ? LoadWord(p, left) : 0);
  const auto folded = static_cast<std::uint32_t>(h >> 32);
  return folded != 0 ? folded : 1;  // never 0, the mark of an empty slot
}

void TSymTab::GrowInterned() {
  // Starts at 1024 slots and doubles, so the size stays a power of two for the mask.
  std::vector<TInterned> old(interned_.empty() ? 1024 : interned_.size() * 2);
  old.swap(interned_);
  const std::size_t mask = interned_.size() - 1;
  for (const TInterned& slot : old) {
    if (slot.hash == 0) continue;
    std::size_t i = slot.hash & mask;
    while (interned_[i].hash != 0) i = (i + 1) & mask;
    interned_[i] = slot;
  }
}

TSTEntry TSymTab::InternEntry(std::string_view text, int code) {
  if (text.size() > kInternedLength) return InsertEntry(text, code);
  // Growing first keeps at most half the slots used, so the probe always meets an empty slot: at
  // 1024 slots with 512 used, 2 * 513 > 1024 doubles the table.
  if (2 * (internedCount_ + 1) > interned_.size()) GrowInterned();
  const std::uint32_t hash = InternHash(text, code);
  const std::size_t mask = interned_.size() - 1;
  std::size_t i = hash & mask;
  // The probe ends on the first empty slot, and that is where a new entry is then indexed.
  for (; interned_[i].hash != 0; i = (i + 1) & mask) {
    const TInterned& slot = interned_[i];
    if (slot.hash == hash && slot.code == code && slot.length == text.size() &&
        SameBytes(slot.text, text.data(), text.size()))
      return TSTEntry{std::string_view(slot.text, slot.length), code, static_cast<THandle>(slot.handle)};
  }
  const TSTEntry entry = InsertEntry(text, code);
  // A handle beyond 32 bits (billions of entries) is simply not indexed.
  if (entry.Handle <= static_cast<THandle>(UINT32_MAX)) {
    interned_[i] = TInterned{entry.Text.data(), static_cast<std::uint32_t>(text.size()), code, hash,
                             static_cast<std::uint32_t>(entry.Handle)};
    ++internedCount_;
  }
  return entry;
}

// A miss overwrites whatever spelling held the slot, so a collision only costs a duplicate entry.
TSTEntry TSymTab::RecentEntry(std::string_view text, int code) {
  if (text.size() > kInternedLength) return InsertEntry(text, code);
  if (recent_.empty()) recent_.resize(kRecentSlots);
  TSTEntry& slot = recent_[InternHash(text, code) & (kRecentSlots - 1)];
  // The handle check keeps an unused slot (empty text, end-of-input code) from answering an empty
  // text asked for with code 400.
  if (slot.Code == code && slot.Handle != kNoHandle && slot.Text == text) return slot;
  slot = InsertEntry(text, code);
  return slot;
}

THandle TSymTab::Find(std::string_view text, bool markupOnly) const {
  const int bucketIndex = Hash(text);
  const TBucket& bucket = buckets_[static_cast<std::size_t>(bucketIndex)];
  auto matches = [&](const TRecord& record) {
    return RecordLength(record) == text.size() && EqualsIgnoringAsciiCase({record.text, text.size()}, text);
  };
  if (markupOnly) {
    // Positions are in insertion order, so the earliest matching markup entry wins.
    for (const std::size_t position : bucket.markup) {
      if (matches(bucket.At(position)))
        return static_cast<THandle>(bucketIndex) + 256 * static_cast<THandle>(position);
    }
    return kNoHandle;
  }
  for (std::size_t position = 0; position < bucket.size; ++position) {
    if (matches(bucket.At(position)))
      return static_cast<THandle>(bucketIndex) + 256 * static_cast<THandle>(position);
  }
  return kNoHandle;
}

THandle TSymTab::Lookup(std::string_view text) const { return Find(text, false); }

THandle TSymTab::LookupMarkup(std::string_view text) const { return Find(text, true); }

TSTEntry TSymTab::MarkupEntry(std::string_view text) const {
  if (text.empty() || text.size() > 3) return Entry(Find(text, true));
  // One to three bytes pack into a key, with the length in the low byte and each byte above it, so
  // a key is never 0.
  std::uint32_t key = static_cast<std::uint32_t>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    key |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * (i + 1));
  TRemembered& slot = remembered_[static_cast<std::size_t>(Hash(text))];
  if (slot.key == key) return slot.entry;
  const THandle handle = Find(text, true);
  // A miss is not remembered, since FindSingleChar may add the markup entry afterwards.
  if (handle == kNoHandle) return {};
  slot = TRemembered{key, Entry(handle)};
  return slot.entry;
}

TSTEntry TSymTab::FindSingleChar(char c) {
  const std::string_view text(&c, 1);
  TSTEntry entry = MarkupEntry(text);
  // A code below 256 puts the new entry on the markup list.
  if (entry.Handle == kNoHandle) entry = InsertEntry(text, static_cast<unsigned char>(c));
  // Entries are only appended, so the first markup entry of this text stays the one found.
  singleChars_[static_cast<unsigned char>(c)] = entry;
  return entry;
}

TSTEntry TSymTab::Entry(THandle handle) const {
  if (handle < 0) return {};
  // Handle 819 is bucket 51, position 3; bucket indexes 211 to 255, or positions past the bucket's
  // end, give the end-of-input token.
  const auto bucketIndex = static_cast<std::size_t>(handle % 256);
  const auto position = static_cast<std::size_t>(handle / 256);
  if (bucketIndex >= buckets_.size() || position >= buckets_[bucketIndex].size) return {};
  const TRecord& record = buckets_[bucketIndex].At(position);
  return TSTEntry{std::string_view(record.text, RecordLength(record)), record.code, handle};
}

std::size_t TSymTab::MemoryUsed() const {
  std::size_t bytes = sizeof(*this) + buckets_.capacity() * sizeof(TBucket);
  for (const TBucket& bucket : buckets_) {
    bytes += bucket.chunks.size() * TBucket::kChunk * sizeof(TRecord);
    bytes += bucket.chunks.capacity() * sizeof(std::unique_ptr<TRecord[]>);
    bytes += bucket.markup.capacity() * sizeof(std::size_t);
  }
  bytes += blocks_.capacity() * sizeof(std::unique_ptr<char[]>);
  bytes += interned_.capacity() * sizeof(TInterned) + recent_.capacity() * sizeof(TSTEntry);
  return bytes + textBytes_;
}

}  // namespace tessaro::xml
