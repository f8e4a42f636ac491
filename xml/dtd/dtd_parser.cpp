// The DTD parser: the declaration loop and one recursive-descent routine per declaration; the
// declarations are built through the Produce callbacks, the node stack's top being the
// declaration being filled (or an empty cell for one that is read and dropped).

#include "xml/dtd/dtd_parser.h"

#include <memory>
#include <stdexcept>

#include "xml/dom/character_data.h"
#include "xml/dtd/content_model_parser.h"
#include "xml/dom/declaration_lookup.h"
#include "xml/dom/document.h"
#include "xml/dtd/document_type.h"
#include "xml/entities/entity_decl.h"
#include "xml/messages.h"
#include "xml/parser_error.h"
#include "xml/dom/pi.h"
#include "xml/entities/reference.h"
#include "xml/lexer/state_write_back.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

namespace {

// The attribute type a keyword (any letter case) or "(" names; none for anything else.
std::optional<TAttrType> AttributeTypeOf(std::string_view text) {
  struct TTypeName {
    std::string_view name;
    TAttrType type;
  };
  // The "(" entry exists because ParseAttType produces the token text, which for an enumerated
  // type is the bracket itself. The scan uses SameText, so "cdata" gives CDATA.
  static constexpr TTypeName kTypes[] = {
      {"CDATA", TAttrType::CDATA},       {"ID", TAttrType::ID},
      {"IDREF", TAttrType::IDREF},       {"IDREFS", TAttrType::IDREFS},
      {"ENTITY", TAttrType::ENTITY},     {"ENTITIES", TAttrType::ENTITIES},
      {"NMTOKEN", TAttrType::NMTOKEN},   {"NMTOKENS", TAttrType::NMTOKENS},
      {"NOTATION", TAttrType::NOTATION}, {"(", TAttrType::Enumeration},
  };
  for (const TTypeName& entry : kTypes) {
    if (SameText(text, entry.name)) return entry.type;
  }
  return std::nullopt;
}

// Anything else gives Default, including the empty name ParseDefaultDecl passes for a plain
// literal default.
TDefaultKind DefaultKindOf(std::string_view keyword) {
  if (SameText(keyword, "#REQUIRED")) return TDefaultKind::Required;
  if (SameText(keyword, "#IMPLIED")) return TDefaultKind::Implied;
  if (SameText(keyword, "#FIXED")) return TDefaultKind::Fixed;
  return TDefaultKind::Default;
}

}  // namespace

TDTDParser::TDTDParser() = default;
TDTDParser::~TDTDParser() = default;

// --- entry points ---

void TDTDParser::BindDocument(TIcXMLDocument& document) {
  // The document type is bound before parsing because Produce adds every declaration to it through
  // DocumentType().
  FDocumentType = document.doctype();
  if (!FDocumentType) throw std::logic_error("TDTDParser: the document has no document type");
  SetTargetDocument(&document);
}

TIcDocumentType& TDTDParser::DocumentType() const { return *FDocumentType; }

void TDTDParser::ParseInternalSubset(TAnalyzerState& state, TIcXMLDocument& document) {
  BindDocument(document);
  // The write-back object is made after RestoreState, so state receives this parser's position on
  // return and on a raise alike.
  RestoreState(state);
  TStateWriteBack writeBack(*this, state);
  ParseTextDecl();
  ParseDeclarations();
}

void TDTDParser::ParseExternalSubset(TXMLStream& stream, TIcXMLDocument& document, std::string sourceName) {
  BindDocument(document);
  // The tear-down guard is made before Initialise, so TearDown runs even when initialising,
  // loading or parsing raises.
  struct TTearDown {
    TLexAnalyzer& analyzer;
    ~TTearDown() { analyzer.TearDown(); }
  } tearDown{*this};
  Initialise();
  SetSourceName(std::move(sourceName));
  LoadStream(stream);
  // With no caller state to take over, the first token is scanned here before the text declaration
  // is looked for.
  NextToken();
  ParseTextDecl();
  ParseDeclarations();
}

void TDTDParser::NextToken() { ScanDTDToken(); }

std::optional<std::string> TDTDParser::ResolveParameterEntity(std::string_view name) {
  return tessaro::xml::ResolveParameterEntity(TargetDocument(), name);
}

bool TDTDParser::IsExternalParameterEntity(std::string_view name) {
  const TIcDeclarationLookup* declarations = DeclarationsOf(TargetDocument());
  const TIcCustomEntityDecl* entity = declarations ? declarations->getEntityDecl(name) : nullptr;
  // The result is false when there is no lookup, no such entity, or only a general entity of that
  // name.
  return dynamic_cast<const TIcPEntityDecl*>(entity) != nullptr && !entity->IsInternal();
}

