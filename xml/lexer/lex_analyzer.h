#pragma once
// TLexAnalyzer: the XML lexer and the base of the three recursive-descent parsers (document,
// DTD, content model). It turns the bytes of an input buffer into tokens, keeps the symbol
// table, the stack of open nodes and the line counter, and offers the matching operations and
// the small grammar pieces (pseudo-attributes, text declaration, external identifier, comment,
// processing instruction) the parsers share. A parser derives from it, chooses its scanner in
// NextToken and builds the document model in Produce / ProducePair.
//
// Every malformation raises EIcXMLParserError with the current line and the source name; the
// first error ends the parse (there is no recovery). No input makes the lexer read outside its
// buffers, loop without progress or recurse.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "xml/input/file_stream.h"
#include "xml/input/input_buffer.h"
#include "xml/lexer/sym_tab.h"
#include "xml/lexer/token.h"
#include "xml/lexer/xml_stack.h"

namespace tessaro::xml {

class TIcXMLDocument;

// The secondary input: a buffer over a replacement text, together with the text it reads, so
// the text lives exactly as long as the buffer may read it.
class TSecondaryInput {
 public:
  TInputBuffer& Buffer() { return FBuffer; }
  // Starts reading text from its first byte. Raises EIcXMLParserError (no line) when the text
  // starts with a UTF-16 byte-order mark, as every input does.
  void Load(std::string text);

 private:
  std::unique_ptr<TXMLStringStream> FText;
  TInputBuffer FBuffer;
};

// A set of bytes, one flag per byte value: where a run of the lexer's reading stops.
using TStopBytes = std::array<bool, 256>;

// The position of a parse, handed from a parser to a sub-parser and taken back. The buffers,
// the symbol table and the stack are borrowed: the analyzer that ran Initialise owns them.
struct TAnalyzerState {
  TInputBuffer* PrimaryBuffer = nullptr;
  TSecondaryInput* SecondaryBuffer = nullptr;
  TInputBuffer* CurrentBuffer = nullptr;
  TSymTab* SymTab = nullptr;
  TSTEntry PreviousToken;
  TSTEntry CurrentToken;
  char CurrentChar = '\0';
  TXMLStack* Stack = nullptr;
  int LineNumber = 1;
  std::string SourceName;
};

class TLexAnalyzer {
 public:
  TLexAnalyzer();
  virtual ~TLexAnalyzer();
  TLexAnalyzer(const TLexAnalyzer&) = delete;
  TLexAnalyzer& operator=(const TLexAnalyzer&) = delete;

  // --- life of a parse ---

  // Creates both buffers, the symbol table with its keywords and the stack (releasing those of
  // an earlier parse); line := 1; flags and tokens cleared. The secondary buffer switches back
  // to the primary when it runs dry.
  void Initialise();
  // Releases what Initialise created; borrowed state (RestoreState) is only forgotten.
  void TearDown();
  // Loads a stream into the primary buffer and reads from it. Raises EIcXMLParserError with
  // "16-bit documents are not supported in this version of XMLParser." (no line, no file name)
  // for a UTF-16 byte-order mark. Requires Initialise (or a restored state).
  void LoadStream(TXMLStream& stream);

  // Takes a UTF-8 byte-order mark at the very start of the primary input as read, so the
  // document begins after it. Nothing else is skipped.
  void SkipByteOrderMark();

  // Copy the state fields out of and into the analyzer. After RestoreState the analyzer reads
  // from the given buffers and table, which must outlive that use.
  void SaveState(TAnalyzerState& state) const;
  void RestoreState(const TAnalyzerState& state);

  // --- characters ---

  // The next byte of the current buffer, 0 at the end of the input. At the end of a replacement
  // text the reading continues in the primary buffer. The end is sticky: reading on returns 0
  // again. Every line feed read counts a line.
  char ReadChar() {
    if (FCurrent == nullptr) return FCurChar = '\0';
    bool switched = false;
    const char c = FCurrent->NextChar(switched);
    // Inline: a byte of the primary input, the common case; the rest out of line.
    if (switched || c == '\0' || FCurrent != FPrimary) return TakeChar(c, switched);
    ++FReadCount;
    if (c == '\n') ++FLine;
    return FCurChar = c;
  }
  // Up to count bytes; fewer when the input ends first.
  std::string ReadChars(int count);
  // Moves back count bytes read before (the line count follows), so that they are read again.
  // Callers step back over bytes they read, not over the end of the input.
  void StepBack(int count = 1);

  // --- tokens and matching ---

