#include "xml/entities/value_rules.h"

#include <memory>
#include <optional>

#include "xml/entities/bound_parser.h"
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

// The name of the reference whose opener stands at value[at]; at moves to its ";".
std::string ReadReferenceName(const TIcXMLDocument* document, std::string_view value, std::size_t& at,
                              const TReferenceMessages& messages) {
  if (at + 1 == value.size()) Raise(document, messages.finalOpener, messages.finalOpenerHasLine);
  const std::size_t semicolon = value.find(';', at + 1);
  if (semicolon == std::string_view::npos) {
    Raise(document, messages.noSemicolon, messages.noSemicolonHasLine);
  }
  std::string name(value.substr(at + 1, semicolon - at - 1));
  if (IsBlankText(name)) RaiseAtParserLine(document, MessageText(M::EmptyReferenceName));
  at = semicolon;
  return name;
}

void WriteReference(std::string& out, char opener, const std::string& name) {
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
std::unique_ptr<TIcCustomReference> MakeAmpersandReference(TIcXMLDocument* document, const std::string& name,
                                                           TExpansionBudget& budget) {
  if (name.starts_with('#')) return std::make_unique<TIcCharReference>(name, document);
  return std::make_unique<TIcGEntityReference>(name, document, &budget);
}

// "&name;" or "&#n;" in the base and text rules: the resolved reference, or none when it is
// unparsed (raises). The caller writes the replacement text or the reference.
std::unique_ptr<TIcCustomReference> MakeResolvedReference(TIcXMLDocument* document, const std::string& name,
                                                          TExpansionBudget& budget, bool& resolved) {
  std::unique_ptr<TIcCustomReference> reference = MakeAmpersandReference(document, name, budget);
  if (reference->kind() == TReferenceKind::UnparsedEntity) {
    Raise(document, M::TextUnparsedReference, false);
  }
  resolved = reference->Resolve();
  return reference;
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
bool AppendFixedReference(TIcXMLDocument* document, const std::string& name, TXMLMessage unparsed,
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
  const TReferenceKind kind = ReferenceKindOf(name, document);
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

std::string ApplyBaseRule(TIcXMLDocument* document, std::string_view value, TExpansionBudget& budget) {
  std::string out;
  out.reserve(value.size());
  char previous = '\0';
  for (std::size_t at = 0; CopyRun(value, at, kWhiteOrReference, out, previous); ++at) {
    const char c = value[at];
    if (c == '\t' || c == '\r' || c == ' ') {
      out += ' ';
    } else if (c == '\n') {
      if (previous != '\r') out += ' ';
    } else if (c == '&') {
      const std::string name = ReadReferenceName(document, value, at, kTextMessages);
      if (budget.KeepsReferencesForMarkup() && IsResolvedByMarkup(name)) {
        WriteReference(out, '&', name);
      } else if (!AppendFixedReference(document, name, M::TextUnparsedReference, {}, out)) {
        bool resolved = false;
        auto reference = MakeResolvedReference(document, name, budget, resolved);
        if (resolved) {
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
    const std::string name = ReadReferenceName(document, value, at, kTextMessages);
    if (AppendFixedReference(document, name, M::TextUnparsedReference, {}, out)) continue;
    bool resolved = false;
    auto reference = MakeResolvedReference(document, name, budget, resolved);
    if (!resolved) {
      WriteReference(out, '&', name);
      continue;
    }
    const std::string& replacement = reference->nodeValue();
    auto* general = dynamic_cast<TIcGEntityReference*>(reference.get());
    if (general && replacement.find('<') != std::string::npos && replacement.find('>') != std::string::npos) {
      auto* parent = dynamic_cast<TIcXMLElement*>(text.parentNode());
      if (!parent) {
        WriteReference(out, '&', name);  // nowhere to put the markup: keep the reference
        continue;
      }
      {
        // The markup is read from the replacement text with its predefined and character
        // references still in place, so that what they stand for stays text.
        struct TKeepReferences {
          TExpansionBudget& budget;
          ~TKeepReferences() { budget.SetKeepsReferencesForMarkup(false); }
        } keep{budget};
        budget.SetKeepsReferencesForMarkup(true);
        general->Resolve();
      }
      general->ParseAsDocument(entityDocument);
      if (TIcXMLElement* root = entityDocument->documentElement()) parent->ImportChildren(*root);
      continue;
    }
    out += replacement;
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
  char previous = '\0';
  for (std::size_t at = 0; CopyRun(value, at, kWhiteReferenceOrLess, out, previous); ++at) {
    const char c = value[at];
    if (c == '\t' || c == '\r' || c == ' ') {
      if (cdata || !IsWhiteSpace(previous)) out += ' ';
    } else if (c == '\n') {
      if (previous != '\r') out += ' ';
    } else if (c == '<') {
      Raise(document, M::AttributeIllegalLessThan, false);
    } else if (c == '&') {
      const std::string name = ReadReferenceName(document, value, at, kAttrMessages);
      if (!AppendFixedReference(document, name, M::AttributeUnparsedReference, M::AttributeExternalReference,
                                out)) {
        std::unique_ptr<TIcCustomReference> reference = MakeAmpersandReference(document, name, budget);
        if (reference->kind() == TReferenceKind::UnparsedEntity) {
          Raise(document, M::AttributeUnparsedReference, false);
        }
        if (reference->kind() == TReferenceKind::ExternalParsedEntity) {
          Raise(document, M::AttributeExternalReference, false);
        }
        reference->Resolve();
        if (!reference->nodeValue().empty()) {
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
      const std::string name = ReadReferenceName(document, value, at, kEntityMessages);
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
      const std::string name = ReadReferenceName(document, value, at, kParameterMessages);
      std::unique_ptr<TIcCustomReference> reference =
          c == '&' ? MakeAmpersandReference(document, name, budget)
                   : std::make_unique<TIcPEntityReference>(name, document, &budget);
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
  const TAttrType type = DeclaredType();
  // A CDATA value without white space to fold, references or "<" stays as it is.
  if (type == TAttrType::CDATA && nodeValue().find_first_of("\t\n\r &<") == std::string::npos) return;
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