// --- declarations ---

void TDTDParser::ParseDeclarations() {
  // Each routine consumes a whole declaration, so the loop ends only at a token that starts none.
  for (;;) {
    switch (Token().Code) {
      case kTokCommentStart:
        ParseComment();
        break;
      case kTokPIStart:
        ParsePI();
        break;
      case kTokElementDecl:
        ParseElementDecl();
        break;
      case kTokAttlistDecl:
        ParseAttListDecl();
        break;
      case kTokEntityDecl:
        ParseEntityDecl();
        break;
      case kTokNotationDecl:
        ParseNotationDecl();
        break;
      case '%':
        ExpandParameterEntity();
        break;  // its text stands between the declarations
      default:
        return;  // "]", the end, a conditional section: the caller decides
    }
  }
}

void TDTDParser::ParseElementDecl() {
  Match(kTokElementDecl);
  if (Token().Code == '%') ExpandParameterEntity();
  const std::string_view name = Token().Text;
  Match(kTokName);
  // The declaration is pushed here so the content-model parser finds it on top of the shared
  // stack.
  Produce(kProduceElementDecl, name);
  {
    TContentModelParser contentModel;
    TAnalyzerState state;
    // The content-model parser works on a copy of this position. It is restored both on success
    // and in the handler, so this parser reports and continues from where the model reading
    // stopped.
    SaveState(state);
    try {
      contentModel.ParseContentSpec(state, *TargetDocument());
    } catch (...) {
      RestoreState(state);
      throw;
    }
    RestoreState(state);
  }
  // An empty name pops the element declaration pushed above.
  Produce(kProduceElementDecl, {});
  ExpandAndMatch(kTokTagClose);
}

void TDTDParser::ParseAttListDecl() {
  Match(kTokAttlistDecl);
  if (Token().Code == '%') ExpandParameterEntity();
  const std::string_view name = Token().Text;
  Match(kTokName);
  // The start production pushes the existing list for this element, or a new one, so a second
  // ATTLIST for the same element adds to the first. Definitions are then read while a name is
  // current.
  Produce(kProduceAttListStart, name);
  while (Accepts(Token().Code, kTokName)) ParseAttDef();
  ExpandAndMatch(kTokTagClose);
  // The list is popped only after ">" is matched.
  Produce(kProduceAttListEnd, {});
}

void TDTDParser::ParseAttDef() {
  const std::string_view name = Token().Text;
  Match(kTokName);
  // This pushes either the definition or a null cell. ParseDefaultDecl's pair production pops it,
  // so each definition's push is paired.
  Produce(kProduceAttDef, name);
  ParseAttType();
  ParseDefaultDecl();
}

void TDTDParser::ParseAttType() {
  if (Token().Code == '%') ExpandParameterEntity();
  // The type is produced from the token before it is matched: a keyword, or "(" for an
  // enumeration.
  Produce(kProduceAttributeType, Token().Text);
  const bool notation = SameText(Token().Text, "NOTATION");
  if (Token().Code != '(') {
    Match(kTokName);
    // After NOTATION a bracketed list must follow; every other keyword type ends here.
    if (!notation) return;
    ExpandAndMatch('(');
  } else {
    Match('(');
  }
  // Notation names are Names; enumerated tokens may be name tokens.
  for (;;) {
    if (Token().Code == '%') ExpandParameterEntity();
    const std::string_view value = Token().Text;
    if (notation) {
      Match(kTokName);
    } else {
      // NOTATION values must be names, while enumeration values may also be name tokens. For
      // (a|b|c) three values are produced.
      MatchEither(kTokName, kTokNmtoken);
    }
    Produce(kProduceEnumerationValue, value);
    if (!Accepts(Token().Code, '|')) break;
    Match('|');
  }
  ExpandAndMatch(')');
}

