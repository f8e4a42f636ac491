/*
 * Keeps, for each entity text, a private copy of the document it was parsed into, along with the
 * depth of its element tree, so later references copy that document instead of parsing again. Keep
 * stores a copy after a parse. CopyTo hands back a fresh copy when the text is present and the
 * copy would not push nesting past kMaxElementNestingDepth. Both go through CopyDocument, which
 * clones each top-level node and sets the target as owner throughout. The helpers walk trees with
 * explicit stacks, so deep input cannot exhaust the call stack.
 */
#include "xml/reader/entity_text_cache.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "xml/dom/container.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"
#include "xml/limits.h"

namespace tessaro::xml {

namespace {

// Gives node and everything below it the document; without recursion.
void SetSubtreeDocument(TIcXMLNode& node, TIcXMLDocument& document) {
  std::vector<TIcXMLNode*> pending{&node};
  while (!pending.empty()) {
    TIcXMLNode* current = pending.back();
    pending.pop_back();
    current->SetOwnerDocument(&document);
    if (auto* container = dynamic_cast<TIcContainer*>(current)) {
      for (TIcXMLNode* child = container->firstChild(); child; child = child->nextSibling())
        pending.push_back(child);
    }
  }
}

// Replaces target's children by copies of source's, attributes included.
void CopyDocument(const TIcXMLDocument& source, TIcXMLDocument& target) {
  target.Clear();
  target.childNodes().Clear();
  for (TIcXMLNode* child = source.firstChild(); child; child = child->nextSibling()) {
    std::unique_ptr<TIcXMLNode> copy = child->cloneNode();
    SetSubtreeDocument(*copy, target);
    target.childNodes().setNamedItem(std::move(copy));
  }
}

// Element levels below element; without recursion.
int DepthBelow(const TIcXMLElement& element) {
  int deepest = 0;
  std::vector<std::pair<const TIcXMLElement*, int>> pending{{&element, 0}};
  while (!pending.empty()) {
    const auto [current, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    for (TIcXMLElement* child = current->firstChildElement(); child; child = child->nextSiblingElement())
      pending.emplace_back(child, depth + 1);
  }
  return deepest;
}

}  // namespace

TEntityTextCache::TEntityTextCache() = default;

TEntityTextCache::~TEntityTextCache() = default;

void TEntityTextCache::Clear() { FEntries.clear(); }

bool TEntityTextCache::CopyTo(const std::string& text, int outerDepth, TIcXMLDocument& document) const {
  const auto found = FEntries.find(text);
  if (found == FEntries.end()) return false;
  // outerDepth counts the elements already open around the reference. For example, 9998 open plus
  // a cached Depth of 3 gives 10001, which is over the bound, so the result is false and the
  // caller parses the text itself.
  if (outerDepth + found->second.Depth > kMaxElementNestingDepth) return false;
  CopyDocument(*found->second.Document, document);
  return true;
}

void TEntityTextCache::Keep(const std::string& text, const TIcXMLDocument& document) {
  // The first document kept for a text stays. Once 64 texts are held, new ones are not stored.
  if (FEntries.size() >= kMaxTexts || FEntries.contains(text)) return;
  TEntry entry;
  entry.Document = std::make_unique<TIcXMLDocument>();
  CopyDocument(document, *entry.Document);
  if (const TIcXMLElement* root = document.documentElement()) entry.Depth = DepthBelow(*root);
  FEntries.emplace(text, std::move(entry));
}

}  // namespace tessaro::xml
