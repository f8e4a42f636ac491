// The three token scanners of TLexAnalyzer and the sub-scanners they share.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/ascii_case.h"
#include "xml/input/char_classes.h"
#include "xml/lexer/lex_analyzer.h"
#include "xml/messages.h"
#include "xml/parser_error.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

namespace {

// Markup ends after which, in text mode, character data may begin: one bit per keyword code.
constexpr std::uint32_t kMarkupEndBits =
    1u << (kTokTagClose - kTokCommentStart) | 1u << (kTokEmptyTagClose - kTokCommentStart) |
    1u << (kTokCommentEnd - kTokCommentStart) | 1u << (kTokPIEnd - kTokCommentStart) |
    1u << (kTokCDataEnd - kTokCommentStart);

bool IsMarkupEnd(int code) {
  const auto offset = static_cast<unsigned>(code - kTokCommentStart);
  return offset < 32 && ((kMarkupEndBits >> offset) & 1u) != 0;
}

// Blanks skipped between tokens; the line feed is counted by ReadChar.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

constexpr bool IsQuote(char c) { return c == '"' || c == '\''; }

bool AllSpace(std::string_view text) {
  for (const char c : text)
    if (!IsSpace(c)) return false;
  return true;
}

bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Where the runs of the sub-scanners end; the zero byte ends each of them.
constexpr TStopBytes StopAt(std::string_view bytes) {
  TStopBytes stops{};
  stops[0] = true;
  for (const char c : bytes) stops[static_cast<unsigned char>(c)] = true;
  return stops;
}

constexpr TStopBytes StopAtNonNameChar() {
  TStopBytes stops{};
  for (int c = 0; c < 256; ++c) stops[static_cast<std::size_t>(c)] = !IsNameChar(static_cast<char>(c));
  return stops;
}

constexpr TStopBytes kCharDataStops = StopAt("<");
constexpr TStopBytes kNameStops = StopAtNonNameChar();
constexpr TStopBytes kQuoteStops = StopAt("\"");
constexpr TStopBytes kApostropheStops = StopAt("'");
// The bodies of CDATA sections and processing instructions end at a ">".
constexpr TStopBytes kBodyStops = StopAt(">");

// What a byte starts in the document scanner, outside text: the order of its tests made one
// look-up.
enum class TDocumentClass : std::uint8_t {
  Other,  // a single character
  Blank,
  LineFeed,
  MarkupOpening,
  MarkupEnd,
  Keyword,
  Quote,
  NameStart,
  End,
};

constexpr std::array<TDocumentClass, 256> MakeDocumentClasses() {
  std::array<TDocumentClass, 256> classes{};
  for (int i = 0; i < 256; ++i) {
    const char c = static_cast<char>(i);
    TDocumentClass kind = TDocumentClass::Other;
    if (IsBlank(c)) {
      kind = TDocumentClass::Blank;
    } else if (c == '<') {
      kind = TDocumentClass::MarkupOpening;
    } else if (IsCloseStart(c)) {
      kind = TDocumentClass::MarkupEnd;
    } else if (c == '#') {
      kind = TDocumentClass::Keyword;
    } else if (IsQuote(c)) {
      kind = TDocumentClass::Quote;
    } else if (IsNameStart(c)) {
      kind = TDocumentClass::NameStart;
    } else if (c == '\n') {
      kind = TDocumentClass::LineFeed;
    } else if (c == '\0') {
      kind = TDocumentClass::End;
    }
    classes[static_cast<std::size_t>(i)] = kind;
  }
  return classes;
}

constexpr std::array<TDocumentClass, 256> kDocumentClasses = MakeDocumentClasses();

}  // namespace

// --- token setters ---

void TLexAnalyzer::SetScannedToken(std::string_view text, int code) {
  // Names come from a small vocabulary; literals and text are mostly new.
  FToken = code == kTokName || code == kTokNmtoken ? FSymTab->InternEntry(text, code)
                                                   : FSymTab->RecentEntry(text, code);
}