void TDTDParser::ParseDefaultDecl() {
  if (Token().Code == '%') ExpandParameterEntity();
  const int code = Token().Code;
  if (code == kTokREQUIRED || code == kTokIMPLIED) {
    const std::string_view keyword = Token().Text;
    Match(code);
    // The keyword travels as the name with an empty value; DefaultKindOf maps it to Required or
    // Implied.
    ProducePair(kProduceAttDef, keyword, {});
    return;
  }
  if (code == kTokFIXED) {
    Match(kTokFIXED);
    if (Token().Code == '%') ExpandParameterEntity();
    const std::string_view literal = Token().Text;
    Match(kTokLiteral);
    // The name "#FIXED" selects Fixed in DefaultKindOf. A plain literal passes an empty name
    // instead and gets Default.
    ProducePair(kProduceAttDef, "#FIXED", literal);
    return;
  }
  if (code == kTokLiteral) {
    const std::string_view literal = Token().Text;
    Match(kTokLiteral);
    ProducePair(kProduceAttDef, {}, literal);
    return;
  }
  // Raises when no default follows the type.
  Error(MessageText(TXMLMessage::AttributeDefaultsRequired));
}

void TDTDParser::ParseEntityDecl() {
  Match(kTokEntityDecl);
  // A "%" right after the keyword marks a parameter entity; it is no reference.
  const bool parameter = Token().Code == '%';
  if (parameter) Match('%');
  const std::string_view name = Token().Text;
  Match(kTokName);
  // The "%" value makes the pair production create a TIcPEntityDecl instead of a TIcGEntityDecl.
  ProducePair(kProduceEntityDecl, name, parameter ? "%" : "");
  if (Accepts(Token().Code, kTokLiteral)) {
    const std::string_view literal = Token().Text;
    Match(kTokLiteral);
    Produce(kProduceEntityValue, literal);
  } else {
    // Without a literal, an external identifier must follow, starting with a name token. Anything
    // else raises with the token's text.
    if (Token().Code != kTokName) {
      Error(FormatMessage(TXMLMessage::IllegalOccurenceDot, Token().Text));
    }
    ParseExternalID();
    // An NDATA part is only looked for after an external identifier, never after a literal value.
    if (AcceptsText(Token().Text, "NDATA")) {
      MatchText("NDATA");
      if (Token().Code == '%') ExpandParameterEntity();
      const std::string_view notation = Token().Text;
      Match(kTokName);
      Produce(kProduceNotationName, notation);
    }
  }
  ExpandAndMatch(kTokTagClose);
  // The end production loads an external entity and pops the declaration cell.
  Produce(kProduceEntityDeclEnd, {});
}

void TDTDParser::ParseNotationDecl() {
  Match(kTokNotationDecl);
  if (Token().Code == '%') ExpandParameterEntity();
  const std::string_view name = Token().Text;
  Match(kTokName);
  // The notation is pushed so its identifiers land on it, and it is popped by the empty-name
  // production after ">".
  Produce(kProduceNotationDecl, name);
  if (Token().Code == '%') ExpandParameterEntity();
  ParseExternalID();
  ExpandAndMatch(kTokTagClose);
  Produce(kProduceNotationDecl, {});
}

// --- building ---

