#pragma once
// TContentModelParser: reads the content model of an element declaration (EMPTY, ANY, a mixed
// model or a children model) and builds its TIcContentModel under the element declaration at
// the top of the node stack. It runs on the position of the DTD parser that calls it.

#include <optional>
#include <string>
#include <string_view>

#include "xml/lexer/lex_analyzer.h"

namespace tessaro::xml {

class TIcXMLDocument;

class TContentModelParser : public TLexAnalyzer {
 public:
  // Groups may nest this deep; a deeper group raises EIcXMLParserError
  // "Content model groups are nested too deeply.".
  static constexpr int kMaxGroupDepth = 200;

  TContentModelParser();
  ~TContentModelParser() override;

  // Takes over the position in state, whose current token starts the allowed content and
  // whose node stack holds the element declaration on top, reads that content model and writes
  // the position back into state, also when it raises. A name other than EMPTY or ANY builds
  // nothing and is left current (the declaration then fails at its ">"). Raises
  // EIcXMLParserError for a malformed model ("Illegal occurence of "%s"" at a mismatched
  // separator, for instance) and EIcDOMException code 14 for a name repeated in a mixed model.
  void ParseContentSpec(TAnalyzerState& state, TIcXMLDocument& document);

  // The content-model scanner.
  void NextToken() override;

 protected:
  void Produce(int kind, std::string_view text) override;
  void ProducePair(int kind, std::string_view name, std::string_view value) override;
  std::optional<std::string> ResolveParameterEntity(std::string_view name) override;

 private:
  void ParseSpec();
  void ParseMixed();
  // A group at that nesting depth, from its "("; ParseGroupBody after the "(".
  void ParseGroup(int depth);
  void ParseGroupBody(int depth);
  void ParseParticle(int depth);
  // An optional "?", "*" or "+" directly after a particle or group: matched and returned.
  std::string ParseOccurrence();
};

}  // namespace tessaro::xml