void TLexAnalyzer::SetScannedText(std::string_view text, int code, bool inPlace) {
  if (inPlace) {
    FToken = TSTEntry{text, code, kNoHandle};
    return;
  }
  SetScannedToken(text, code);
}

void TLexAnalyzer::SetMarkupToken(std::string_view text, int codeIfNew) {
  TSTEntry entry = FSymTab->MarkupEntry(text);
  if (entry.Handle == kNoHandle) entry = FSymTab->InsertEntry(text, codeIfNew);
  FToken = entry;
}

void TLexAnalyzer::SetKeywordToken(int code) { FToken = FSymTab->KeywordEntry(code); }

void TLexAnalyzer::SetSingleCharToken(char c) { FToken = FSymTab->SingleCharEntry(c); }

void TLexAnalyzer::SetEndOfInput() { FToken = TSTEntry{}; }

// --- scanners ---

void TLexAnalyzer::ScanDocumentToken() {
  RequireInput();
  KeepPreviousToken();
  const int previous = FPrevToken.Code;
  if (FPIBody || previous == kTokCDataStart || previous == kTokCommentStart) return ScanDocumentBody();
  // Character data begins only right after a markup end, in text mode; outside text mode blanks
  // are skipped.
  const bool charDataMayStart = FTextMode && IsMarkupEnd(previous);
  const bool skipBlanks = !FTextMode;
  if (skipBlanks && FCurrent == FPrimary) {
    // Blanks and line feeds between the parts of a tag are taken as one run; one that meets the
    // end of the half leaves the rest to the loop.
    const char* const begin = FCurrent->Ahead();
    const char* p = begin;
    int lines = 0;
    for (;; ++p) {
      const TDocumentClass kind = kDocumentClasses[static_cast<unsigned char>(*p)];
      if (kind == TDocumentClass::LineFeed) {
        ++lines;
      } else if (kind != TDocumentClass::Blank) {
        break;
      }
    }
    if (p != begin) {
      Advance(static_cast<std::size_t>(p - begin));
      FLine += lines;
      FCurChar = p[-1];
    }
  }
  for (;;) {
    const char c = ReadChar();
    const TDocumentClass kind = kDocumentClasses[static_cast<unsigned char>(c)];
    if (charDataMayStart && IsCharData(c)) return ScanCharData(c);
    switch (kind) {
      case TDocumentClass::Blank:
        if (skipBlanks) continue;
        return SetSingleCharToken(c);
      case TDocumentClass::LineFeed:
        continue;
      case TDocumentClass::MarkupOpening:
        return ScanMarkupOpening();
      case TDocumentClass::MarkupEnd:
        return ScanMarkupEnd(c);
      case TDocumentClass::Keyword:
        return ScanKeyword();
      case TDocumentClass::Quote:
        return ScanLiteral(c, MayTakeInPlace());
      case TDocumentClass::NameStart:
        return ScanName(c, kTokName, previous == kTokEndTagOpen && MayTakeInPlace());
      case TDocumentClass::End:
        return SetEndOfInput();
      case TDocumentClass::Other:
        break;
    }
    return SetSingleCharToken(c);
  }
}

void TLexAnalyzer::ScanDocumentBody() {
  if (FPIBody) return ScanPIBody(ReadChar());
  if (FPrevToken.Code == kTokCDataStart) return ScanCDataBody(ReadChar());
  ScanCommentBody(ReadChar());
}

void TLexAnalyzer::ScanDTDToken() {
  RequireInput();
  KeepPreviousToken();
  for (;;) {
    const char c = ReadChar();
    if (FPIBody) return ScanPIBody(c);
    if (FPrevToken.Code == kTokCommentStart) return ScanCommentBody(c);
    if (IsBlank(c) || c == '\n') continue;
    if (c == '<') return ScanMarkupOpening();
    if (IsCloseStart(c)) return ScanMarkupEnd(c);
    if (c == '#') return ScanKeyword();
    if (IsQuote(c)) return ScanLiteral(c);
    if (IsNameChar(c)) return ScanName(c, IsNameStart(c) ? kTokName : kTokNmtoken);
    if (c == '\0') return SetEndOfInput();
    return SetSingleCharToken(c);
  }
}

