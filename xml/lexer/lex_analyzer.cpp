/*
 * Turns input bytes into tokens and matches them against what the grammar expects. Initialise
 * creates one set of resources (the document buffer, a secondary input for parameter-entity
 * replacement text, a symbol table and a stack) and points raw pointers at them; SaveState and
 * RestoreState copy only those pointers. Bytes come from FCurrent. It moves to the secondary
 * buffer when an entity is expanded, and back to the primary through the secondary's end hook or
 * at its end-of-input token. Counters of bytes read since the last switch and from the replacement
 * text let StepBack undo reads across that boundary, line numbers included.
 */
#include "xml/lexer/lex_analyzer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "xml/input/encoding.h"
#include "xml/messages.h"
#include "xml/parser_error.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

// What Initialise creates and TearDown releases.
struct TLexAnalyzer::TResources {
  // The analyzer's raw pointers and the secondary's end hook refer to these members, so they are
  // valid only while FOwned holds this object.
  TInputBuffer Primary;
  TSecondaryInput Secondary;
  TSymTab SymTab;
  TXMLStack Stack;
};

void TSecondaryInput::Load(std::string text) {
  // The old text goes first; the buffer points at the new one before anything can fail, so it
  // never refers to a released stream.
  FText = std::make_unique<TXMLStringStream>(std::move(text));
  // The UTF-16 refusal is re-raised as a parser error carrying the same message.
  try {
    FBuffer.LoadStream(*FText);
  } catch (const EUtf16Refused& e) {
    throw EIcXMLParserError(e.what());
  }
}

TLexAnalyzer::TLexAnalyzer() = default;

TLexAnalyzer::~TLexAnalyzer() = default;

void TLexAnalyzer::Initialise() {
  // Any earlier resources are released first, so a repeated Initialise starts from a fresh table,
  // stack and buffers.
  TearDown();
  FOwned = std::make_unique<TResources>();
  TInputBuffer* primary = &FOwned->Primary;
  // At the end of a replacement text the next byte comes from the primary input, and the
  // reader is told to switch, so the token stream runs on without a break.
  FOwned->Secondary.Buffer().SetEndHook([primary](TInputBuffer&, char& ch, bool& switched) {
    // The hook is given 0 in ch; it replaces that with the primary's next byte. If the primary has
    // ended too, ch stays 0 but switched is still set.
    ch = primary->NextChar();
    switched = true;
  });
  FPrimary = primary;
  FSecondary = &FOwned->Secondary;
  FCurrent = FPrimary;
  FSymTab = &FOwned->SymTab;
  FStack = &FOwned->Stack;
  FPrevToken = TSTEntry{};
  FToken = TSTEntry{};
  FCurChar = '\0';
  FLine = 1;
  FPIBody = false;
  FRootStarted = false;
  FTextMode = false;
  FTextMayEndInput = false;
  FSecondaryRead = 0;
  // The step-back bookkeeping starts empty, so nothing can be stepped back over before the first
  // read.
  ResetReadSinceSwitch();
  FSwitchBehind = false;
  ResetRecentCount();
}

void TLexAnalyzer::TearDown() {
  FPrimary = nullptr;
  FSecondary = nullptr;
  FCurrent = nullptr;
  FSymTab = nullptr;
  FStack = nullptr;
  // Tokens point into the table being released.
  FPrevToken = TSTEntry{};
  FToken = TSTEntry{};
  FOwned.reset();
}

void TLexAnalyzer::RaiseNoInput() {
  throw std::logic_error("TLexAnalyzer used without Initialise or RestoreState");
}

void TLexAnalyzer::LoadStream(TXMLStream& stream) {
  RequireInput();
  try {
    FPrimary->LoadStream(stream);
  } catch (const EUtf16Refused& e) {
    throw EIcXMLParserError(e.what());
  }
  // Reading returns to the primary even if a replacement text was current, and the counters
  // restart, so StepBack cannot reach into the previous input.
  FCurrent = FPrimary;
  FSecondaryRead = 0;
  ResetReadSinceSwitch();
  FSwitchBehind = false;
  ResetRecentCount();
}

