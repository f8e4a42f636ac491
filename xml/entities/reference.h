#pragma once
// The three kinds of reference objects: general-entity references (&name;), parameter-entity
// references (%name;) and character references (&#65; &#x41;). Each classifies itself when it
// is made (kind()) and computes its replacement text into its value on Resolve.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "xml/entities/custom_reference.h"

namespace tessaro::xml {

class TXMLStream;

class TIcGEntityReference : public TIcCustomReference {
 public:
  // budget: the expansion this reference is part of; none for a reference of its own.
  TIcGEntityReference(std::string name, TIcXMLDocument* ownerDocument, TExpansionBudget* budget = nullptr);

  // "amp", "apos", "quot", "lt", "gt" (exact) give "&", "'", '"', "<", ">" and true as they
  // are. Otherwise the value becomes the value of the entity declaration of that name (a
  // parameter entity's too) and the result is true, or the value stays empty and the result is
  // false; either way the value is then normalised by the base rule, which raises as
  // NormalizeValue does.
  bool Resolve() override;
  // The base rule of TIcXMLNode, within this reference's expansion (depth and size bounds).
  void NormalizeValue() override;

  // Releases the document document holds, then parses the value as an external parsed entity
  // into a new document held by document (its content under a document element "_root"), with
  // a new parser made by the document's parser. A malformed value raises EIcXMLParserError with
  // its message, line and source name; without a parser the document's "not assigned" error.
  void ParseAsDocument(std::unique_ptr<TIcXMLDocument>& document);
};

class TIcPEntityReference : public TIcCustomReference {
 public:
  TIcPEntityReference(std::string name, TIcXMLDocument* ownerDocument, TExpansionBudget* budget = nullptr);

  // The value of the entity declaration of that name and true, or an empty value and false;
  // either way the value is then normalised by the parameter rule.
  bool Resolve() override;
  // The parameter rule: tab, CR and space become one space, LF one space unless it follows CR;
  // "%name;" and "&name;" references are expanded, except that names of general entities
  // are written as "&name;". Raises EIcXMLParserError: "Illegal character in the the entity
  // value '&&' or '%'." for a reference without ";" and "Reference to an unparsed entity is not
  // allowed in the entity value." (both without line); "Illegal (empty) reference name." with
  // the parser's line; the expansion limits' errors.
  void NormalizeValue() override;
  // The name at the indent, then CR LF.
  void WriteToStream(TXMLStream& stream, int indent) override;
};

class TIcCharReference : public TIcCustomReference {
 public:
  // name starts with "#".
  TIcCharReference(std::string name, TIcXMLDocument* ownerDocument);

  // The digits after "#": "x" or "X" and hexadecimal digits (read by HexToInt, unchecked; none
  // gives 0), or a decimal integer with an optional sign. On success the value is one byte, the
  // number's low 8 bits, and the result true; a decimal text that is no integer (or that no
  // 32-bit integer holds) gives an empty value and false. The name is never changed.
  bool Resolve() override;
};

// The text of the predefined entity name ("amp", "apos", "quot", "lt", "gt", letter case
// counting), as TIcGEntityReference::Resolve gives it; none for any other name.
std::optional<std::string_view> PredefinedEntityText(std::string_view name);
// The names PredefinedEntityText knows.
std::array<std::string_view, 5> PredefinedEntityNames();
// The byte the character reference name ("#65", "#x41") stands for, as TIcCharReference::Resolve
// gives it; none when that does not resolve it.
std::optional<char> CharReferenceByte(std::string_view name);

// The replacement text of the parameter entity name, for the DTD parsers: resolved by a
// TIcPEntityReference of its own; nullopt when no entity of that name is declared. Raises as
// TIcPEntityReference::Resolve does.
std::optional<std::string> ResolveParameterEntity(TIcXMLDocument* document, std::string_view name);

}  // namespace tessaro::xml
