/*
 * Implements the three reference kinds and the lookups the value rules share. A general-entity
 * reference answers the five predefined names from a fixed table and passes any other name to
 * ExpandDeclaredValue. A parameter-entity reference always passes its name there. A character
 * reference turns its digits into a single byte. The free functions expose the same table and byte
 * decoding, so the rules can write these texts without making a reference object.
 */
#include "xml/entities/reference.h"

#include <array>
#include <cstdint>
#include <utility>

#include "xml/entities/bound_parser.h"
#include "xml/dom/declaration_lookup.h"
#include "xml/dom/document.h"
#include "xml/entities/entity_decl.h"
#include "xml/input/file_stream.h"
#include "xml/parser_error.h"
#include "xml/entities/value_rules.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

namespace {

struct TPredefinedEntity {
  std::string_view name;
  std::string_view text;
};

// PredefinedEntityNames returns the names in this order, and names are compared exactly, so "AMP"
// is no predefined entity.
constexpr std::array<TPredefinedEntity, 5> kPredefined{{
    {"amp", "&"},
    {"apos", "'"},
    {"quot", "\""},
    {"lt", "<"},
    {"gt", ">"},
}};

// A decimal integer with an optional sign that an int32 holds.
std::optional<std::int32_t> DecimalValue(std::string_view digits) {
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // The bound is 2^31 rather than INT32_MAX so that "-2147483648" passes here. "2147483648" also
    // passes and is refused by the range check once the sign is applied. Checking inside the loop
    // keeps a long digit run from overflowing int64.
    if (value > std::int64_t{1} << 31) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

TIcGEntityReference::TIcGEntityReference(std::string name, TIcXMLDocument* ownerDocument,
                                         TExpansionBudget* budget)
    : TIcCustomReference(std::move(name), ownerDocument, budget) {}

std::optional<std::string_view> PredefinedEntityText(std::string_view name) {
  for (const TPredefinedEntity& entity : kPredefined) {
    if (name == entity.name) return entity.text;
  }
  return std::nullopt;
}

std::array<std::string_view, 5> PredefinedEntityNames() {
  std::array<std::string_view, 5> names;
  for (std::size_t at = 0; at < names.size(); ++at) names[at] = kPredefined[at].name;
  return names;
}

bool TIcGEntityReference::Resolve() {
  // Predefined names return before ExpandDeclaredValue is reached, so a declaration that reuses
  // one of these names does not change the text given here.
  if (const std::optional<std::string_view> text = PredefinedEntityText(nodeName())) {
    setNodeValue(std::string(*text));
    return true;
  }
  return ExpandDeclaredValue();
}

void TIcGEntityReference::NormalizeValue() {
  setNodeValue(ApplyBaseRule(ownerDocument(), nodeValue(), Budget()));
}

void TIcGEntityReference::ParseAsDocument(std::unique_ptr<TIcXMLDocument>& document) {
  // The old document is released before the new one is made. On a parse error, document therefore
  // holds the new, partly filled document, not the old one.
  document.reset();
  document = std::make_unique<TIcXMLDocument>();
  try {
    ParserOf(ownerDocument()).ParseEntityText(nodeValue(), *document);
  } catch (const EIcXMLParserError& error) {
    throw EIcXMLParserError(error.Message(), error.Line(), error.FileName());
  }
}

TIcPEntityReference::TIcPEntityReference(std::string name, TIcXMLDocument* ownerDocument,
                                         TExpansionBudget* budget)
    : TIcCustomReference(std::move(name), ownerDocument, budget) {}

bool TIcPEntityReference::Resolve() { return ExpandDeclaredValue(); }

void TIcPEntityReference::NormalizeValue() {
  setNodeValue(ApplyParameterRule(ownerDocument(), nodeValue(), Budget()));
}

void TIcPEntityReference::WriteToStream(TXMLStream& stream, int indent) {
  stream.WriteString(IndentText(indent));
  stream.WriteString(nodeName());
  // The stored name is written as it is, with no "%" or ";" added, and the line always ends in CR
  // LF.
  stream.WriteString("\r\n");
}

TIcCharReference::TIcCharReference(std::string name, TIcXMLDocument* ownerDocument)
    : TIcCustomReference(std::move(name), ownerDocument, nullptr) {}

std::optional<char> CharReferenceByte(std::string_view name) {
  std::string_view digits(name);
  if (digits.starts_with('#')) digits.remove_prefix(1);
  std::optional<std::int32_t> code;
  if (!digits.empty() && (digits.front() == 'x' || digits.front() == 'X')) {
    code = HexToInt(digits.substr(1));
  } else {
    code = DecimalValue(digits);
  }
  if (!code) return std::nullopt;
  // Only the low 8 bits are kept. "#321" (0x141) gives 0x41, 'A', and "#-1" becomes 0xFFFFFFFF as
  // uint32 and gives the byte 0xFF.
  return static_cast<char>(static_cast<std::uint32_t>(*code) & 0xFFu);
}

bool TIcCharReference::Resolve() {
  const std::optional<char> byte = CharReferenceByte(nodeName());
  if (!byte) {
    setNodeValue(std::string());
    return false;
  }
  setNodeValue(std::string(1, *byte));
  return true;
}

std::optional<std::string> ResolveParameterEntity(TIcXMLDocument* document, std::string_view name) {
  // No budget is passed, so this expansion is not charged to any caller's budget.
  TIcPEntityReference reference{std::string(name), document};
  if (!reference.Resolve()) return std::nullopt;
  return reference.nodeValue();
}

}  // namespace tessaro::xml