  // When the current token's code differs: "Unexpected end of file." for the end of the primary
  // input, else "Illegal occurence of "%s"" with the token's text. When it matches: the next
  // token; should that be the end of a replacement text, the primary input is scanned on (the
  // previous token is kept) and a second end raises "Unexpected end of file.".
  virtual void Match(int code);
  // As Match, comparing the token's text, ASCII letter case ignored; a second end is no error.
  virtual void MatchText(std::string_view text);
  // As MatchText for either of two codes.
  virtual void MatchEither(int code1, int code2);
  // Scans the next token into Token(); the previous one becomes PreviousToken().
  virtual void NextToken() = 0;

  // The build callbacks through which a parser creates the model (kinds in token.h). The
  // analyzer itself builds nothing.
  virtual void Produce(int kind, std::string_view text);
  virtual void ProducePair(int kind, std::string_view name, std::string_view value);

  // code == expected; or, when the current token is "%", the reference is expanded and the new
  // current token's code is tested.
  bool Accepts(int code, int expected);
  // The same on texts, ASCII letter case ignored.
  bool AcceptsText(std::string_view text, std::string_view expected);
  // Match, MatchText, MatchEither after expanding a "%" reference that stands where the
  // expected token should.
  void ExpandAndMatch(int code);
  void ExpandAndMatchText(std::string_view text);
  void ExpandAndMatchEither(int code1, int code2);

  // Reads "%" Name ";" and continues with the first token of the entity's replacement text,
  // read from the secondary buffer; when that text ends, reading continues after the ";". The
  // previous token is kept. Raises "Can't retrieve parameter entity value. Entity "%s" is not
  // declared." when ResolveParameterEntity finds no value, and rejects a reference inside a
  // replacement text (one secondary buffer only) with TXMLMessage::NestedParameterEntity.
  void ExpandParameterEntity();

  // --- grammar pieces the parsers share ---

  // False, consuming nothing, unless the current token is a Name equal to name (letter case
  // ignored). Else reads Name "=" literal ("Attribute value required or incorrect" when the
  // literal is missing), calls ProducePair(2, name, literal), stores the literal in value when
  // given and returns true.
  bool ParsePseudoAttribute(std::string_view name, std::string* value = nullptr);
  // Only at "<?xml": an optional version (trimmed, not empty, exactly "1.0"), a required
  // encoding pseudo-attribute, then "?>".
  void ParseTextDecl();
  // SYSTEM literal (Produce 28) or PUBLIC literal (Produce 29) [literal (Produce 28)]; any other
  // token raises "Illegal occurence of "%s".".
  void ParseExternalID();
  // "<!--" body "-->", Produce(5, body).
  void ParseComment();
  // "<?" target body "?>", ProducePair(6, target, body).
  void ParsePI();

  // --- state ---

  const TSTEntry& Token() const { return FToken; }
  const TSTEntry& PreviousToken() const { return FPrevToken; }
  char CurrentChar() const { return FCurChar; }
  int Line() const { return FLine; }
  const std::string& SourceName() const { return FSourceName; }
  void SetSourceName(std::string name) { FSourceName = std::move(name); }
  TIcXMLDocument* TargetDocument() const { return FTargetDocument; }
  void SetTargetDocument(TIcXMLDocument* document) { FTargetDocument = document; }
  // Set by the document parser once the root element begins: from then on white space between
  // markup is character data (text mode), before it is skipped.
  bool RootStarted() const { return FRootStarted; }
  void SetRootStarted(bool started) { FRootStarted = started; }
  bool TextMode() const { return FTextMode; }
  void SetTextMode(bool on) { FTextMode = on; }
  // Whether character data may run to the end of the input. A document's may not (text after
  // the root element that the input ends in is an error); an external parsed entity's content
  // may end in text. Initialise clears it.
  bool TextMayEndInput() const { return FTextMayEndInput; }
  void SetTextMayEndInput(bool on) { FTextMayEndInput = on; }
  bool PIBody() const { return FPIBody; }

  TSymTab* SymTab() const { return FSymTab; }
  TXMLStack* Stack() const { return FStack; }
  TInputBuffer* PrimaryBuffer() const { return FPrimary; }
  TSecondaryInput* SecondaryBuffer() const { return FSecondary; }
  TInputBuffer* CurrentBuffer() const { return FCurrent; }
  bool ReadingReplacementText() const;

  // Raises EIcXMLParserError with the message, the current line and the source name.
  [[noreturn]] void Error(std::string_view message) const;