void TLexAnalyzer::ScanContentModelToken() {
  RequireInput();
  KeepPreviousToken();
  for (;;) {
    const char c = ReadChar();
    if (IsBlank(c) || c == '\n') continue;
    if (c == '#') return ScanKeyword();
    // A name here is always a new entry: taking the code of an equal earlier entry could
    // turn it into character data or a literal seen before.
    if (IsNameChar(c)) return ScanName(c, IsNameStart(c) ? kTokName : kTokNmtoken);
    if (c == '\0') return SetEndOfInput();
    return SetSingleCharToken(c);  // ">" among them
  }
}

// --- sub-scanners ---

void TLexAnalyzer::ScanMarkupOpening() {
  if (FRootStarted) FTextMode = false;
  // A start tag, the commonest case, is told by a look at the next byte, which stays unread (as
  // a read and a step back leave it).
  const char peek = *FCurrent->Ahead();
  if (peek != '\0' && peek != '!' && peek != '/' && peek != '?') {
    FCurChar = peek;
    return SetKeywordToken(kTokStartTagOpen);
  }
  ScanLongerMarkupOpening();
}

void TLexAnalyzer::ScanLongerMarkupOpening() {
  const char c = ReadChar();
  if (c == '!') {
    const char d = ReadChar();
    if (d == '-') {
      const char e = ReadChar();
      if (e != '-') {
        std::string text = "<!-";
        if (e != '\0') text += e;
        Error(FormatMessage(TXMLMessage::WrongCommentDeclaration, text));
      }
      return SetKeywordToken(kTokCommentStart);
    }
    if (d == '[') {
      const std::string six = ReadChars(6);
      if (SameText(six, "CDATA[")) return SetKeywordToken(kTokCDataStart);
      StepBack(static_cast<int>(six.size()));
      return SetKeywordToken(kTokCondSectStart);
    }
    // A declaration keyword of six, seven or eight letters, in any letter case.
    std::string word;
    if (d != '\0') word += d;
    word += ReadChars(5);
    if (word.size() == 6 && SameText(word, "ENTITY")) return SetMarkupToken("<!" + word, kTokUnknownMarkup);
    if (word.size() == 6) word += ReadChars(1);
    if (word.size() == 7 &&
        (SameText(word, "DOCTYPE") || SameText(word, "ELEMENT") || SameText(word, "ATTLIST")))
      return SetMarkupToken("<!" + word, kTokUnknownMarkup);
    if (word.size() == 7) word += ReadChars(1);
    if (word.size() == 8 && SameText(word, "NOTATION")) return SetMarkupToken("<!" + word, kTokUnknownMarkup);
    Error(FormatMessage(TXMLMessage::WrongDeclaration, "<!" + word));
  }
  if (c == '/') return SetKeywordToken(kTokEndTagOpen);
  if (c == '?') {
    const std::string three = ReadChars(3);
    if (!SameText(three, "xml")) {
      StepBack(static_cast<int>(three.size()));
      return SetKeywordToken(kTokPIStart);
    }
    const char next = ReadChar();
    if (IsNameChar(next)) {
      // A target such as xml-stylesheet: a processing instruction, not the XML declaration.
      StepBack(4);
      return SetKeywordToken(kTokPIStart);
    }
    // The byte after "xml" (white space, normally) is consumed.
    return SetKeywordToken(kTokXMLDeclStart);
  }
  if (c != '\0') StepBack();
  SetKeywordToken(kTokStartTagOpen);
}

void TLexAnalyzer::ScanMarkupEnd(char first) {
  // ">", the commonest, costs no more than its test; the others are read out of line.
  if (first != '>') return ScanLongerMarkupEnd(first);
  if (FRootStarted) FTextMode = true;
  SetKeywordToken(kTokTagClose);
}

