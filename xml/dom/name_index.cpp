#include "xml/dom/name_index.h"

#include "common/ascii_case.h"
#include "xml/dom/node_list.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

std::size_t TFoldedHash::operator()(std::string_view name) const noexcept {
  // FNV-1a over the folded bytes.
  std::size_t hash = 14695981039346656037ull;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(AsciiLower(c));
    hash *= 1099511628211ull;
  }
  return hash;
}

bool TFoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return SameText(a, b);
}

TNameIndex::TNameIndex(const TIcNodeList& list, std::initializer_list<TNodeType> types)
    : FList(list), FSeen(list.Changes() - 1) {
  for (const TNodeType type : types) FMaps.emplace_back(type, TFirstByName{});
}

const std::vector<TIcXMLNode*>* TNameIndex::Spellings(std::string_view name, TNodeType type) const {
  if (FSeen != FList.Changes()) Rebuild();
  const TFirstByName* map = MapOf(type);
  if (!map) return nullptr;
  const auto found = map->find(name);
  return found == map->end() ? nullptr : &found->second;
}

TIcXMLNode* TNameIndex::Find(std::string_view name, TNodeType type) const {
  const std::vector<TIcXMLNode*>* nodes = Spellings(name, type);
  return nodes ? nodes->front() : nullptr;
}

TIcXMLNode* TNameIndex::FindExact(std::string_view name, TNodeType type) const {
  if (const std::vector<TIcXMLNode*>* nodes = Spellings(name, type)) {
    for (TIcXMLNode* node : *nodes) {
      if (node->nodeName() == name) return node;
    }
  }
  return nullptr;
}

void TNameIndex::Appended(TIcXMLNode* node) {
  // Current before the append and nothing else changed since: the node just joins its map.
  if (FSeen + 1 == FList.Changes() && node && node == FList.lastNode()) {
    Add(node);
    FSeen = FList.Changes();
  }
}

TNameIndex::TFirstByName* TNameIndex::MapOf(TNodeType type) const {
  for (auto& [indexed, map] : FMaps) {
    if (indexed == type) return &map;
  }
  return nullptr;
}

void TNameIndex::Add(TIcXMLNode* node) const {
  // An earlier node of the name keeps its place: the first one binds.
  TFirstByName* map = MapOf(node->nodeType());
  if (!map) return;
  std::vector<TIcXMLNode*>& nodes = (*map)[node->nodeName()];
  for (const TIcXMLNode* known : nodes) {
    if (known->nodeName() == node->nodeName()) return;
  }
  nodes.push_back(node);
}

void TNameIndex::Rebuild() const {
  for (auto& entry : FMaps) entry.second.clear();
  for (TIcXMLNode* node = FList.firstNode(); node; node = node->nextSibling()) Add(node);
  FSeen = FList.Changes();
}

}  // namespace tessaro::xml
