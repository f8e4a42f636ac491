#pragma once
// Matches the child elements of an element against a content model: greedy, left to right, with
// one cursor and no backtracking. A leaf consumes the child at the cursor when the names agree
// (ASCII letter case ignored). A group tries all of its particles in order, each consuming what
// it matches, with no early stop: a sequence matches when all of them matched, a choice when
// any did. So the choice '(a|b)' accepts the children "a b" in one pass, and "b a" not.
// Occurrences: "?" matches once and always succeeds; "*" repeats while a match succeeds and
// always succeeds; "+" matches once, repeats like "*", and gives its first attempt's result. A
// repetition also stops when an attempt consumes nothing, so a particle that can match empty
// content never loops.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "xml/dom/name_index.h"

namespace tessaro::xml {

class TIcContentModel;
class TIcXMLElement;
class TIcXMLNode;

// Choice groups made only of leaves that occur once, with the positions of their leaves by
// name, so that a pass over such a group finds the leaf for the child at the cursor by hashing
// instead of trying every leaf: a choice of many thousands of names, repeated over as many
// children, is then matched in time proportional to the children. Kept across the elements of
// one validation; valid while the models stay as they were.
class TChoiceLeaves {
 public:
  using TPositions = TFoldedMap<std::vector<std::size_t>>;
  // The positions of group's leaves by name; none when group is no such choice.
  const TPositions* Of(const TIcContentModel& group);

 private:
  std::unordered_map<const TIcContentModel*, std::unique_ptr<TPositions>> FGroups;
};

class TContentModelAnalyzer {
 public:
  // The cursor starts at the first child element of element. choices, when given, is shared
  // with the other analyzers of a validation; else the analyzer keeps its own.
  explicit TContentModelAnalyzer(const TIcXMLElement& element, TChoiceLeaves* choices = nullptr);

  // Whether the root model matched and the cursor reached the end of the children. Groups
  // nested deeper than kMaxDepth do not match (the DTD parser never builds such models).
  bool Matches(const TIcContentModel& model);

  static constexpr int kMaxDepth = 1000;

 private:
  bool MatchParticle(const TIcContentModel& particle, int depth);
  bool MatchOnce(const TIcContentModel& particle, int depth);
  bool MatchChoiceOfLeaves(const TChoiceLeaves::TPositions& leaves);

  std::vector<const TIcXMLNode*> FChildren;
  std::size_t FCursor = 0;
  TChoiceLeaves FOwnChoices;
  TChoiceLeaves& FChoices;
};

}  // namespace tessaro::xml