// Skip moves the buffer's position past the mark without going through TakeChar, so the line
// number and the step-back counts are untouched.
void TLexAnalyzer::SkipByteOrderMark() {
  RequireInput();
  // A half always holds more than three bytes (its data, then zeros), so the test reads no further.
  if (FPrimary->Position() == -1 &&
      std::string_view(FPrimary->Ahead(), kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
    FPrimary->Skip(static_cast<int>(kUtf8ByteOrderMark.size()));
}

// Only pointers are copied, so the saved state shares the buffers, table and stack with this
// analyzer.
void TLexAnalyzer::SaveState(TAnalyzerState& state) const {
  state.PrimaryBuffer = FPrimary;
  state.SecondaryBuffer = FSecondary;
  state.CurrentBuffer = FCurrent;
  state.SymTab = FSymTab;
  state.PreviousToken = FPrevToken;
  state.CurrentToken = FToken;
  state.CurrentChar = FCurChar;
  state.Stack = FStack;
  state.LineNumber = FLine;
  state.SourceName = FSourceName;
}

void TLexAnalyzer::RestoreState(const TAnalyzerState& state) {
  // The saved pointers are adopted without taking ownership, and FOwned is left as it was; the
  // restored objects must stay alive while this analyzer reads them.
  FPrimary = state.PrimaryBuffer;
  FSecondary = state.SecondaryBuffer;
  FCurrent = state.CurrentBuffer;
  FSymTab = state.SymTab;
  FPrevToken = state.PreviousToken;
  FToken = state.CurrentToken;
  FCurChar = state.CurrentChar;
  FStack = state.Stack;
  FLine = state.LineNumber;
  FSourceName = state.SourceName;
  // Bytes read under another analyzer are not stepped back over from here.
  FSecondaryRead = 0;
  ResetReadSinceSwitch();
  FSwitchBehind = false;
  ResetRecentCount();
}

bool TLexAnalyzer::ReadingReplacementText() const {
  return FSecondary != nullptr && FCurrent == &FSecondary->Buffer();
}

char TLexAnalyzer::TakeChar(const char c, const bool switched) {
  // A switch reported by the end hook flips the current buffer. Leaving the replacement text sets
  // FSwitchBehind, which StepBack uses to cross back into it.
  if (switched && FSecondary != nullptr) {
    const bool toPrimary = FCurrent == &FSecondary->Buffer();
    FCurrent = toPrimary ? FPrimary : &FSecondary->Buffer();
    FSwitchBehind = toPrimary;
    ResetReadSinceSwitch();
  }
  if (c == '\0') {
    // Stay in front of the end, so that reading on meets it again instead of running past it.
    FCurrent->StepBack();
    return FCurChar = '\0';
  }
  // Bytes taken from the replacement text are counted, so StepBack knows how many of them it may
  // undo there.
  if (ReadingReplacementText()) ++FSecondaryRead;
  Remember(c);
  return FCurChar = c;
}

void TLexAnalyzer::ReadRun(const TStopBytes& stops, std::string& out) {
  const std::string_view run = TakeRun(stops);
  out.append(run.data(), run.size());
}

std::string_view TLexAnalyzer::TakeRun(const TStopBytes& stops) {
  // The view points into the current half. stops must mark byte 0, because only a stop byte ends
  // the scan, and the half's data ends at a zero. Example: with '<' and 0 as stops, "ab<c" yields
  // "ab", and '<' is the next byte.
  if (FCurrent == nullptr) return {};
  const char* const begin = FCurrent->Ahead();
  const char* p = begin;
  while (!stops[static_cast<unsigned char>(*p)]) ++p;
  const auto count = static_cast<std::size_t>(p - begin);
  if (count != 0) TakeBytes(begin, count);
  return {begin, count};
}

std::string_view TLexAnalyzer::TakeRunTo(char stop) {
  if (FCurrent == nullptr) return {};
  const char* const begin = FCurrent->Ahead();
  // std::max keeps the length non-negative when the first zero lies before Ahead(). If stop is
  // absent, the run reaches that zero, which is at most the end of the half.
  const char* const end = std::max(begin, FCurrent->AheadEnd());
  const auto* found =
      static_cast<const char*>(std::memchr(begin, stop, static_cast<std::size_t>(end - begin)));
  const auto count = static_cast<std::size_t>((found != nullptr ? found : end) - begin);
  if (count != 0) TakeBytes(begin, count);
  return {begin, count};
}

void TLexAnalyzer::CountLines(const char* const begin, const std::size_t count) {
  const char* const p = begin + count;
  // Short runs are scanned byte by byte; from 16 bytes on, memchr jumps from newline to newline.
  // Example: "a\nb\n" adds 2.
  if (count < 16) {
    for (const char* q = begin; q != p; ++q) FLine += *q == '\n';
  } else {
    for (const char* q = begin;
         (q = static_cast<const char*>(std::memchr(q, '\n', static_cast<std::size_t>(p - q)))) != nullptr;
         ++q)
      ++FLine;
  }
}

std::string TLexAnalyzer::ReadChars(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const char c = ReadChar();
    // At the end of the input the text comes back shorter than count.
    if (c == '\0') break;
    text += c;
  }
  return text;
}

void TLexAnalyzer::StepBack(int count) {
  if (FCurrent == nullptr) return;
  for (int i = 0; i < count; ++i) {
    // Each count loses the byte if it had it; one that is at zero stays there.
    const std::size_t recent = RecentCount();
    const std::size_t sinceSwitch = ReadSinceSwitch();
    const bool counted = recent > 0;
    --FReadCount;
    FRecentBase = FReadCount - (counted ? recent - 1 : 0);
    FSwitchBase = FReadCount - (sinceSwitch > 0 ? sinceSwitch - 1 : 0);
    // When every byte read since leaving the replacement text has been undone, the next step must
    // cross back into that text, provided some of it was read.
    if (FSwitchBehind && sinceSwitch == 0 && FSecondaryRead > 0 && FSecondary != nullptr) {
      // Back over the end of the replacement text: the secondary buffer stands on its end
      // zero; two steps make its last byte the next one read, and reading on switches again.
      TInputBuffer& secondary = FSecondary->Buffer();
      secondary.StepBack(2);
      FCurrent = &secondary;
      FSwitchBehind = false;
      --FSecondaryRead;
    } else {
      FCurrent->StepBack();
      if (ReadingReplacementText() && FSecondaryRead > 0) --FSecondaryRead;
    }
    // Only a byte still held in the recent count takes its newline off the line number;
    // SteppedBackOver is the byte just stepped back over.
    if (counted && FCurrent->SteppedBackOver() == '\n') --FLine;
  }
}

void TLexAnalyzer::Error(std::string_view message) const {
  throw EIcXMLParserError(std::string(message), FLine, FSourceName);
}

// --- matching ---

void TLexAnalyzer::RaiseMismatch() const {
  // Error throws, so the end-of-file message is used for the end of the primary input, while an
  // end inside replacement text is reported as an illegal occurrence.
  if (FToken.Code == kTokEndOfInput && !ReadingReplacementText())
    Error(MessageText(TXMLMessage::UnexpectedEndOfFile));
  Error(FormatMessage(TXMLMessage::IllegalOccurence, FToken.Text));
}

void TLexAnalyzer::RaiseMismatchInDocument() const {
  if (FToken.Code == kTokEndOfInput) Error(MessageText(TXMLMessage::UnexpectedEndOfFile));
  Error(FormatMessage(TXMLMessage::IllegalOccurence, FToken.Text));
}

void TLexAnalyzer::AdvanceAfterMatch(bool checkSecondEnd) {
  NextToken();
  // An end of input inside replacement text is not a token of its own. Reading goes on in the
  // primary, and FPrevToken is restored to the token before that hidden end. Only Match
  // (checkSecondEnd) treats an immediate second end as end of file.
  if (FToken.Code == kTokEndOfInput && ReadingReplacementText()) {
    const TSTEntry previous = FPrevToken;
    FCurrent = FPrimary;
    FSwitchBehind = false;
    ResetReadSinceSwitch();
    NextToken();
    FPrevToken = previous;
    if (checkSecondEnd && FToken.Code == kTokEndOfInput) Error(MessageText(TXMLMessage::UnexpectedEndOfFile));
  }
}

void TLexAnalyzer::Match(int code) {
  if (FToken.Code != code) RaiseMismatch();
  AdvanceAfterMatch(true);
}

void TLexAnalyzer::MatchText(std::string_view text) {
  if (!SameText(FToken.Text, text)) RaiseMismatch();
  AdvanceAfterMatch(false);
}

void TLexAnalyzer::MatchEither(int code1, int code2) {
  if (FToken.Code != code1 && FToken.Code != code2) RaiseMismatch();
  AdvanceAfterMatch(false);
}

void TLexAnalyzer::MatchTextInDocument(std::string_view text) {
  // An end-of-input token fails even if its text matches. There is no fallback to the primary
  // here.
  if (FToken.Code == kTokEndOfInput || !SameText(FToken.Text, text)) RaiseMismatchInDocument();
  NextToken();
}

void TLexAnalyzer::MatchEitherInDocument(int code1, int code2) {
  if (FToken.Code != code1 && FToken.Code != code2) RaiseMismatchInDocument();
  NextToken();
}

void TLexAnalyzer::Produce(int, std::string_view) {}

void TLexAnalyzer::ProducePair(int, std::string_view, std::string_view) {}

// --- parameter-entity references ---

bool TLexAnalyzer::Accepts(int code, int expected) {
  // Only when code misses and the current token is '%' is the entity expanded and its first token
  // tested instead.
  if (code == expected) return true;
  if (FToken.Code == '%') {
    ExpandParameterEntity();
    return FToken.Code == expected;
  }
  return false;
}

bool TLexAnalyzer::AcceptsText(std::string_view text, std::string_view expected) {
  if (SameText(text, expected)) return true;
  if (FToken.Code == '%') {
    ExpandParameterEntity();
    return SameText(FToken.Text, expected);
  }
  return false;
}

void TLexAnalyzer::ExpandAndMatch(int code) {
  // No expansion takes place when '%' itself is expected, so a literal '%' can still be matched.
  if (code != '%' && FToken.Code == '%') ExpandParameterEntity();
  Match(code);
}

void TLexAnalyzer::ExpandAndMatchText(std::string_view text) {
  if (text != "%" && FToken.Code == '%') ExpandParameterEntity();
  MatchText(text);
}

void TLexAnalyzer::ExpandAndMatchEither(int code1, int code2) {
  if (code1 != '%' && code2 != '%' && FToken.Code == '%') ExpandParameterEntity();
  MatchEither(code1, code2);
}

void TLexAnalyzer::BeginReplacementText(std::string text) {
  RequireInput();
  FSecondary->Load(std::move(text));
  FCurrent = &FSecondary->Buffer();
  // The counters restart, so StepBack stays within the new text.
  FSecondaryRead = 0;
  ResetReadSinceSwitch();
  FSwitchBehind = false;
}

void TLexAnalyzer::ExpandParameterEntity() {
  const TSTEntry previous = FPrevToken;
  MatchText("%");
  // The name is copied before Match moves FToken on.
  const std::string name(FToken.Text);
  Match(kTokName);
  std::optional<std::string> value = ResolveParameterEntity(name);
  if (!value) Error(FormatMessage(TXMLMessage::ParameterEntityNotDeclared, name));
  if (ReadingReplacementText()) Error(FormatMessage(TXMLMessage::NestedParameterEntity, name));
  // This is decided before the value is moved into the secondary input.
  const bool textDeclaration = value->starts_with("<?xml") && IsExternalParameterEntity(name);
  // Input switches before ';' is matched, so the token read after ';' is already the first one of
  // the replacement text; an empty text falls through to the primary.
  BeginReplacementText(std::move(*value));
  MatchText(";");
  // An external entity's text may open with a text declaration; it declares nothing itself.
  if (textDeclaration && FToken.Code == kTokXMLDeclStart) ParseTextDecl();
  // The previous token becomes the one before '%', so the reference leaves no trace there.
  FPrevToken = previous;
}

TSTEntry TLexAnalyzer::MarkupToken(std::string_view text) {
  RequireInput();
  THandle handle = FSymTab->LookupMarkup(text);
  // Unknown markup is entered once, so later lookups of the same text find the same entry.
  if (handle == kNoHandle) handle = FSymTab->Insert(text, kTokUnknownMarkup);
  return FSymTab->Entry(handle);
}

void TLexAnalyzer::PushBackToken() {
  // Steps back as many bytes as the current token's text holds and makes the previous token
  // current again, which undoes only one token.
  StepBack(static_cast<int>(FToken.Text.size()));
  FToken = FPrevToken;
}

}  // namespace tessaro::xml
