#pragma once
// The first node of each name, for some node types of one list, found by hashing instead of
// walking the list: Find answers exactly what the list's getNamedItem answers (the first node of
// the type whose name equals the given one with the ASCII letters folded). The index follows the
// list's change count: nodes appended through Appended keep it current at constant cost; any
// other change (a node inserted, removed, renamed or retyped) makes the next Find rebuild it in
// one walk.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "xml/dom/node.h"

namespace tessaro::xml {

class TIcNodeList;

// Hash and equality of names with the ASCII letters folded, as getNamedItem compares them.
// Transparent, so that maps keyed by strings are searched with views.
struct TFoldedHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const noexcept;
};
struct TFoldedEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};

template <class T>
using TFoldedMap = std::unordered_map<std::string_view, T, TFoldedHash, TFoldedEqual>;
using TFoldedSet = std::unordered_set<std::string_view, TFoldedHash, TFoldedEqual>;

class TNameIndex {
 public:
  // Indexes the nodes of list whose type is one of types (not NodeType::Any). The list must
  // outlive the index.
  TNameIndex(const TIcNodeList& list, std::initializer_list<TNodeType> types);

  // list.getNamedItem(name, type); none for a type the index was not made for.
  TIcXMLNode* Find(std::string_view name, TNodeType type) const;
  // The first node of the type whose name is exactly name, letter case counting.
  TIcXMLNode* FindExact(std::string_view name, TNodeType type) const;
  // To be called right after node was appended to the list.
  void Appended(TIcXMLNode* node);

 private:
  // The nodes of one folded name: the first of all answers Find, the first of a spelling
  // FindExact.
  struct TEntry {
    std::uint64_t hash;
    // The first eight bytes of the name with the ASCII letters folded, packed in a word, and the
    // size: for names up to eight bytes the pair is the whole folded name.
    std::uint64_t head;
    std::size_t size;
    TIcXMLNode* first;
    // The first node of each other spelling, in list order.
    std::vector<TIcXMLNode*> otherSpellings;
  };
  // The folded names of one type, in open addressing: lookups run for most references and
  // attributes a document reads, and the names are short.
  struct TTable {
    TNodeType type;
    std::vector<TEntry> entries;
    // Entry number + 1 per slot, 0 for a free slot; a power of two, at most half full.
    std::vector<std::uint32_t> slots;
  };

  const TTable* TableOf(TNodeType type) const;
  const TEntry* Lookup(std::string_view name, TNodeType type) const;
  void Add(TIcXMLNode* node) const;
  void Rebuild() const;

  const TIcNodeList& FList;
  // The list's change count the tables describe.
  mutable std::uint64_t FSeen;
  mutable std::vector<TTable> FTables;
};

}  // namespace tessaro::xml