 protected:
  // The three scanners; a parser's NextToken calls one of them.
  // Document: markup, names, literals, keywords; character data in text mode; the bodies of
  // comments, CDATA sections and processing instructions.
  void ScanDocumentToken();
  // DTD: markup, names (300) and name tokens (307), literals, keywords; comment and PI bodies.
  void ScanDTDToken();
  // Content model: names and name tokens, keywords, single characters.
  void ScanContentModelToken();

  // The document parser's forms of matching: any end of input raises "Unexpected end of file.",
  // anything else unexpected "Illegal occurence of "%s""; buffers are never switched.
  void MatchInDocument(int code) {
    if (FToken.Code != code) RaiseMismatchInDocument();
    NextToken();
  }
  void MatchTextInDocument(std::string_view text);

  // The document scanner's "=" and literal read in one step, as the two scans that would follow
  // the current token, a name, give them (the same tokens, lines and table entries), when the
  // name is followed directly by "=" and a quoted literal that lies whole in this half of the
  // primary input. False, reading nothing, otherwise: the caller then scans as usual.
  bool ScanEqualsAndLiteral();
  void MatchEitherInDocument(int code1, int code2);

  // The replacement text of the parameter entity name, or nullopt when it is not declared. The
  // parsers resolve through the target document's declarations.
  virtual std::optional<std::string> ResolveParameterEntity(std::string_view name) = 0;
  // Whether name is a parameter entity read from an external resource, whose text may open with
  // a text declaration. None here.
  virtual bool IsExternalParameterEntity(std::string_view) { return false; }

  // Makes a token current without scanning (the external-entity mode starts after ">").
  void SetCurrentToken(const TSTEntry& token) { FToken = token; }
  // The token of a markup text or single character from the table ("<", ">", "%", ...),
  // inserted with code 401 when the table has no such entry.
  TSTEntry MarkupToken(std::string_view text);
  // Puts the current token (a name or a single character) back into the input and makes the
  // previous token current again.
  void PushBackToken();
  // Starts reading a replacement text from the secondary buffer.
  void BeginReplacementText(std::string text);

 private:
  struct TResources;

  void RequireInput() const {
    if (FCurrent == nullptr || FSymTab == nullptr) RaiseNoInput();
  }
  [[noreturn]] static void RaiseNoInput();
  // ReadChar's bookkeeping for the byte c the current buffer gave (switched: its end hook asked
  // for the other buffer).
  char TakeChar(char c, bool switched);
  // Counts c among the bytes read (so a step back may un-read it), and a line feed.
  void Remember(char c) {
    ++FReadCount;
    if (c == '\n') ++FLine;
  }
  [[noreturn]] void RaiseMismatch() const;
  [[noreturn]] void RaiseMismatchInDocument() const;
  void AdvanceAfterMatch(bool checkSecondEnd);

  // Makes the current token the previous one, as every scan begins. A token taken in place in
  // the primary input stays in use until the scan after next (the caller takes its text, matches,
  // then uses it), so the block it lies in is pinned until then. A pin left behind longer only
  // keeps a block that is no longer needed, so other tokens leave it be.
  void KeepPreviousToken() {
    FPrevToken = FToken;
    if (IsInPlace(FPrevToken) && FPrimary != nullptr) FPrimary->Pin(FPrevToken.Text.data());
  }
  // Texts taken in place carry no handle; every other token but the end of the input has one.
  static bool IsInPlace(const TSTEntry& token) {
    return token.Handle == kNoHandle && token.Code != kTokEndOfInput;
  }
  // Whether the document scanner may hand out a text, a literal or an end tag's name lying whole
  // in one half of the primary input as a view into it: once the root has begun, where no other analyzer
  // reads on from its tokens (the internal subset comes before).
  bool MayTakeInPlace() const { return FRootStarted && FCurrent == FPrimary; }

  // Token setters.
  void SetScannedToken(std::string_view text, int code);
  // A scanned text that lies whole in one half of the current input: in place when inPlace, else
  // as SetScannedToken.
  void SetScannedText(std::string_view text, int code, bool inPlace);
  void SetMarkupToken(std::string_view text, int codeIfNew);
  void SetSingleCharToken(char c);
  // The table's own entry of a markup keyword (codes 256 to 276).
  void SetKeywordToken(int code);
  void SetEndOfInput();

