#include "xml/entities/value_rules.h"

#include <memory>
#include <optional>

#include "xml/entities/bound_parser.h"
#include "xml/entities/entity_decl.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"
#include "xml/messages.h"
#include "xml/parser_error.h"
#include "xml/entities/reference.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

namespace {

using M = TXMLMessage;

// Where a rule's reference errors carry the parser's line.
struct TReferenceMessages {
  TXMLMessage finalOpener;
  bool finalOpenerHasLine;
  TXMLMessage noSemicolon;
  bool noSemicolonHasLine;
};

constexpr TReferenceMessages kTextMessages{M::TextIllegalReference, true, M::TextIllegalReference, true};
constexpr TReferenceMessages kAttrMessages{M::AttributeIllegalAmpersand, true, M::AttributeIllegalAmpersand,
                                           true};
constexpr TReferenceMessages kEntityMessages{M::EntityValueFinalOpener, true, M::EntityValueNoSemicolon,
                                             false};
constexpr TReferenceMessages kParameterMessages{M::EntityValueNoSemicolon, false, M::EntityValueNoSemicolon,
                                                false};

[[noreturn]] void Raise(const TIcXMLDocument* document, TXMLMessage message, bool withLine) {
  if (withLine) RaiseAtParserLine(document, MessageText(message));
  throw EIcXMLParserError(std::string(MessageText(message)));
}

// The name of the reference whose opener stands at value[at], a view into value; at moves to its
// ";".
std::string_view ReadReferenceName(const TIcXMLDocument* document, std::string_view value, std::size_t& at,
                                   const TReferenceMessages& messages) {
  if (at + 1 == value.size()) Raise(document, messages.finalOpener, messages.finalOpenerHasLine);
  const std::size_t semicolon = value.find(';', at + 1);
  if (semicolon == std::string_view::npos) {
    Raise(document, messages.noSemicolon, messages.noSemicolonHasLine);
  }
  const std::string_view name = value.substr(at + 1, semicolon - at - 1);
  if (IsBlankText(name)) RaiseAtParserLine(document, MessageText(M::EmptyReferenceName));
  at = semicolon;
  return name;
}

void WriteReference(std::string& out, char opener, std::string_view name) {
  out += opener;
  out += name;
  out += ';';
}

bool IsWhiteSpace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// The bytes at which a rule stops copying: a table, so that long plain runs are copied whole.
struct TStops {
  bool stop[256] = {};
  constexpr explicit TStops(std::string_view bytes) {
    for (const char c : bytes) stop[static_cast<unsigned char>(c)] = true;
  }
};

constexpr TStops kWhiteOrReference{"\t\n\r &"};
constexpr TStops kWhiteReferenceOrLess{"\t\n\r &<"};
constexpr TStops kWhiteOrEitherReference{"\t\n\r &%"};
// Where a space always writes a space, it is copied with the runs.
constexpr TStops kFoldedWhiteOrReference{"\t\n\r&"};
constexpr TStops kFoldedWhiteReferenceOrLess{"\t\n\r&<"};

// What the attribute rule may change under any declared type: the bytes a trim removes, "&", "<".
constexpr TStops TrimmedReferenceOrLess() {
  TStops stops{"&<"};
  for (int c = 0; c <= 0x20; ++c) stops.stop[c] = true;
  return stops;
}
constexpr TStops kTrimmedReferenceOrLess = TrimmedReferenceOrLess();

bool HasStop(std::string_view value, const TStops& stops) {
  for (const char c : value) {
    if (stops.stop[static_cast<unsigned char>(c)]) return true;
  }
  return false;
}

// Copies the run of bytes from at up to the next stop byte (or the end) to out; at moves to the
// stop byte and previous becomes the last byte copied. False at the end of the value.
bool CopyRun(std::string_view value, std::size_t& at, const TStops& stops, std::string& out, char& previous) {
  const char* const begin = value.data() + at;
  const char* const end = value.data() + value.size();
  const bool* const stop = stops.stop;
  const char* p = begin;
  while (p != end && !stop[static_cast<unsigned char>(*p)]) ++p;
  if (p != begin) {
    out.append(begin, static_cast<std::size_t>(p - begin));
    previous = p[-1];
  }
  at = static_cast<std::size_t>(p - value.data());
  return p != end;
}

// "&#n;" is a character reference; any other "&name;" refers to a general entity.
std::unique_ptr<TIcCustomReference> MakeAmpersandReference(TIcXMLDocument* document, std::string_view name,
                                                           TExpansionBudget& budget) {
  if (name.starts_with('#')) return std::make_unique<TIcCharReference>(std::string(name), document);
  return std::make_unique<TIcGEntityReference>(std::string(name), document, &budget);
}

void AppendBaseRule(TIcXMLDocument* document, std::string_view value, TExpansionBudget& budget,
                    std::string& out);

// Appends the replacement text of "&name;" where name denotes declaration, as
// TIcGEntityReference::Resolve makes it, without the reference object: the declared value by the
// base rule one level deeper, charged to the budget. Returns its size.
std::size_t AppendDeclaredValue(TIcXMLDocument* document, std::string_view name,
                                const TIcCustomEntityDecl& declaration, TExpansionBudget& budget,
                                std::string& out) {
  const std::size_t mark = out.size();
  ExpandOneLevel(budget, name, [&] {
    AppendBaseRule(document, declaration.nodeValue(), budget, out);
    return out.size() - mark;
  });
  return out.size() - mark;
}

// References that a reading of markup resolves by itself: the predefined entities and
// character references.
bool IsResolvedByMarkup(std::string_view name) {
  return name.starts_with('#') || name == "lt" || name == "gt" || name == "amp" || name == "apos" ||
         name == "quot";
}

// Character references and the predefined entities stand for fixed text: they are written here
// without a reference object, after the same checks. True when name was one of them. A
// predefined name declared as an unparsed entity raises unparsed, as an external one external
// (when given).
bool AppendFixedReference(TIcXMLDocument* document, std::string_view name, TXMLMessage unparsed,
                          std::optional<TXMLMessage> external, std::string& out) {
  if (name.starts_with('#')) {
    if (const std::optional<char> byte = CharReferenceByte(name)) {
      out += *byte;
    } else {
      WriteReference(out, '&', name);
    }
    return true;
  }
  const std::optional<std::string_view> text = PredefinedEntityText(name);
  if (!text) return false;
  const TReferenceKind kind = KindOfPredefinedReference(name, document);
  if (kind == TReferenceKind::UnparsedEntity) Raise(document, unparsed, false);
  if (external && kind == TReferenceKind::ExternalParsedEntity) {
    Raise(document, *external, false);
  }
  out += *text;
  return true;
}

}  // namespace

