#include "xml/lexer/sym_tab.h"

#include <cstring>
#include <utility>

#include "common/ascii_case.h"

namespace tessaro::xml {

namespace {

constexpr std::size_t kTextBlockSize = 64 * 1024;

struct TKeyword {
  std::string_view text;
  int code;
};

constexpr TKeyword kKeywords[] = {
    {"<", kTokStartTagOpen},      {">", kTokTagClose},         {"</", kTokEndTagOpen},
    {"/>", kTokEmptyTagClose},    {"<!--", kTokCommentStart},  {"-->", kTokCommentEnd},
    {"<!DOCTYPE", kTokDoctype},   {"<!ELEMENT", kTokElementDecl}, {"<!ATTLIST", kTokAttlistDecl},
    {"<!ENTITY", kTokEntityDecl}, {"<!NOTATION", kTokNotationDecl}, {"<?", kTokPIStart},
    {"?>", kTokPIEnd},            {"<![CDATA[", kTokCDataStart}, {"]]>", kTokCDataEnd},
    {"<?xml", kTokXMLDeclStart},  {"<![", kTokCondSectStart},  {"#REQUIRED", kTokREQUIRED},
    {"#IMPLIED", kTokIMPLIED},    {"#FIXED", kTokFIXED},       {"#PCDATA", kTokPCDATA},
    {"%", '%'},                   {"?", '?'},                  {"*", '*'},
    {"+", '+'},                   {"(", '('},                  {")", ')'},
    {"|", '|'},                   {",", ','},
};

}  // namespace

std::size_t TSymTab::RecordLength(const TRecord& record) {
  return record.length == kLongText ? std::strlen(record.text) : record.length;
}

void TSymTab::TBucket::Append(const TRecord& record) {
  if (size % kChunk == 0) chunks.push_back(std::make_unique<TRecord[]>(kChunk));
  chunks[size / kChunk][size % kChunk] = record;
  ++size;
}

TSymTab::TSymTab() : buckets_(kBucketCount) {
  for (const TKeyword& keyword : kKeywords) Insert(keyword.text, keyword.code);
}

TSymTab::~TSymTab() = default;

int TSymTab::Hash(std::string_view text) {
  // Each byte is shifted 4 bits further per byte after it, so a byte followed by four or more
  // has left the 16 bits: only the last four bytes count, which keeps long texts cheap.
  if (text.size() > 4) text.remove_prefix(text.size() - 4);
  std::uint16_t accumulator = 0;
  for (const char c : text) {
    accumulator = static_cast<std::uint16_t>((accumulator << 4) +
                                             static_cast<unsigned char>(AsciiUpper(c)));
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
  const std::size_t position = bucket.size;
  const std::uint32_t length =
      text.size() < kLongText ? static_cast<std::uint32_t>(text.size()) : kLongText;
  const char* stored = StoreText(text);
  bucket.Append(TRecord{stored, length, code});
  if (IsMarkupCode(code)) bucket.markup.push_back(position);
  ++count_;
  return TSTEntry{std::string_view(stored, RecordLength(TRecord{stored, length, code})), code,
                  static_cast<THandle>(bucketIndex) + 256 * static_cast<THandle>(position)};
}

THandle TSymTab::Find(std::string_view text, bool markupOnly) const {
  const int bucketIndex = Hash(text);
  const TBucket& bucket = buckets_[static_cast<std::size_t>(bucketIndex)];
  auto matches = [&](const TRecord& record) {
    return RecordLength(record) == text.size() && EqualsIgnoringAsciiCase({record.text, text.size()}, text);
  };
  if (markupOnly) {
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
  std::uint32_t key = static_cast<std::uint32_t>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    key |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * (i + 1));
  TRemembered& slot = remembered_[static_cast<std::size_t>(Hash(text))];
  if (slot.key == key) return slot.entry;
  const THandle handle = Find(text, true);
  if (handle == kNoHandle) return {};
  slot = TRemembered{key, Entry(handle)};
  return slot.entry;
}

TSTEntry TSymTab::Entry(THandle handle) const {
  if (handle < 0) return {};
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
  return bytes + textBytes_;
}

}  // namespace tessaro::xml
