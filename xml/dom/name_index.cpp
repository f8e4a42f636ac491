/*
 * Backs TNameIndex with one open-addressing table per indexed type, keyed by case-folded names. A
 * key is built eight bytes at a time: FoldWord lowercases the ASCII capitals of a whole word, the
 * first word and the size seed a multiply-xor hash, and HashOfTail mixes in later words. Lookup
 * rebuilds every table when the list's change count differs from the one they describe, then
 * probes linearly from the hashed slot up to a free slot. An entry matches on hash, head and size,
 * plus a folded comparison of the bytes past eight for longer names.
 */
#include "xml/dom/name_index.h"

#include "common/ascii_case.h"
#include "xml/dom/node_list.h"
#include "xml/input/byte_words.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

std::size_t TFoldedHash::operator()(std::string_view name) const noexcept {
  // FNV-1a over the folded bytes.
  std::size_t hash = 14695981039346656037ull;
  for (char c : name) {
    // Folding each byte before mixing gives names that differ only in ASCII case the same hash, as
    // TFoldedEqual needs.
    hash ^= static_cast<unsigned char>(AsciiLower(c));
    hash *= 1099511628211ull;
  }
  return hash;
}

bool TFoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return SameText(a, b);
}

namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Folds the ASCII capitals among the eight bytes of word, each byte on its own: AsciiLower a
// word at a time.
constexpr std::uint64_t FoldWord(std::uint64_t word) {
  // With each top bit cleared, adding per byte cannot carry into the next byte. For 'M' (0x4D):
  // 0x4D+0x3F=0x8C sets the top bit (at least 'A'), 0x4D+0x25=0x72 leaves it clear (not past 'Z'),
  // the original top bit is clear, so 0x80 shifted by two gives 0x20 and 0x4D|0x20 is 'm'. '['
  // (0x5B) fails the pastZ test, and bytes of 0x80 and above are excluded.
  const std::uint64_t low = word & ~kHighBits;
  const std::uint64_t fromA = low + (0x80 - 'A') * kEveryByte;
  const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * kEveryByte;
  const std::uint64_t capitals = fromA & ~pastZ & ~word & kHighBits;
  return word | (capitals >> 2);
}

struct TFoldedKey {
  std::uint64_t hash;
  std::uint64_t head;
};

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

// The hash of a name longer than eight bytes, from the hash of its head.
std::uint64_t HashOfTail(std::string_view name, std::uint64_t hash) {
  // Each further word is folded, xored in and multiplied; a last partial word loads only the rest
  // bytes, so a 13-byte name mixes in one word of 5 bytes.
  for (std::size_t at = 8; at < name.size(); at += 8) {
    const std::size_t rest = name.size() - at;
    hash = (hash ^ FoldWord(LoadWord(name.data() + at, rest < 8 ? rest : 8))) * kMultiplier;
  }
  return hash;
}

inline TFoldedKey KeyOf(std::string_view name) {
  const std::size_t size = name.size();
  if (size == 0) return {0, 0};
  const std::uint64_t head = FoldWord(LoadWord(name.data(), size < 8 ? size : 8));
  // The size is mixed in with the head, so names that share their first word but differ in length
  // get different hashes.
  std::uint64_t hash = (head ^ size) * kMultiplier;
  if (size > 8) hash = HashOfTail(name, hash);
  // Slots are chosen by hash & mask, the low bits, so folding the high half into them keeps the
  // upper bits in play.
  return {hash ^ (hash >> 32), head};
}

}  // namespace

TNameIndex::TNameIndex(const TIcNodeList& list, std::initializer_list<TNodeType> types)
    : FList(list), FSeen(list.Changes() - 1) {
  for (const TNodeType type : types) FTables.push_back(TTable{type, {}, {}});
}

const TNameIndex::TTable* TNameIndex::TableOf(TNodeType type) const {
  for (const TTable& table : FTables) {
    if (table.type == type) return &table;
  }
  return nullptr;
}

namespace {

// Whether entry holds name, whose key is key.
template <class TEntry>
bool Holds(const TEntry& entry, const TFoldedKey& key, std::string_view name) {
  if (entry.hash != key.hash || entry.head != key.head || entry.size != name.size()) return false;
  return name.size() <= 8 || SameText(std::string_view(entry.first->nodeName()).substr(8), name.substr(8));
}

}  // namespace