TIcBoundParser& ParserOf(const TIcXMLDocument* document) {
  if (!document) {
    throw EIcXMLParserError(std::string(MessageText(M::ParserNotAssigned)));
  }
  return document->Parser();
}

void RaiseAtParserLine(const TIcXMLDocument* document, std::string_view message) {
  const TIcBoundParser& parser = ParserOf(document);
  throw EIcXMLParserError(std::string(message), parser.ReaderLine(), parser.ReaderSourceName());
}

namespace {

// The base rule, appending to out. A reference to a general entity writes what a
// TIcGEntityReference resolves it to: the replacement text of its declaration, the reference as
// written without one.
void AppendBaseRule(TIcXMLDocument* document, std::string_view value, TExpansionBudget& budget,
                    std::string& out) {
  char previous = '\0';
  for (std::size_t at = 0; CopyRun(value, at, kFoldedWhiteOrReference, out, previous); ++at) {
    const char c = value[at];
    if (c == '\t' || c == '\r') {
      out += ' ';
    } else if (c == '\n') {
      if (previous != '\r') out += ' ';
    } else if (c == '&') {
      const std::string_view name = ReadReferenceName(document, value, at, kTextMessages);
      if (budget.KeepsReferencesForMarkup() && IsResolvedByMarkup(name)) {
        WriteReference(out, '&', name);
      } else if (!AppendFixedReference(document, name, M::TextUnparsedReference, {}, out)) {
        const TIcCustomEntityDecl* declaration = DeclarationOfReference(name, document);
        if (KindOfDeclared(name, declaration) == TReferenceKind::UnparsedEntity) {
          Raise(document, M::TextUnparsedReference, false);
        }
        if (declaration) {
          AppendDeclaredValue(document, name, *declaration, budget, out);
        } else {
          WriteReference(out, '&', name);
        }
      }
    }
    previous = value[at];
  }
}

}  // namespace

