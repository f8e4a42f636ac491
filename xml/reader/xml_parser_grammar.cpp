// The grammar of the document parser: prolog, elements and content, and the external-entity
// form. Elements are read in a loop over an explicit list of open elements, so the depth of the
// input never reaches the machine's stack; the nesting bound keeps the tree walkable.

#include <string>

#include "xml/dtd/dtd_parser.h"
#include "xml/messages.h"
#include "xml/limits.h"
#include "xml/parser_error.h"
#include "xml/reader/xml_parser.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

namespace {

// The open-element list is seen by ParseEntityText while the content is read.
class TOpenScope {
 public:
  TOpenScope(const std::vector<std::string_view>*& slot, const std::vector<std::string_view>& open)
      : FSlot(slot) {
    FSlot = &open;
  }
  ~TOpenScope() { FSlot = nullptr; }
  TOpenScope(const TOpenScope&) = delete;
  TOpenScope& operator=(const TOpenScope&) = delete;

 private:
  const std::vector<std::string_view>*& FSlot;
};

}  // namespace

void TIcXMLParser::ParseDocument() {
  NextToken();
  if (Token().Code == kTokXMLDeclStart) ParseXMLDecl();
  ParseMisc();
  if (Token().Code == kTokDoctype) {
    ParseDoctypeDecl();
    ParseMisc();
  }
  SetRootStarted(true);
  TOpenElements open;
  const TOpenScope scope(FOpen, open);
  ParseStartTag(open);
  while (!open.empty()) {
    if (!ParseContentItem(open)) ParseEndTag(open);
  }
  // Comments and processing instructions after the root, white space between them skipped (a
  // written document puts each on a line of its own); anything else ends the reading.
  ParseMisc(/*afterRoot=*/true);
}

void TIcXMLParser::ParseExternalEntity() {
  // Content from the first byte: the root has "begun" and a markup end has "just passed", so
  // leading text is character data, and a text declaration is still recognised.
  SetRootStarted(true);
  SetTextMode(true);
  SetTextMayEndInput(true);
  SetCurrentToken(MarkupToken(">"));
  NextToken();
  ParseTextDecl();
  Produce(kProduceElementStart, kEntityRootName);
  TOpenElements open;
  const TOpenScope scope(FOpen, open);
  for (;;) {
    if (ParseContentItem(open)) continue;
    if (open.empty()) break;
    ParseEndTag(open);
  }
  // An end tag with no start in the entity, or any other stray token, is an error, not the end.
  if (Token().Code != kTokEndOfInput) Error(FormatMessage(TXMLMessage::IllegalOccurence, Token().Text));
  Stack()->Pop();
}

// --- prolog ---

void TIcXMLParser::ParseXMLDecl() {
  Match(kTokXMLDeclStart);
  std::string version;
  if (!ParsePseudoAttribute("version", &version)) Error(MessageText(TXMLMessage::VersionRequired));
  const std::string trimmed = Trim(version);
  if (trimmed.empty()) Error(MessageText(TXMLMessage::VersionNumberRequired));
  if (trimmed != "1.0") Error(FormatMessage(TXMLMessage::VersionNotSupported, trimmed));
  if (FStandardXML) {
    ParsePseudoAttribute("encoding");
    std::string standalone;
    if (ParsePseudoAttribute("standalone", &standalone) && !SameText(standalone, "yes") &&
        !SameText(standalone, "no"))
      Error(MessageText(TXMLMessage::StandaloneIncorrect));
  } else {
    // Any further pairs, any names, in any order.
    while (Token().Code == kTokName) ParsePseudoAttribute(Token().Text);
  }
  Match(kTokPIEnd);
}

void TIcXMLParser::ParseMisc(bool afterRoot) {
  for (;;) {
    if (Token().Code == kTokCommentStart) {
      ParseComment();
    } else if (Token().Code == kTokPIStart) {
      ParsePI();
    } else if (afterRoot && Token().Code == kTokText && IsBlankText(Token().Text)) {
      NextToken();
    } else {
      return;
    }
  }
}

void TIcXMLParser::ParseDoctypeDecl() {
  Match(kTokDoctype);
  const std::string_view name = Token().Text;
  Match(kTokName);
  Produce(kProduceDocumentType, name);
  // A system identifier loads the external subset at once, so its declarations come first and,
  // the first declaration of a name binding, win over the internal subset's.
  if (Token().Code == kTokName) ParseExternalID();
  if (Token().Code == '[') ParseInternalSubset();
  Produce(kProduceDocumentType, {});
  Match(kTokTagClose);
}

void TIcXMLParser::ParseInternalSubset() {
  MatchText("[");
  TAnalyzerState state;
  SaveState(state);
  {
    TDTDParser dtdParser;
    // Errors found in values while the DTD parser reads report its line.
    FReader = &dtdParser;
    try {
      dtdParser.ParseInternalSubset(state, Document());
    } catch (...) {
      FReader = this;
      RestoreState(state);
      throw;
    }
    FReader = this;
  }
  // Reading goes on where the subset ended.
  RestoreState(state);
  MatchText("]");
}

// --- elements and content ---

void TIcXMLParser::ParseStartTag(TOpenElements& open) {
  Match(kTokStartTagOpen);
  const std::string_view name = Token().Text;
  Match(kTokName);
  if (FOuterDepth + static_cast<int>(open.size()) >= kMaxElementNestingDepth)
    Error(FormatMessage(TXMLMessage::ElementNestingTooDeep, name));
  Produce(kProduceElementStart, name);
  while (Token().Code == kTokName) {
    // Most attributes are written name="value": the "=" and the literal are then read at once.
    const std::string_view attribute = Token().Text;
    if (!ScanEqualsAndLiteral()) {
      ParsePseudoAttribute(attribute);
      continue;
    }
    const std::string_view literal = Token().Text;
    Match(kTokLiteral);
    ProducePair(kProduceAttribute, attribute, literal);
  }
  if (Token().Code == kTokEmptyTagClose) {
    Match(kTokEmptyTagClose);
    Produce(kProduceElementEnd, name);
    return;
  }
  // Anything but ">" is an illegal occurence; the end of the input says so as such.
  Match(kTokTagClose);
  open.push_back(name);
}

void TIcXMLParser::ParseEndTag(TOpenElements& open) {
  Match(kTokEndTagOpen);
  // Without StandardXML "</>" closes whatever element is open.
  if (Token().Code == kTokName || FStandardXML) {
    const std::string_view endName = Token().Text;
    Match(kTokName);
    if (endName != open.back()) {
      Error(FormatMessage(FormatMessage(TXMLMessage::TagNamesDiffer, open.back()), endName));
    }
  }
  Produce(kProduceElementEnd, PreviousToken().Text);
  Match(kTokTagClose);
  open.pop_back();
}

bool TIcXMLParser::ParseContentItem(TOpenElements& open) {
  switch (Token().Code) {
    case kTokCommentStart:
      ParseComment();
      return true;
    case kTokPIStart:
      ParsePI();
      return true;
    case kTokCDataStart: {
      Match(kTokCDataStart);
      const std::string_view text = Token().Text;
      Match(kTokText);
      Produce(kProduceCDataSection, text);
      Match(kTokCDataEnd);
      return true;
    }
    case kTokStartTagOpen:
      ParseStartTag(open);
      return true;
    case kTokText: {
      const std::string_view text = Token().Text;
      Match(kTokText);
      Produce(kProduceCharData, text);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace tessaro::xml
