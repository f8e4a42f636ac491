#pragma once
// A lexer over a text in memory with a chosen scanner, recording what it builds, and a driver
// that runs it over arbitrary bytes; shared by the lexer tests, the corpus test and the fuzz
// target.

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xml/input/file_stream.h"
#include "xml/lexer/lex_analyzer.h"
#include "xml/parser_error.h"

namespace tessaro::xml::test {

enum class TScanner { Document, DTD, ContentModel };

struct TProduced {
  int kind;
  std::string name;
  std::string value;  // empty for Produce
  bool operator==(const TProduced&) const = default;
};

class TTestAnalyzer : public TLexAnalyzer {
 public:
  explicit TTestAnalyzer(std::string text, TScanner scanner = TScanner::Document, bool rootStarted = false)
      : stream_(std::move(text)), scanner_(scanner) {
    Initialise();
    LoadStream(stream_);
    SetRootStarted(rootStarted);
  }
  // An analyzer that reads only through a state taken from another one.
  explicit TTestAnalyzer(TScanner scanner) : scanner_(scanner) {}

  void NextToken() override {
    switch (scanner_) {
      case TScanner::Document:
        return ScanDocumentToken();
      case TScanner::DTD:
        return ScanDTDToken();
      case TScanner::ContentModel:
        return ScanContentModelToken();
    }
  }
  void Produce(int kind, std::string_view text) override {
    produced.push_back({kind, std::string(text), {}});
  }
  void ProducePair(int kind, std::string_view name, std::string_view value) override {
    produced.push_back({kind, std::string(name), std::string(value)});
  }

  using TLexAnalyzer::BeginReplacementText;
  using TLexAnalyzer::MarkupToken;
  using TLexAnalyzer::MatchEitherInDocument;
  using TLexAnalyzer::MatchInDocument;
  using TLexAnalyzer::MatchTextInDocument;
  using TLexAnalyzer::PushBackToken;
  using TLexAnalyzer::SetCurrentToken;

  std::map<std::string, std::string, std::less<>> entities;
  // When set, the replacement text of every name not in entities.
  std::optional<std::string> anyEntity;
  std::vector<TProduced> produced;

 protected:
  std::optional<std::string> ResolveParameterEntity(std::string_view name) override {
    const auto found = entities.find(name);
    if (found == entities.end()) return anyEntity;
    return found->second;
  }

 private:
  TXMLStringStream stream_;
  TScanner scanner_;
};

// A readable form of a token: markup and keywords as their text, others as kind(text).
inline std::string Describe(const TSTEntry& token) {
  const std::string text(token.Text);
  switch (token.Code) {
    case kTokName:
      return "name(" + text + ")";
    case kTokLiteral:
      return "lit(" + text + ")";
    case kTokText:
      return "text(" + text + ")";
    case kTokNmtoken:
      return "nmtoken(" + text + ")";
    case kTokEndOfInput:
      return "end";
    case kTokUnknownMarkup:
      return "unknown(" + text + ")";
    default:
      break;
  }
  if (token.Code < 256) return "char(" + text + ")";
  return text;
}

// The tokens from the current one's successor up to and including the end of the input.
inline std::vector<std::string> ScanAll(TTestAnalyzer& lexer, std::size_t limit = 100000) {
  std::vector<std::string> tokens;
  do {
    lexer.NextToken();
    tokens.push_back(Describe(lexer.Token()));
  } while (lexer.Token().Code != kTokEndOfInput && tokens.size() < limit);
  return tokens;
}

// Runs arbitrary bytes through a scanner the way the fuzz target does: the first byte chooses
// the scanner, whether the root has begun and how many of the input's last bytes every "%"
// reference (DTD and content model) expands to; then tokens are read to the end of the input,
// processing instructions, comments, text declarations and external identifiers through the
// grammar pieces.
// Only EIcXMLParserError may come out of the lexer; it ends the run. Returns the tokens read.
inline std::size_t DriveScanner(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto control = static_cast<unsigned char>(bytes[0]);
  bytes.remove_prefix(1);
  const TScanner scanner = control % 3 == 0   ? TScanner::Document
                           : control % 3 == 1 ? TScanner::DTD
                                              : TScanner::ContentModel;
  const std::size_t tail = std::min<std::size_t>(bytes.size(), (control >> 3) % 16);
  std::size_t count = 0;
  try {
    // Loading raises too: a UTF-16 byte-order mark is refused.
    TTestAnalyzer lexer{std::string(bytes), scanner, (control & 4) != 0};
    lexer.anyEntity = std::string(bytes.substr(bytes.size() - tail));
    lexer.NextToken();
    while (lexer.Token().Code != kTokEndOfInput) {
      ++count;
      // Each branch consumes at least one token or raises; the current token is then the next.
      const TSTEntry& token = lexer.Token();
      const bool markup = scanner != TScanner::ContentModel;
      if (token.Code == '%' && scanner != TScanner::Document) {
        lexer.ExpandParameterEntity();
      } else if (markup && token.Code == kTokPIStart) {
        lexer.ParsePI();
      } else if (markup && token.Code == kTokXMLDeclStart) {
        lexer.ParseTextDecl();
      } else if (markup && token.Code == kTokCommentStart) {
        lexer.ParseComment();
      } else if (markup && token.Code == kTokName && (token.Text == "SYSTEM" || token.Text == "PUBLIC")) {
        lexer.ParseExternalID();
      } else {
        lexer.NextToken();
      }
    }
  } catch (const EIcXMLParserError&) {
  }
  return count;
}

}  // namespace tessaro::xml::test