std::string ApplyBaseRule(TIcXMLDocument* document, std::string_view value, TExpansionBudget& budget) {
  std::string out;
  out.reserve(value.size());
  AppendBaseRule(document, value, budget, out);
  return out;
}

std::string ApplyTextRule(TIcXMLText& text, std::string_view value, TExpansionBudget& budget) {
  TIcXMLDocument* document = text.ownerDocument();
  std::string out;
  out.reserve(value.size());
  // The document of the last entity that held markup; it lives until the next one or the end.
  std::unique_ptr<TIcXMLDocument> entityDocument;
  for (std::size_t at = 0; at < value.size(); ++at) {
    const std::size_t ampersand = value.find('&', at);
    if (ampersand == std::string_view::npos) {
      out.append(value.substr(at));
      break;
    }
    out.append(value.substr(at, ampersand - at));
    at = ampersand;
    const std::string_view name = ReadReferenceName(document, value, at, kTextMessages);
    if (AppendFixedReference(document, name, M::TextUnparsedReference, {}, out)) continue;
    const TIcCustomEntityDecl* declaration = DeclarationOfReference(name, document);
    if (KindOfDeclared(name, declaration) == TReferenceKind::UnparsedEntity) {
      Raise(document, M::TextUnparsedReference, false);
    }
    if (!declaration) {
      WriteReference(out, '&', name);  // nothing to resolve it to
      continue;
    }
    const std::size_t mark = out.size();
    AppendDeclaredValue(document, name, *declaration, budget, out);
    const std::string_view replacement = std::string_view(out).substr(mark);
    if (replacement.find('<') == std::string_view::npos || replacement.find('>') == std::string_view::npos) {
      continue;
    }
    out.resize(mark);
    auto* parent = dynamic_cast<TIcXMLElement*>(text.parentNode());
    if (!parent) {
      WriteReference(out, '&', name);  // nowhere to put the markup: keep the reference
      continue;
    }
    // The markup is read from the replacement text made again with its predefined and character
    // references still in place, so that what they stand for stays text. That second expansion
    // is charged too.
    TIcGEntityReference general(std::string(name), document, &budget);
    {
      struct TKeepReferences {
        TExpansionBudget& budget;
        ~TKeepReferences() { budget.SetKeepsReferencesForMarkup(false); }
      } keep{budget};
      budget.SetKeepsReferencesForMarkup(true);
      general.Resolve();
    }
    general.ParseAsDocument(entityDocument);
    if (TIcXMLElement* root = entityDocument->documentElement()) parent->ImportChildren(*root);
  }
  return out;
}

std::string ApplyAttributeRule(TIcXMLDocument* document, std::string_view value, TAttrType type,
                               TExpansionBudget& budget) {
  const bool cdata = type == TAttrType::CDATA;
  std::string trimmed;
  if (!cdata) {
    trimmed = Trim(value);
    value = trimmed;
  }
  std::string out;
  out.reserve(value.size());
  const TStops& stops = cdata ? kFoldedWhiteReferenceOrLess : kWhiteReferenceOrLess;
  char previous = '\0';
  for (std::size_t at = 0; CopyRun(value, at, stops, out, previous); ++at) {
    const char c = value[at];
    if (c == '\t' || c == '\r' || c == ' ') {
      if (cdata || !IsWhiteSpace(previous)) out += ' ';
    } else if (c == '\n') {
      if (previous != '\r') out += ' ';
    } else if (c == '<') {
      Raise(document, M::AttributeIllegalLessThan, false);
    } else if (c == '&') {
      const std::string_view name = ReadReferenceName(document, value, at, kAttrMessages);
      if (!AppendFixedReference(document, name, M::AttributeUnparsedReference, M::AttributeExternalReference,
                                out)) {
        const TIcCustomEntityDecl* declaration = DeclarationOfReference(name, document);
        const TReferenceKind kind = KindOfDeclared(name, declaration);
        if (kind == TReferenceKind::UnparsedEntity) Raise(document, M::AttributeUnparsedReference, false);
        if (kind == TReferenceKind::ExternalParsedEntity) {
          Raise(document, M::AttributeExternalReference, false);
        }
        // An entity that resolves to nothing writes the reference.
        if (!declaration || AppendDeclaredValue(document, name, *declaration, budget, out) == 0) {
          WriteReference(out, '&', name);
        }
      }
    }
    previous = value[at];
  }
  return out;
}