void TDTDParser::Produce(int kind, std::string_view text) {
  TIcXMLDocument* document = TargetDocument();
  // The top is read once before the switch; the cases that push do not use it.
  TIcXMLNode* top = Stack()->Top();
  switch (kind) {
    case kProduceComment:
      DocumentType().appendComment(std::make_unique<TIcXMLComment>(std::string(text), document));
      return;
    case kProduceElementDecl:
      if (text.empty()) {
        Stack()->Pop();
      } else {
        Stack()->Push(
            DocumentType().AddElementDecl(std::make_unique<TIcElementDecl>(std::string(text), document)));
      }
      return;
    case kProduceAttListStart: {
      // An existing list for the element is reused. Otherwise a new one is added, and
      // AddAttListDecl appends it because none exists, so the raw pointer stays valid.
      TIcAttListDecl* list = DocumentType().getAttListDecl(text);
      if (!list) {
        auto created = std::make_unique<TIcAttListDecl>(std::string(text), document);
        list = created.get();
        DocumentType().AddAttListDecl(created);
      }
      Stack()->Push(list);
      return;
    }
    case kProduceAttDef: {
      auto* list = dynamic_cast<TIcAttListDecl*>(top);
      // A null cell makes the type, values and default of this definition apply to nothing, since
      // every later cast on it fails.
      if (!list || list->getAttDef(text)) {
        Stack()->Push(nullptr);  // the first definition binds: read this one and drop it
        return;
      }
      auto definition = std::make_unique<TIcAttDef>(std::string(text), document);
      TIcAttDef* added = definition.get();
      list->AddAttDef(definition);
      Stack()->Push(added);
      return;
    }
    case kProduceAttributeType: {
      const std::optional<TAttrType> type = AttributeTypeOf(text);
      // An unknown type raises before any definition is changed.
      if (!type) Error(FormatMessage(TXMLMessage::UnknownAttributeType, text));
      if (auto* definition = dynamic_cast<TIcAttDef*>(top)) {
        definition->SetAttributeType(*type);
        if (*type == TAttrType::NOTATION || *type == TAttrType::Enumeration) {
          // Only NOTATION and enumerated types get a value list, which the enumeration-value case
          // below requires before it adds.
          definition->SetValues(std::make_unique<TIcEnumeration>(document));
        }
      }
      return;
    }
    case kProduceEnumerationValue:
      if (auto* definition = dynamic_cast<TIcAttDef*>(top); definition && definition->values()) {
        definition->values()->AddValue(std::string(text));
      }
      return;
    case kProduceAttListEnd:
      Stack()->Pop();
      return;
    case kProduceEntityValue:
      if (auto* entity = dynamic_cast<TIcCustomEntityDecl*>(top)) {
        try {
          entity->SetValue(std::string(text));
        } catch (const EIcXMLParserError& error) {
          // The value rules take the line from the document's parser, which stands still while
          // this parser reads; an error that has a line gets this parser's line and source.
          if (error.Line() == 0) throw;
          // Errors without a line are raised again unchanged. Others are raised again through this
          // parser, which takes its own line and source.
          Error(error.Message());
        }
        entity->SetInternal(true);
      }
      return;
    case kProducePublicLiteral:
      if (auto* node = dynamic_cast<TIcExternalNode*>(top)) {
        node->SetPublicId(std::string(text));
        // A public or system literal applies to any external node on top, notations included, and
        // marks an entity as external.
        if (auto* entity = dynamic_cast<TIcCustomEntityDecl*>(top)) entity->SetInternal(false);
      }
      return;
    case kProduceSystemLiteral:
      if (auto* node = dynamic_cast<TIcExternalNode*>(top)) {
        node->SetSystemId(std::string(text));
        if (auto* entity = dynamic_cast<TIcCustomEntityDecl*>(top)) entity->SetInternal(false);
        // The document now depends on an outside resource. A declared standalone="yes" is
        // kept, so that validation can still report it as wrong.
        if (document && !document->standalone()) document->setStandalone(false);
      }
      return;
    case kProduceNotationName:
      if (auto* entity = dynamic_cast<TIcGEntityDecl*>(top)) {
        entity->SetUnparsed(true);
        entity->SetNotationName(std::string(text));
      }
      return;
    case kProduceEntityDeclEnd:
      // Only an external entity that was kept is loaded, and only after its identifiers are set. A
      // dropped duplicate's null cell is simply popped.
      if (auto* entity = dynamic_cast<TIcCustomEntityDecl*>(top); entity && !entity->IsInternal()) {
        entity->LoadExternal();
      }
      Stack()->Pop();
      return;
    case kProduceNotationDecl:
      if (text.empty()) {
        Stack()->Pop();
      } else {
        Stack()->Push(DocumentType().AddNotation(std::make_unique<TIcNotation>(std::string(text), document)));
      }
      return;
    default:
      return;
  }
}

void TDTDParser::ProducePair(int kind, std::string_view name, std::string_view value) {
  TIcXMLDocument* document = TargetDocument();
  switch (kind) {
    case kProduceProcessingInstruction:
      DocumentType().appendProcessingInstruction(
          std::make_unique<TIcXMLPi>(std::string(name), document, std::string(value)));
      return;
    case kProduceAttDef:
      if (auto* definition = dynamic_cast<TIcAttDef*>(Stack()->Top())) {
        // This pop pairs with the push made when the definition's name was produced, whether that
        // was a definition or a null cell.
        definition->SetDefaultKind(DefaultKindOf(name));
        definition->SetDefaultValue(std::string(value));
      }
      Stack()->Pop();
      return;
    case kProduceEntityDecl: {
      std::unique_ptr<TIcCustomEntityDecl> entity;
      if (value == "%") {
        entity = std::make_unique<TIcPEntityDecl>(std::string(name), document);
      } else {
        entity = std::make_unique<TIcGEntityDecl>(std::string(name), document);
      }
      // When AddEntityDecl refuses the name, entity still owns the new declaration, which is
      // destroyed at the end of this case.
      TIcCustomEntityDecl* added = entity.get();
      // The first declaration of a name binds; a later one is read and dropped.
      Stack()->Push(DocumentType().AddEntityDecl(entity) ? added : nullptr);
      return;
    }
    default:
      return;  // the pseudo-attributes of a text declaration are not kept
  }
}

}  // namespace tessaro::xml