void TLexAnalyzer::ScanLongerMarkupEnd(char first) {
  // The keyword code of the markup end, or the byte of a lone "?" or "]".
  int code = kTokTagClose;
  switch (first) {
    case '-':
      if (ReadChars(2) != "->") Error(MessageText(TXMLMessage::IllegalDoubleHyphen));
      code = kTokCommentEnd;
      break;
    case '/':
      if (ReadChar() != '>') Error(MessageText(TXMLMessage::IllegalSlash));
      code = kTokEmptyTagClose;
      break;
    case '?':
      if (ReadChar() == '>') {
        code = kTokPIEnd;
      } else {
        if (FCurChar != '\0') StepBack();
        code = '?';
      }
      break;
    case ']':
      if (ReadChar() == ']') {
        if (ReadChar() != '>') Error(MessageText(TXMLMessage::IllegalDoubleBracket));
        code = kTokCDataEnd;
      } else {
        if (FCurChar != '\0') StepBack();
        code = ']';
      }
      break;
    default:
      break;
  }
  if (FRootStarted) FTextMode = true;
  if (code >= kTokCommentStart) return SetKeywordToken(code);
  SetSingleCharToken(static_cast<char>(code));
}

void TLexAnalyzer::ScanKeyword() {
  const char second = ReadChar();
  std::string text = "#";
  if (second != '\0') text += second;
  std::string_view keyword;
  // The second letter decides the keyword; the rest is read by its length and compared.
  switch (AsciiUpper(second)) {
    case 'F':
      keyword = "#FIXED";
      break;
    case 'I':
      keyword = "#IMPLIED";
      break;
    case 'P':
      keyword = "#PCDATA";
      break;
    case 'R':
      keyword = "#REQUIRED";
      break;
    default:
      Error(FormatMessage(TXMLMessage::WrongDeclaration, text));
  }
  text += ReadChars(static_cast<int>(keyword.size()) - 2);
  if (!SameText(text, keyword)) Error(FormatMessage(TXMLMessage::UnsupportedKeyword, text));
  SetMarkupToken(keyword, kTokUnknownMarkup);
}

void TLexAnalyzer::ScanLiteral(char quote, bool inPlace) {
  // Most literals lie within one buffer half: taken in place, without a copy.
  const std::string_view run = TakeRunTo(quote);
  if (run.data() != nullptr && run.data()[run.size()] == quote) {
    ReadChar();
    return SetScannedText(run, kTokLiteral, inPlace);
  }
  FScratch.assign(run.data(), run.size());
  const TStopBytes& stops = quote == '"' ? kQuoteStops : kApostropheStops;
  for (;;) {
    ReadRun(stops, FScratch);
    const char c = ReadChar();
    if (c == quote) break;
    if (c == '\0') Error(MessageText(TXMLMessage::UnexpectedEndOfFile));
    FScratch += c;
  }
  SetScannedToken(FScratch, kTokLiteral);
}

bool TLexAnalyzer::ScanEqualsAndLiteral() {
  RequireInput();
  if (FCurrent != FPrimary || FPIBody) return false;
  // A byte that is not zero is followed by at least the half's sentinel, so p[1] may be read.
  const char* const p = FCurrent->Ahead();
  if (p[0] != '=' || !IsQuote(p[1])) return false;
  const char quote = p[1];
  const char* const begin = p + 2;
  const auto* const close = static_cast<const char*>(
      std::memchr(begin, quote, static_cast<std::size_t>(std::max(begin, FCurrent->AheadEnd()) - begin)));
  if (close == nullptr) return false;
  const auto length = static_cast<std::size_t>(close - begin);
  Advance(length + 3);
  CountLines(begin, length);
  FCurChar = quote;
  // The "=" scan: the name becomes the previous token, then "=" does.
  FPrevToken = FSymTab->SingleCharEntry('=');
  SetScannedText(std::string_view(begin, length), kTokLiteral, MayTakeInPlace());
  return true;
}

