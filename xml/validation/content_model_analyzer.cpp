/*
 * Implements the greedy matcher and the index of choice leaves. Matches resets the cursor and
 * succeeds only when the root particle matches and every child element has been consumed.
 * MatchParticle applies the occurrence, MatchOnce consumes a leaf or walks a group, and a choice
 * of once-occurring leaves goes through TChoiceLeaves::Of to MatchChoiceOfLeaves. The recursion
 * shares only the analyzer's children and cursor.
 */
#include "xml/validation/content_model_analyzer.h"

#include <algorithm>

#include "xml/dtd/content_model.h"
#include "xml/dom/element.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

namespace {

// A name with no byte above the space character counts as blank, which marks a group rather than a
// leaf; an empty name is blank too.
bool IsBlank(const std::string& name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) > ' ') return false;
  }
  return true;
}

}  // namespace

const TChoiceLeaves::TPositions* TChoiceLeaves::Of(const TIcContentModel& group) {
  // The entry is inserted empty first, so each early return below leaves null in it, and later
  // calls answer from the cache without scanning the group again.
  auto [entry, added] = FGroups.try_emplace(&group);
  if (!added) return entry->second.get();
  if (group.separator() != '|') return nullptr;
  auto leaves = std::make_unique<TPositions>();
  std::size_t position = 0;
  for (const TIcXMLNode* node = group.particles().firstNode(); node; node = node->nextSibling()) {
    const auto* inner = dynamic_cast<const TIcContentModel*>(node);
    if (!inner) continue;  // the matcher passes over such nodes too
    // A nested group or a leaf with an occurrence mark rules the whole choice out, leaving it to
    // the general walk. Positions count only content-model particles: for (a|b|a) the map holds a
    // to {0,2} and b to {1}.
    if (IsBlank(inner->nodeName()) || inner->occurrence() != Occurrence::Once) return nullptr;
    (*leaves)[inner->nodeName()].push_back(position++);
  }
  entry->second = std::move(leaves);
  return entry->second.get();
}

TContentModelAnalyzer::TContentModelAnalyzer(const TIcXMLElement& element, TChoiceLeaves* choices)
    : FChoices(choices ? *choices : FOwnChoices) {
  for (const TIcXMLNode* child = element.firstChild(); child; child = child->nextSibling()) {
    if (child->nodeType() == NodeType::Element) FChildren.push_back(child);
  }
}

bool TContentModelAnalyzer::Matches(const TIcContentModel& model) {
  FCursor = 0;
  const bool matched = MatchParticle(model, 0);
  return matched && FCursor == FChildren.size();
}

bool TContentModelAnalyzer::MatchParticle(const TIcContentModel& particle, int depth) {
  // Repeats while attempts succeed and consume; returns nothing, as both repetitions ignore how
  // the final attempt ended.
  const auto repeat = [&] {
    for (;;) {
      const std::size_t before = FCursor;
      // Stopping when the cursor did not move keeps a particle that matches empty content from
      // looping forever.
      if (!MatchOnce(particle, depth) || FCursor == before) return;
    }
  };
  switch (particle.occurrence()) {
    case Occurrence::Optional:
      MatchOnce(particle, depth);
      return true;
    case Occurrence::OneOrMore: {
      const std::size_t before = FCursor;
      const bool first = MatchOnce(particle, depth);
      // Repetition follows only a first attempt that consumed something.
      if (FCursor != before) repeat();
      return first;
    }
    case Occurrence::ZeroOrMore:
      repeat();
      return true;
    default:
      return MatchOnce(particle, depth);
  }
}

bool TContentModelAnalyzer::MatchOnce(const TIcContentModel& particle, int depth) {
  if (!IsBlank(particle.nodeName())) {
    if (FCursor < FChildren.size() && SameText(FChildren[FCursor]->nodeName(), particle.nodeName())) {
      ++FCursor;
      return true;
    }
    return false;
  }
  // Past the bound a group fails, which keeps the recursion depth bounded.
  if (depth >= kMaxDepth) return false;
  const char separator = particle.separator();
  if (separator != ',' && separator != '|') return false;
  if (separator == '|') {
    if (const TChoiceLeaves::TPositions* leaves = FChoices.Of(particle)) {
      return MatchChoiceOfLeaves(*leaves);
    }
  }
  bool all = true;
  bool any = false;
  for (const TIcXMLNode* node = particle.particles().firstNode(); node; node = node->nextSibling()) {
    const auto* inner = dynamic_cast<const TIcContentModel*>(node);
    if (!inner) continue;
    // Particles are still tried after a failure, so later particles of a sequence go on consuming
    // children.
    const bool matched = MatchParticle(*inner, depth + 1);
    all = all && matched;
    any = any || matched;
  }
  return separator == ',' ? all : any;
}

bool TContentModelAnalyzer::MatchChoiceOfLeaves(const TChoiceLeaves::TPositions& leaves) {
  // As the walk over the leaves in order: each leaf takes the child at the cursor when the
  // names agree, so the next child can only go to a later leaf.
  std::size_t next = 0;
  bool any = false;
  while (FCursor < FChildren.size()) {
    const auto found = leaves.find(FChildren[FCursor]->nodeName());
    if (found == leaves.end()) break;
    const std::vector<std::size_t>& positions = found->second;
    // Positions are ascending because they were filled in order. For (a|b|a) and the children "a b
    // a": a takes 0 and next becomes 1, b takes 1 and next becomes 2, then a finds 2 and next
    // becomes 3.
    const auto position = std::lower_bound(positions.begin(), positions.end(), next);
    if (position == positions.end()) break;
    next = *position + 1;
    ++FCursor;
    any = true;
  }
  return any;
}

}  // namespace tessaro::xml
