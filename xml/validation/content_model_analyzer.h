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
#include <vector>

namespace tessaro::xml {

class TIcContentModel;
class TIcXMLElement;
class TIcXMLNode;

class TContentModelAnalyzer {
 public:
  // The cursor starts at the first child element of element.
  explicit TContentModelAnalyzer(const TIcXMLElement& element);

  // Whether the root model matched and the cursor reached the end of the children. Groups
  // nested deeper than kMaxDepth do not match (the DTD parser never builds such models).
  bool Matches(const TIcContentModel& model);

  static constexpr int kMaxDepth = 1000;

 private:
  bool MatchParticle(const TIcContentModel& particle, int depth);
  bool MatchOnce(const TIcContentModel& particle, int depth);

  std::vector<const TIcXMLNode*> FChildren;
  std::size_t FCursor = 0;
};

}  // namespace tessaro::xml
