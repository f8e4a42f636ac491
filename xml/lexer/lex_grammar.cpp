// The grammar pieces that the document, DTD and content-model parsers share.

#include <string>

#include "xml/lexer/lex_analyzer.h"
#include "xml/messages.h"
#include "xml/parser_error.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

bool TLexAnalyzer::ParsePseudoAttribute(std::string_view name, std::string* value) {
  if (Token().Code != kTokName) return false;
  // Called with the token's own text for any name (a start tag's attributes): no comparison.
  const bool itself = name.data() == Token().Text.data() && name.size() == Token().Text.size();
  if (!itself && !SameText(Token().Text, name)) return false;
  Match(kTokName);
  Match('=');
  if (Token().Code != kTokLiteral) Error(MessageText(TXMLMessage::AttributeValueRequired));
  // Token texts stay in the symbol table, so the view outlives the match.
  const std::string_view literal = Token().Text;
  Match(kTokLiteral);
  ProducePair(kProduceAttribute, name, literal);
  if (value != nullptr) value->assign(literal);
  return true;
}

void TLexAnalyzer::ParseTextDecl() {
  if (Token().Code != kTokXMLDeclStart) return;
  Match(kTokXMLDeclStart);
  std::string version;
  if (ParsePseudoAttribute("version", &version)) {
    const std::string trimmed = Trim(version);
    if (trimmed.empty()) Error(MessageText(TXMLMessage::VersionNumberRequired));
    if (trimmed != "1.0") Error(FormatMessage(TXMLMessage::VersionNotSupported, trimmed));
  }
  if (!ParsePseudoAttribute("encoding")) Error(MessageText(TXMLMessage::EncodingRequired));
  Match(kTokPIEnd);
}

void TLexAnalyzer::ParseExternalID() {
  if (SameText(Token().Text, "SYSTEM")) {
    MatchText("SYSTEM");
    const std::string_view system = Token().Text;
    Match(kTokLiteral);
    Produce(kProduceSystemLiteral, system);
    return;
  }
  if (SameText(Token().Text, "PUBLIC")) {
    MatchText("PUBLIC");
    const std::string_view publicId = Token().Text;
    Match(kTokLiteral);
    Produce(kProducePublicLiteral, publicId);
    if (Token().Code == kTokLiteral) {
      const std::string_view system = Token().Text;
      Match(kTokLiteral);
      Produce(kProduceSystemLiteral, system);
    }
    return;
  }
  Error(FormatMessage(TXMLMessage::IllegalOccurenceDot, Token().Text));
}

void TLexAnalyzer::ParseComment() {
  Match(kTokCommentStart);
  const std::string_view body = Token().Text;
  Match(kTokText);
  Produce(kProduceComment, body);
  Match(kTokCommentEnd);
}

void TLexAnalyzer::ParsePI() {
  Match(kTokPIStart);
  const std::string_view target = Token().Text;
  // The scan that follows the target reads the body; the flag must not outlive it, also
  // when the target is refused.
  struct TBodyFlag {
    bool& flag;
    explicit TBodyFlag(bool& f) : flag(f) { flag = true; }
    ~TBodyFlag() { flag = false; }
  };
  {
    TBodyFlag bodyFlag(FPIBody);
    Match(kTokName);
  }
  const std::string_view body = Token().Text;
  Match(kTokText);
  ProducePair(kProduceProcessingInstruction, target, body);
  Match(kTokPIEnd);
}

}  // namespace tessaro::xml
