#pragma once
// Every text the XML library reports, in one table indexed by TXMLMessage. "%s" in a text stands
// for a value the caller fills in (a name, the offending text), in order. The texts are fixed,
// oddities included: tools and callers compare them.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tessaro::xml {

enum class TXMLMessage : std::uint8_t {
  // The lexer and the grammar its parsers share ("%s": the offending text).
  UnexpectedEndOfFile,
  IllegalOccurence,
  IllegalOccurenceDot,
  IllegalDoubleHyphen,
  IllegalSlash,
  IllegalDoubleBracket,
  WrongCommentDeclaration,
  WrongDeclaration,
  UnsupportedKeyword,
  CDataWithoutEnd,
  CommentDoubleHyphen,
  CommentWithoutEnd,
  PIWithoutEnd,
  AttributeValueRequired,
  VersionNumberRequired,
  VersionNotSupported,
  EncodingRequired,
  ParameterEntityNotDeclared,
  NestedParameterEntity,
  // The document parser's own grammar.
  VersionRequired,
  StandaloneIncorrect,
  TagNamesDiffer,
  // The DTD and content-model parsers.
  UnknownAttributeType,
  AttributeDefaultsRequired,
  GroupsTooDeep,
  // The value rules: references in text, attribute and entity values.
  EmptyReferenceName,
  TextIllegalReference,
  TextUnparsedReference,
  AttributeIllegalAmpersand,
  AttributeIllegalLessThan,
  AttributeUnparsedReference,
  AttributeExternalReference,
  EntityValueFinalOpener,
  EntityValueNoSemicolon,
  EntityValueUnparsedReference,
  // The bounds of xml/limits.h ("%s": the entity or element that crossed one); the numbers are
  // written into these texts from the bounds themselves.
  ExpansionTooDeep,
  ExpansionTooLarge,
  DocumentExpansionTooLarge,
  ElementNestingTooDeep,
  ExternalTooLarge,
  ExternalTooSlow,
  // The input and the model's binding to its parser.
  Utf16Refused,
  NotARegularFile,
  ParserNotAssigned,
  // Findings of the validation step the parser makes itself.
  DocumentEmpty,
  NoVersion,
  UnsupportedVersion,
  NoDocumentType,
  // Findings of the declaration checks. ValuePrefix (element, attribute, value) comes before the
  // findings on attribute values that need it.
  RootNotFound,
  RootNameDiffers,
  ElementDeclaredTwice,
  WrongStandalone,
  TooManyFindings,
  ElementNotDeclared,
  RequiredMissing,
  AttributeNotDeclared,
  EmptyHasContent,
  MixedImproper,
  NotDeclaredChild,
  ChildrenImproper,
  ContentMismatch,
  NotationNotDeclared,
  ValuePrefix,
  FixedMismatch,
  NotAName,
  IdRepeated,
  SecondIdAttribute,
  IdDefault,
  IdrefMissing,
  IdrefsNotNames,
  EntityMissing,
  EntitiesNotNames,
  NotAnNmtoken,
  NotNmtokens,
  NotEnumerated,
  // Catalogs: a catalog file skipped ("%s": the catalog, then the reason where there is one).
  CatalogMissing,
  CatalogBroken,
  CatalogNotACatalog,
  CatalogNotLocal,
  CatalogLoop,
  Count  // not a message: the size of the table
};

// The text of message, its "%s" left in place; empty for Count and any value beyond it.
std::string_view MessageText(TXMLMessage message);

// pattern with each "%s" replaced by the next of args, in order; a "%s" without an arg left is
// kept. The args are not scanned, so one that holds "%s" or "%" is safe.
std::string FillMessage(std::string_view pattern, std::initializer_list<std::string_view> args);
inline std::string FillMessage(TXMLMessage message, std::initializer_list<std::string_view> args) {
  return FillMessage(MessageText(message), args);
}

// The same with one arg: the first "%s" replaced, a pattern without one returned unchanged.
inline std::string FormatMessage(std::string_view pattern, std::string_view arg) {
  return FillMessage(pattern, {arg});
}
inline std::string FormatMessage(TXMLMessage message, std::string_view arg) {
  return FillMessage(MessageText(message), {arg});
}

}  // namespace tessaro::xml