void TLexAnalyzer::ScanName(char first, int code, bool inPlace) {
  if (FCurrent != nullptr) {
    const char* const start = LastRead();
    const char* end = start + 1;
    while (!kNameStops[static_cast<unsigned char>(*end)]) ++end;
    if (*start == first && *end != '\0') {
      // The name and the byte after it lie in this half: the name is taken in place. A name
      // holds no line feed, so there are no lines to count.
      const auto count = static_cast<std::size_t>(end - start - 1);
      if (count != 0) Advance(count);
      FCurChar = *end;
      return SetScannedText(std::string_view(start, count + 1), code, inPlace);
    }
  }
  ScanNameAcross(first, code);
}

void TLexAnalyzer::ScanNameAcross(char first, int code) {
  FScratch.assign(1, first);
  for (;;) {
    ReadRun(kNameStops, FScratch);
    const char c = ReadChar();
    if (!IsNameChar(c)) {
      if (c != '\0') StepBack();
      break;
    }
    FScratch += c;
  }
  SetScannedToken(FScratch, code);
}

void TLexAnalyzer::ScanCharData(char first) {
  const char* const start = FCurrent != nullptr ? LastRead() : nullptr;
  const std::string_view run = TakeRunTo('<');
  if (start != nullptr && *start == first && start + 1 == run.data() && run.data()[run.size()] == '<') {
    FCurChar = '<';
    return SetScannedText(std::string_view(start, run.size() + 1), kTokText, MayTakeInPlace());
  }
  ScanCharDataAcross(first, run);
}

void TLexAnalyzer::ScanCharDataAcross(char first, std::string_view run) {
  FScratch.assign(1, first);
  FScratch.append(run.data(), run.size());
  for (;;) {
    ReadRun(kCharDataStops, FScratch);
    const char c = ReadChar();
    if (c == '<') {
      StepBack();
      break;
    }
    if (c == '\0') {
      // Trailing white space may end the input; text may not, unless an entity is read.
      if (!FTextMayEndInput && !AllSpace(FScratch)) Error(MessageText(TXMLMessage::UnexpectedEndOfFile));
      break;
    }
    FScratch += c;
  }
  SetScannedToken(FScratch, kTokText);
}

void TLexAnalyzer::ScanCDataBody(char first) {
  FScratch.clear();
  for (char c = first;; c = ReadChar()) {
    if (c == '\0') Error(MessageText(TXMLMessage::CDataWithoutEnd));
    FScratch += c;
    if (c == '>' && EndsWith(FScratch, "]]>")) {
      FScratch.resize(FScratch.size() - 3);
      StepBack(3);  // "]]>" is the next token
      break;
    }
    ReadRun(kBodyStops, FScratch);
  }
  SetScannedToken(FScratch, kTokText);
}

void TLexAnalyzer::ScanCommentBody(char first) {
  FScratch.clear();
  char c = first;
  for (;;) {
    if (c == '\0') Error(MessageText(TXMLMessage::CommentWithoutEnd));
    if (c == '-') {
      const char d = ReadChar();
      if (d == '-') {
        const char e = ReadChar();
        if (e == '>') {
          StepBack(3);  // "-->" is the next token
          break;
        }
        if (e == '\0') Error(MessageText(TXMLMessage::CommentWithoutEnd));
        Error(MessageText(TXMLMessage::CommentDoubleHyphen));
      }
      FScratch += '-';
      c = d;
      continue;
    }
    // Line breaks go, and runs of spaces become one.
    if (c != '\r' && c != '\n' && !(c == ' ' && !FScratch.empty() && FScratch.back() == ' ')) FScratch += c;
    c = ReadChar();
  }
  SetScannedToken(FScratch, kTokText);
}

void TLexAnalyzer::ScanPIBody(char first) {
  FScratch.clear();
  char c = first;
  if (c == ' ') c = ReadChar();  // the one space that separates target and data
  for (;; c = ReadChar()) {
    if (c == '\0') Error(MessageText(TXMLMessage::PIWithoutEnd));
    FScratch += c;
    if (c == '>' && EndsWith(FScratch, "?>")) {
      FScratch.resize(FScratch.size() - 2);
      StepBack(2);  // "?>" is the next token
      break;
    }
    ReadRun(kBodyStops, FScratch);
  }
  SetScannedToken(FScratch, kTokText);
}

}  // namespace tessaro::xml
