#include "xml/validation/content_model_analyzer.h"

#include "xml/dtd/content_model.h"
#include "xml/dom/element.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

namespace {

bool IsBlank(const std::string& name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) > ' ') return false;
  }
  return true;
}

}  // namespace

TContentModelAnalyzer::TContentModelAnalyzer(const TIcXMLElement& element) {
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
  if (depth >= kMaxDepth) return false;
  const char separator = particle.separator();
  if (separator != ',' && separator != '|') return false;
  bool all = true;
  bool any = false;
  for (const TIcXMLNode* node = particle.particles().firstNode(); node; node = node->nextSibling()) {
    const auto* inner = dynamic_cast<const TIcContentModel*>(node);
    if (!inner) continue;
    const bool matched = MatchParticle(*inner, depth + 1);
    all = all && matched;
    any = any || matched;
  }
  return separator == ',' ? all : any;
}

}  // namespace tessaro::xml