std::string ApplyEntityRule(TIcXMLDocument* document, std::string_view value, TExpansionBudget& budget) {
  std::string out;
  out.reserve(value.size());
  char previous = '\0';
  for (std::size_t at = 0; CopyRun(value, at, kWhiteOrReference, out, previous); ++at) {
    const char c = value[at];
    if (c == '\t' || c == '\r' || c == ' ') {
      if (previous != ' ') out += ' ';
    } else if (c == '\n') {
      if (previous != '\r') out += ' ';
    } else if (c == '&') {
      const std::string_view name = ReadReferenceName(document, value, at, kEntityMessages);
      std::unique_ptr<TIcCustomReference> reference = MakeAmpersandReference(document, name, budget);
      switch (reference->kind()) {
        case TReferenceKind::UnparsedEntity:
          Raise(document, M::EntityValueUnparsedReference, false);
        case TReferenceKind::InternalGeneralEntity:
        case TReferenceKind::ExternalParsedEntity:
        case TReferenceKind::Undeclared:
          // General entities are expanded where the entity is used, not where it is declared.
          WriteReference(out, '&', name);
          break;
        default:
          if (reference->Resolve()) {
            out += reference->nodeValue();
          } else {
            WriteReference(out, '&', name);
          }
      }
    }
    previous = value[at];
  }
  return out;
}

std::string ApplyParameterRule(TIcXMLDocument* document, std::string_view value, TExpansionBudget& budget) {
  std::string out;
  out.reserve(value.size());
  char previous = '\0';
  for (std::size_t at = 0; CopyRun(value, at, kWhiteOrEitherReference, out, previous); ++at) {
    const char c = value[at];
    if (c == '\t' || c == '\r' || c == ' ') {
      out += ' ';
    } else if (c == '\n') {
      if (previous != '\r') out += ' ';
    } else if (c == '&' || c == '%') {
      const std::string_view name = ReadReferenceName(document, value, at, kParameterMessages);
      std::unique_ptr<TIcCustomReference> reference =
          c == '&' ? MakeAmpersandReference(document, name, budget)
                   : std::make_unique<TIcPEntityReference>(std::string(name), document, &budget);
      switch (reference->kind()) {
        case TReferenceKind::UnparsedEntity:
          Raise(document, M::EntityValueUnparsedReference, false);
        case TReferenceKind::InternalGeneralEntity:
        case TReferenceKind::ExternalParsedEntity:
          WriteReference(out, '&', name);
          break;
        default:
          if (reference->Resolve()) {
            out += reference->nodeValue();
          } else {
            WriteReference(out, c, name);
          }
      }
    }
    previous = value[at];
  }
  return out;
}

// The rule each node class of the model applies: the nodes declare NormalizeValue, the rules
// live here, so the model does not include them.

void TIcXMLNode::NormalizeValue() {
  TExpansionBudget budget(FOwnerDocument);
  FValue = ApplyBaseRule(FOwnerDocument, FValue, budget);
}

void TIcXMLAttr::NormalizeValue() {
  // A value with nothing to trim, fold or expand stays as it is whatever its type; most do, and
  // then the type need not be looked up.
  if (!HasStop(nodeValue(), kTrimmedReferenceOrLess)) return;
  const TAttrType type = DeclaredType();
  // A CDATA value without white space to fold, references or "<" stays as it is.
  if (type == TAttrType::CDATA && !HasStop(nodeValue(), kFoldedWhiteReferenceOrLess)) return;
  TExpansionBudget budget(ownerDocument());
  setNodeValue(ApplyAttributeRule(ownerDocument(), nodeValue(), type, budget));
}

void TIcXMLText::NormalizeValue() {
  // The rule only rewrites references; most text has none and stays as it is.
  if (nodeValue().find('&') == std::string::npos) return;
  TExpansionBudget budget(ownerDocument());
  setNodeValue(ApplyTextRule(*this, nodeValue(), budget));
}

}  // namespace tessaro::xml
