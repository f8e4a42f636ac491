#pragma once
// The lexer's symbol table: 211 buckets, each a list of entries in insertion order. It starts
// with the markup keywords and single characters of the grammar; every name, literal and text
// the lexer scans is added as a new entry, so the table grows with the document and is released
// as a whole when the parse is over. Entry texts never move, so a token may point at its text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "xml/lexer/token.h"

namespace tessaro::xml {

class TSymTab {
 public:
  static constexpr int kBucketCount = 211;

  // A table holding the initial keywords, in this order: "<", ">", "</", "/>", "<!--", "-->",
  // "<!DOCTYPE", "<!ELEMENT", "<!ATTLIST", "<!ENTITY", "<!NOTATION", "<?", "?>", "<![CDATA[",
  // "]]>", "<?xml", "<![", "#REQUIRED", "#IMPLIED", "#FIXED", "#PCDATA", "%", "?", "*", "+", "(",
  // ")", "|", ",".
  TSymTab();
  ~TSymTab();
  TSymTab(const TSymTab&) = delete;
  TSymTab& operator=(const TSymTab&) = delete;

  // The bucket of a text: a 16-bit accumulator, shifted left by 4 and increased by each
  // upper-cased byte in turn, modulo 211. Texts equal but for ASCII letter case share a bucket.
  static int Hash(std::string_view text);

  // Appends a new entry (equal texts are not merged) and returns its handle:
  // bucket + 256 * position in the bucket. Any text is accepted, including zero bytes.
  THandle Insert(std::string_view text, int code);
  // Insert, returning the new entry as a token (Entry of the handle).
  TSTEntry InsertEntry(std::string_view text, int code);
  // The entry of a scanned text: the entry added earlier for the same bytes (letter case
  // counting) and code when there is one, else InsertEntry. A document repeats its names,
  // attribute values and the white space between its tags over and over; each spelling is stored
  // once, so the table grows with the document's vocabulary, not its length. Texts longer than
  // kInternedLength (character data, mostly) are inserted without a search.
  static constexpr std::size_t kInternedLength = 64;
  TSTEntry InternEntry(std::string_view text, int code);
  // As InternEntry, but searching only the spellings seen recently (a few thousand, kept by
  // hash): for literals and text, which are mostly new, so a search over all would cost a
  // cache miss per token; those that recur often (the white space between tags, "yes", "en")
  // are still stored once.
  TSTEntry RecentEntry(std::string_view text, int code);

  // The handle of the first entry whose text equals text, ASCII letter case ignored; -1 when
  // there is none. Searches every entry, scanned texts included.
  THandle Lookup(std::string_view text) const;

  // As Lookup, but only among the entries of markup and single characters (IsMarkupCode), so a
  // scanned text (a name, a literal, character data) never stands in for a markup token. These
  // entries are kept in a short list of their own per bucket, so this stays fast however large
  // the table grows.
  THandle LookupMarkup(std::string_view text) const;
  // LookupMarkup's entry as a token; the end-of-input token when there is none. The scanners ask
  // for the same few texts all the time ("<", ">", "</", "="), so texts of up to three bytes are
  // remembered once found: the first match never changes, as entries are only ever appended.
  TSTEntry MarkupEntry(std::string_view text) const;

  // MarkupEntry of the one byte c, or a new entry of code c (its byte value) when there is none:
  // the scanners' single characters ("=" in every attribute), remembered per byte once known.
  TSTEntry SingleCharEntry(char c) {
    const TSTEntry& known = singleChars_[static_cast<unsigned char>(c)];
    return known.Handle != kNoHandle ? known : FindSingleChar(c);
  }

  // The initial entry of a markup keyword's code (kTokCommentStart to kTokNotationDecl), as
  // LookupMarkup of its text finds it: the scanners' commonest tokens without a search.
  TSTEntry KeywordEntry(int code) const {
    return keywords_[static_cast<std::size_t>(code - kTokCommentStart)];
  }

  // The entry of a handle as a token. A handle that this table did not give yields the
  // end-of-input token (empty text, code 400, handle -1).
  TSTEntry Entry(THandle handle) const;

  // Number of entries, keywords included.
  std::size_t Count() const { return count_; }
  // Bytes held by the table: entry records, bucket lists and texts with their zero bytes.
  std::size_t MemoryUsed() const;

 private:
  struct TRecord {
    const char* text;      // zero-terminated, in the text store
    std::uint32_t length;  // kLongText: measure up to the zero (texts of 4 GiB and more)
    std::int32_t code;
  };
  static constexpr std::uint32_t kLongText = 0xFFFFFFFFu;
  // Records sit in fixed chunks, so a bucket grows without copying and holds at most one
  // part-filled chunk, however large the table gets.
  struct TBucket {
    static constexpr std::size_t kChunk = 256;
    std::vector<std::unique_ptr<TRecord[]>> chunks;
    std::size_t size = 0;
    std::vector<std::size_t> markup;  // positions of the markup entries

    const TRecord& At(std::size_t position) const { return chunks[position / kChunk][position % kChunk]; }
    void Append(const TRecord& record);
  };

  static std::size_t RecordLength(const TRecord& record);
  const char* StoreText(std::string_view text);
  THandle Find(std::string_view text, bool markupOnly) const;
  TSTEntry FindSingleChar(char c);

  std::vector<TBucket> buckets_;
  std::array<TSTEntry, kTokNotationDecl - kTokCommentStart + 1> keywords_{};
  // One remembered markup entry per bucket: its text's bytes and length packed, 0 for none.
  struct TRemembered {
    std::uint32_t key = 0;
    TSTEntry entry;
  };
  mutable std::array<TRemembered, kBucketCount> remembered_{};
  std::array<TSTEntry, 256> singleChars_{};
  // Texts live in large blocks so that an entry costs its bytes plus one zero, not an
  // allocation of its own; a long text gets a block to itself.
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* block_ = nullptr;      // the block small texts are added to
  std::size_t blockFree_ = 0;  // bytes left in it
  std::size_t textBytes_ = 0;  // bytes of all blocks
  std::size_t count_ = 0;

  // InternEntry's index over the entries it may give again: open addressing, a power of two
  // slots, at most half of them used. A slot holds what the token needs, so a hit reads no
  // record.
  struct TInterned {
    const char* text = nullptr;
    std::uint32_t length = 0;
    std::int32_t code = 0;
    std::uint32_t hash = 0;  // 0: an empty slot
    std::uint32_t handle = 0;
  };
  static std::uint32_t InternHash(std::string_view text, int code);
  void GrowInterned();
  std::vector<TInterned> interned_;
  std::size_t internedCount_ = 0;
  static constexpr std::size_t kRecentSlots = 4096;
  std::vector<TSTEntry> recent_;  // RecentEntry's slots, made on first use
};

}  // namespace tessaro::xml
