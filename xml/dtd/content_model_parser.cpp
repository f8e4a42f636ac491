// The content-model parser: a recursive descent over groups, bounded in depth, building the
// model through its Produce callbacks.

#include "xml/dtd/content_model_parser.h"

#include <memory>

#include "xml/dtd/content_model.h"
#include "xml/dtd/element_decl.h"
#include "xml/entities/reference.h"
#include "xml/lexer/state_write_back.h"
#include "xml/input/xml_strings.h"
#include "xml/messages.h"

namespace tessaro::xml {

namespace {}  // namespace

TContentModelParser::TContentModelParser() = default;
TContentModelParser::~TContentModelParser() = default;

// RestoreState takes over the calling parser's position before the write-back object is made, so
// its destructor copies this parser's advanced position into state both on return and when
// ParseSpec raises. The target document must be set first because Produce and
// ResolveParameterEntity read it.
void TContentModelParser::ParseContentSpec(TAnalyzerState& state, TIcXMLDocument& document) {
  RestoreState(state);
  SetTargetDocument(&document);
  TStateWriteBack writeBack(*this, state);
  ParseSpec();
}

void TContentModelParser::NextToken() { ScanContentModelToken(); }

std::optional<std::string> TContentModelParser::ResolveParameterEntity(std::string_view name) {
  return tessaro::xml::ResolveParameterEntity(TargetDocument(), name);
}

void TContentModelParser::ParseSpec() {
  // A name is a complete model only when it is EMPTY or ANY in any letter case; any other name is
  // neither matched nor produced, so it stays current for the caller.
  if (Accepts(Token().Code, kTokName)) {
    const std::string_view name = Token().Text;
    if (SameText(name, "EMPTY")) {
      Match(kTokName);
      Produce(kProduceContentModel, "EMPTY");
    } else if (SameText(name, "ANY")) {
      Match(kTokName);
      Produce(kProduceContentModel, "ANY");
    }
    return;
  }
  ExpandAndMatch('(');
  // #PCDATA right after the "(" selects a mixed model. Otherwise the outermost group counts as
  // depth 1, so with kMaxGroupDepth 200 a group at depth 201 raises.
  if (Accepts(Token().Code, kTokPCDATA)) return ParseMixed();
  // The "(" is read already; the group goes on from its first particle.
  ParseGroupBody(1);
}

// The "#PCDATA" production makes a Mixed model under the declaration and pushes it, and each name
// after a "|" becomes a named particle with no sign. For example, (#PCDATA|a|b)* gives separator
// "|" and particles a and b, and the "*" is consumed.
void TContentModelParser::ParseMixed() {
  Match(kTokPCDATA);
  Produce(kProduceContentModel, "#PCDATA");
  while (Accepts(Token().Code, '|')) {
    Match('|');
    Produce(kProduceGroupSeparator, "|");
    if (Token().Code == '%') ExpandParameterEntity();
    const std::string_view name = Token().Text;
    Match(kTokName);
    ProducePair(kProduceContentParticle, name, {});
  }
  ExpandAndMatch(')');
  // This pops the model pushed for #PCDATA, so the node stack is back to the declaration the
  // caller left on top.
  Produce(kProduceGroupEnd, ")");
  // The "*" of a mixed model is allowed and not recorded.
  if (Token().Code == '*') Match('*');
}

void TContentModelParser::ParseGroup(int depth) {
  // The depth is checked before the "(" is matched, so a too-deep group fails at its opening
  // bracket.
  if (depth > kMaxGroupDepth) Error(MessageText(TXMLMessage::GroupsTooDeep));
  ExpandAndMatch('(');
  ParseGroupBody(depth);
}

void TContentModelParser::ParseGroupBody(int depth) {
  // This push is paired with the pop done by the group-end production below, which keeps the stack
  // balanced however deeply groups nest.
  Produce(kProduceContentModel, "(");
  ParseParticle(depth);
  // The first separator decides the group's kind; a different one later ends the group, which
  // then fails at its ")".
  const int separator = Accepts(Token().Code, '|') ? '|' : ',';
  // For (a|b|c) the loop runs twice with "|". A one-particle group such as (a) runs it zero times
  // and never sets a separator.
  while (Accepts(Token().Code, separator)) {
    Match(separator);
    Produce(kProduceGroupSeparator, separator == '|' ? "|" : ",");
    ParseParticle(depth);
  }
  ExpandAndMatch(')');
  // ParseOccurrence runs before Produce, so the sign after ")" is recorded on the group still on
  // top, and then the group is popped. For (a,b)+ the group gets "+".
  Produce(kProduceGroupEnd, ParseOccurrence());
}

void TContentModelParser::ParseParticle(int depth) {
  if (Accepts(Token().Code, kTokName)) {
    const std::string_view name = Token().Text;
    Match(kTokName);
    // The sign is read before the particle is produced, so "a*" becomes particle a with "*", added
    // to the group on top.
    const std::string occurrence = ParseOccurrence();
    ProducePair(kProduceContentParticle, name, occurrence);
    return;
  }
  // A nested group goes one level deeper, which is how the depth bound limits the recursion.
  if (Token().Code == '(') ParseGroup(depth + 1);
  // Anything else is no particle; the group then fails at its ")" or separator.
}

std::string TContentModelParser::ParseOccurrence() {
  const int code = Token().Code;
  if (code != '?' && code != '*' && code != '+') return {};
  std::string sign(Token().Text);
  Match(code);
  return sign;
}

// The top of the stack is the element declaration at the first production and a group after that.
// The cast is made once and used by every case.
void TContentModelParser::Produce(int kind, std::string_view text) {
  TIcXMLNode* top = Stack()->Top();
  auto* group = dynamic_cast<TIcContentModel*>(top);
  switch (kind) {
    case kProduceContentModel: {
      if (auto* declaration = dynamic_cast<TIcElementDecl*>(top)) {
        TContentKind contentKind = TContentKind::Children;
        if (text == "EMPTY") contentKind = TContentKind::Empty;
        if (text == "ANY") contentKind = TContentKind::Any;
        if (text == "#PCDATA") contentKind = TContentKind::Mixed;
        TIcContentModel* model =
            declaration->SetContentModel(std::make_unique<TIcContentModel>(contentKind, TargetDocument()));
        // EMPTY and ANY push nothing because no ")" follows to pop them. "#PCDATA" and "(" push
        // the new model, which the matching group end pops.
        if (text == "#PCDATA" || text == "(") Stack()->Push(model);
      } else if (group) {
        Stack()->Push(
            group->AddParticle(std::make_unique<TIcContentModel>(TContentKind::Children, TargetDocument())));
      } else if (text == "#PCDATA" || text == "(") {
        Stack()->Push(nullptr);  // nothing to attach to: keep pushes and pops paired
      }
      return;
    }
    case kProduceGroupSeparator:
      // Only the first character of the separator text is kept.
      if (group && !text.empty()) group->SetSeparator(text.front());
      return;
    case kProduceGroupEnd:
      if (group) group->SetOccurrence(OccurrenceOfSign(text));
      // The pop is unconditional, so it also removes a null cell pushed when there was nothing to
      // attach to.
      Stack()->Pop();
      return;
    default:
      return;
  }
}

void TContentModelParser::ProducePair(int kind, std::string_view name, std::string_view value) {
  if (kind != kProduceContentParticle) return;
  // A particle is added only when a group is on top; under a null cell it is read and dropped.
  if (auto* group = dynamic_cast<TIcContentModel*>(Stack()->Top())) {
    group->AddNamedParticle(std::string(name), OccurrenceOfSign(value));
  }
}

}  // namespace tessaro::xml