const TNameIndex::TEntry* TNameIndex::Lookup(std::string_view name, TNodeType type) const {
  if (FSeen != FList.Changes()) Rebuild();
  const TTable* table = TableOf(type);
  if (!table || table->slots.empty()) return nullptr;
  const TFoldedKey key = KeyOf(name);
  const std::size_t mask = table->slots.size() - 1;
  // Add keeps every table at most half full, so the probe always reaches a free slot and ends.
  for (std::size_t slot = key.hash & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t number = table->slots[slot];
    if (number == 0) return nullptr;
    const TEntry& entry = table->entries[number - 1];
    if (Holds(entry, key, name)) return &entry;
  }
}

TIcXMLNode* TNameIndex::Find(std::string_view name, TNodeType type) const {
  const TEntry* entry = Lookup(name, type);
  return entry ? entry->first : nullptr;
}

// Lookup finds the folded entry; the exact spelling is then either its first node or one of
// otherSpellings, each the first node of its spelling in list order.
TIcXMLNode* TNameIndex::FindExact(std::string_view name, TNodeType type) const {
  const TEntry* entry = Lookup(name, type);
  if (!entry) return nullptr;
  if (entry->first->nodeName() == name) return entry->first;
  for (TIcXMLNode* node : entry->otherSpellings) {
    if (node->nodeName() == name) return node;
  }
  return nullptr;
}

// When the test fails nothing is added, and the next Lookup rebuilds from the list. Requiring node
// to be the list's last node keeps a node placed elsewhere from being added out of list order.
void TNameIndex::Appended(TIcXMLNode* node) {
  // Current before the append and nothing else changed since: the node just joins its table.
  if (FSeen + 1 == FList.Changes() && node && node == FList.lastNode()) {
    Add(node);
    FSeen = FList.Changes();
  }
}

void TNameIndex::Add(TIcXMLNode* node) const {
  TTable* table = nullptr;
  for (TTable& candidate : FTables) {
    if (candidate.type == node->nodeType()) table = &candidate;
  }
  // Nodes of a type the index was not made for are skipped.
  if (!table) return;
  const std::string_view name = node->nodeName();
  const TFoldedKey key = KeyOf(name);
  // A table gets eight slots when its first node arrives.
  if (table->slots.empty()) table->slots.assign(8, 0);
  std::size_t mask = table->slots.size() - 1;
  std::size_t slot = key.hash & mask;
  for (; table->slots[slot] != 0; slot = (slot + 1) & mask) {
    TEntry& entry = table->entries[table->slots[slot] - 1];
    if (!Holds(entry, key, name)) continue;
    // An earlier node of the name keeps its place: the first one binds.
    if (entry.first->nodeName() == name) return;
    for (const TIcXMLNode* known : entry.otherSpellings) {
      if (known->nodeName() == name) return;
    }
    // A new spelling of a known folded name: for the list Id, ID, id, Id stays first and ID, id go
    // to otherSpellings; a second ID returns above and is not added.
    entry.otherSpellings.push_back(node);
    return;
  }
  // The loop stopped at a free slot; the entry's number + 1 is entries.size() after the push.
  table->entries.push_back(TEntry{key.hash, key.head, name.size(), node, {}});
  // With 8 slots the 4th entry is placed directly (4 * 2 <= 8); the 5th doubles the table to 16
  // slots and places all five again from their stored hashes.
  if (table->entries.size() * 2 <= table->slots.size()) {
    table->slots[slot] = static_cast<std::uint32_t>(table->entries.size());
    return;
  }
  // Over half full: twice the slots, every entry placed again.
  table->slots.assign(table->slots.size() * 2, 0);
  mask = table->slots.size() - 1;
  for (std::size_t number = 1; number <= table->entries.size(); ++number) {
    std::size_t free = table->entries[number - 1].hash & mask;
    while (table->slots[free] != 0) free = (free + 1) & mask;
    table->slots[free] = static_cast<std::uint32_t>(number);
  }
}

void TNameIndex::Rebuild() const {
  for (TTable& table : FTables) {
    table.entries.clear();
    table.slots.clear();
  }
  // Walking in list order adds the first node of each folded name first, so Find returns the same
  // node as getNamedItem's first match.
  for (TIcXMLNode* node = FList.firstNode(); node; node = node->nextSibling()) Add(node);
  FSeen = FList.Changes();
}

}  // namespace tessaro::xml