  // Reads on while the next byte is not in stops, which must hold the zero byte, and appends
  // what it read to out; the stopping byte is left unread. The effect is that of ReadChar byte
  // by byte (lines, step-back memory, replacement-text counts), but a run within one buffer half
  // is taken at once. It may stop early at the end of a half, so callers go on with ReadChar.
  void ReadRun(const TStopBytes& stops, std::string& out);
  // The same run, taken as read and returned in place: the bytes stay valid until the buffer
  // is read on. TakeRunTo stops at one byte (and the zero byte), searched with memchr.
  std::string_view TakeRun(const TStopBytes& stops);
  std::string_view TakeRunTo(char stop);
  // ReadRun's bookkeeping for count bytes from begin, taken from the current buffer.
  void TakeBytes(const char* begin, std::size_t count) {
    Advance(count);
    CountLines(begin, count);
    FCurChar = begin[count - 1];
  }
  // The part of it that every run needs; a run that holds no line feed (a name) needs no more.
  void Advance(std::size_t count) {
    FCurrent->Skip(static_cast<int>(count));
    if (FCurrent != FPrimary && ReadingReplacementText()) FSecondaryRead += count;
    FReadCount += count;
  }
  void CountLines(const char* begin, std::size_t count);
  // The byte ReadChar gave last, in place in the current buffer.
  const char* LastRead() const { return FCurrent->Ahead() - 1; }

  // The document scanner after "<?" and its target, "<![CDATA[" or "<!--": the body. Out of line,
  // so that the scanner's common case saves no registers for it.
  [[gnu::noinline]] void ScanDocumentBody();
  // Sub-scanners; each gets the character already read where it has one.
  void ScanMarkupOpening();
  void ScanMarkupEnd(char first);
  // What follows "<" when it does not open a start tag, and the markup ends other than ">": out
  // of line, so that the common case is small enough to be inlined into the scanners.
  [[gnu::noinline]] void ScanLongerMarkupOpening();
  [[gnu::noinline]] void ScanLongerMarkupEnd(char first);
  void ScanKeyword();
  // inPlace: the document scanner's MayTakeInPlace.
  void ScanLiteral(char quote, bool inPlace = false);
  // inPlace: a name the document scanner may hand out in place (MayTakeInPlace), as it does the
  // name of an end tag, which is compared and used once, never kept.
  void ScanName(char first, int code, bool inPlace = false);
  // ScanName's copying form, for a name that runs to the end of a half or of the input; out of
  // line, so that the common case saves no registers for it.
  [[gnu::noinline]] void ScanNameAcross(char first, int code);
  void ScanCharData(char first);
  // ScanCharData's copying form, given the run read after first; out of line as ScanNameAcross.
  [[gnu::noinline]] void ScanCharDataAcross(char first, std::string_view run);
  void ScanCDataBody(char first);
  void ScanCommentBody(char first);
  void ScanPIBody(char first);

  std::unique_ptr<TResources> FOwned;  // what Initialise created
  TInputBuffer* FPrimary = nullptr;
  TSecondaryInput* FSecondary = nullptr;
  TInputBuffer* FCurrent = nullptr;
  TSymTab* FSymTab = nullptr;
  TXMLStack* FStack = nullptr;
  TSTEntry FPrevToken;
  TSTEntry FToken;
  char FCurChar = '\0';
  int FLine = 1;
  std::string FSourceName;
  TIcXMLDocument* FTargetDocument = nullptr;
  bool FPIBody = false;
  bool FRootStarted = false;
  bool FTextMode = false;
  bool FTextMayEndInput = false;

  // Where the reading stands relative to the end of a replacement text, so that a step back
  // over that end resumes the replacement text: bytes read from the secondary buffer since it
  // was loaded, bytes read from the current buffer since the last switch, and whether the
  // reading switched from the secondary to the primary buffer.
  std::size_t FSecondaryRead = 0;
  bool FSwitchBehind = false;

  // How many of the last bytes read (up to kRecentSize) a step back un-counts the line feeds of;
  // the bytes themselves are still in the buffers. Bytes read under another analyzer, before a
  // RestoreState, are not among them.
  static constexpr std::size_t kRecentSize = 64;

  // Reading counts its bytes once, in FReadCount; the counts above are kept as differences from
  // it (modulo the word size), so a byte read costs one increment, not one per count.
  std::size_t ReadSinceSwitch() const { return FReadCount - FSwitchBase; }
  std::size_t RecentCount() const {
    const std::size_t recent = FReadCount - FRecentBase;
    return recent < kRecentSize ? recent : kRecentSize;
  }
  void ResetReadSinceSwitch() { FSwitchBase = FReadCount; }
  void ResetRecentCount() { FRecentBase = FReadCount; }
  std::size_t FReadCount = 0;
  std::size_t FSwitchBase = 0;
  std::size_t FRecentBase = 0;

  std::string FScratch;  // the text being scanned
};

}  // namespace tessaro::xml
