/*
 * Holds every text the library reports, one row per TXMLMessage value, and looks texts up and
 * fills in their "%s" markers. Texts that state a bound from limits.h are assembled at compile
 * time by WithBound, so the number in a message is the constant the parser checks. Two
 * static_asserts tie the table to the enum: one row per value, and each row at the index of its
 * value, which lets MessageText index the array directly. FillMessage then replaces the markers of
 * a looked-up text with caller values, in order.
 */
#include "xml/messages.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "xml/limits.h"

namespace tessaro::xml {

namespace {

// A text with a bound written into it in decimal, made at compile time, so that a message
// always states the bound the code enforces. A text too long for the buffer does not compile.
struct TBoundText {
  // Zero-initialised; only the first size characters count, and no terminating zero is written,
  // because View passes the length explicitly.
  std::array<char, 128> chars{};
  std::size_t size = 0;

  // The view points into this object's array and lasts as long as the object; the bound texts
  // below are namespace-scope constants, so the views stored in kMessages stay valid for the whole
  // program.
  constexpr std::string_view View() const { return {chars.data(), size}; }
};

// Writes before, then bound in decimal, then after, each character at text.size, which counts up
// from 0. Indexing the array past its 128 characters is not a constant expression, which is why an
// overlong text stops the build.
constexpr TBoundText WithBound(std::string_view before, std::uint64_t bound, std::string_view after) {
  TBoundText text;
  for (const char c : before) text.chars[text.size++] = c;
  // 20 places hold any std::uint64_t, whose largest value has 20 decimal digits.
  std::array<char, 20> digits{};
  std::size_t count = 0;
  // Digits come out least significant first, and the next loop copies them back in reverse. For 64
  // that is '4' then '6', giving "64". The do-while still writes one digit for a bound of 0, which
  // would otherwise print no number at all.
  do {
    digits[count++] = static_cast<char>('0' + bound % 10);
    bound /= 10;
  } while (bound != 0);
  while (count > 0) text.chars[text.size++] = digits[--count];
  for (const char c : after) text.chars[text.size++] = c;
  return text;
}

// The int bound converts to std::uint64_t without change because it is positive, so the text reads
// "... more than 64 levels deep ...". The "%s" is left for FillMessage to replace with the entity
// name.
constexpr TBoundText kExpansionTooDeep =
    WithBound("Entity \"%s\" is nested more than ", kMaxEntityExpansionDepth,
              " levels deep (does an entity refer to itself?).");
// 16 * 1024 * 1024 is written out as 16777216, so the message states bytes, not megabytes.
constexpr TBoundText kExpansionTooLarge =
    WithBound("Entity \"%s\" expands the value beyond the limit of ", kMaxEntityExpansionSize, " bytes.");
// The per-document bound works the same way and gives 134217728 bytes.
constexpr TBoundText kDocumentExpansionTooLarge = WithBound(
    "Entity \"%s\" expands the document beyond the limit of ", kMaxDocumentExpansionSize, " bytes.");
// Gives 10000, taken from kMaxElementNestingDepth.
constexpr TBoundText kElementNestingTooDeep =
    WithBound("Element \"%s\" is nested more than ", kMaxElementNestingDepth, " levels deep.");
// kMaxDocumentExternalSize equals the single-resource bound, so this text states 67108864 bytes.
constexpr TBoundText kExternalTooLarge =
    WithBound("External resource \"%s\" takes the document's external content beyond ",
              kMaxDocumentExternalSize, " bytes.");
// Counts seconds, not bytes: 60, from kMaxDocumentExternalSeconds.
constexpr TBoundText kExternalTooSlow =
    WithBound("External resource \"%s\" takes the document's external reads beyond ",
              kMaxDocumentExternalSeconds, " seconds.");

// Only RowsInEnumOrder reads message; lookups go by the row's position.
struct TEntry {
  TXMLMessage message;
  std::string_view text;
};

// Each row names its message, so that the order can be checked against the enum.
constexpr TEntry kMessages[] = {
    // The lexer and the grammar its parsers share ("%s": the offending text).
    {TXMLMessage::UnexpectedEndOfFile, "Unexpected end of file."},
    {TXMLMessage::IllegalOccurence, "Illegal occurence of \"%s\""},
    {TXMLMessage::IllegalOccurenceDot, "Illegal occurence of \"%s\"."},
    {TXMLMessage::IllegalDoubleHyphen, "Illegal occurence of : \"--\"."},
    {TXMLMessage::IllegalSlash, "Illegal occurence of : \"/\"."},
    {TXMLMessage::IllegalDoubleBracket, "Illegal occurence of : \"]]\"."},
    {TXMLMessage::WrongCommentDeclaration, "Wrong declaration (comment?): \"%s\"."},
    {TXMLMessage::WrongDeclaration, "Wrong declaration: \"%s\"."},
    {TXMLMessage::UnsupportedKeyword, "Unsupported keyword: \"%s\"."},
    {TXMLMessage::CDataWithoutEnd, "CDSection does not have a matching end-tag."},
    {TXMLMessage::CommentDoubleHyphen, "Comment contains wrong entry \"--\""},
    {TXMLMessage::CommentWithoutEnd, "Comment does not have a matching end-tag."},
    {TXMLMessage::PIWithoutEnd, "PI does not have a matching end-tag."},
    {TXMLMessage::AttributeValueRequired, "Attribute value required or incorrect"},
    {TXMLMessage::VersionNumberRequired, "Version declaration: version number required"},
    {TXMLMessage::VersionNotSupported, "Version declaration: version \"%s\" is not supported."},
    {TXMLMessage::EncodingRequired, "Encoding declaration required"},
    {TXMLMessage::ParameterEntityNotDeclared,
     "Can't retrieve parameter entity value. Entity \"%s\" is not declared."},
    {TXMLMessage::NestedParameterEntity,
     "Parameter entity reference \"%s\" inside a parameter entity value is not supported."},
    // The document parser's own grammar.
    {TXMLMessage::VersionRequired, "XML declaration: version declaration required"},
    {TXMLMessage::StandaloneIncorrect, "Standalone declaration: incorrect attribute value"},
    {TXMLMessage::TagNamesDiffer, "Start-tag name \"%s\" does not match end-tag name \"%s\""},
    // The DTD and content-model parsers.
    {TXMLMessage::UnknownAttributeType, "Unknown attribute type: \"%s\"."},
    {TXMLMessage::AttributeDefaultsRequired, "Attribute defaults required or incorrect."},
    {TXMLMessage::GroupsTooDeep, "Content model groups are nested too deeply."},
    // The value rules: references in text, attribute and entity values.
    {TXMLMessage::EmptyReferenceName, "Illegal (empty) reference name."},
    {TXMLMessage::TextIllegalReference, "Illegal character in the text value '&&'."},
    {TXMLMessage::TextUnparsedReference,
     "Reference to an unparsed entity is not allowed in the character data."},
    {TXMLMessage::AttributeIllegalAmpersand, "Illegal character in the attribute value '&'."},
    {TXMLMessage::AttributeIllegalLessThan, "Illegal character in the attribute value '<'."},
    {TXMLMessage::AttributeUnparsedReference,
     "Reference to an unparsed entity is not allowed in the attribute value."},
    {TXMLMessage::AttributeExternalReference,
     "Reference to an external entity is not allowed in the attribute value."},
    {TXMLMessage::EntityValueFinalOpener, "Illegal character in the entity value '&&' or '%'."},
    {TXMLMessage::EntityValueNoSemicolon, "Illegal character in the the entity value '&&' or '%'."},
    {TXMLMessage::EntityValueUnparsedReference,
     "Reference to an unparsed entity is not allowed in the entity value."},
    // The bounds of xml/limits.h ("%s": the entity or element that crossed one); the numbers are
    {TXMLMessage::ExpansionTooDeep, kExpansionTooDeep.View()},
    {TXMLMessage::ExpansionTooLarge, kExpansionTooLarge.View()},
    {TXMLMessage::DocumentExpansionTooLarge, kDocumentExpansionTooLarge.View()},
    {TXMLMessage::ElementNestingTooDeep, kElementNestingTooDeep.View()},
    {TXMLMessage::ExternalTooLarge, kExternalTooLarge.View()},
    {TXMLMessage::ExternalTooSlow, kExternalTooSlow.View()},
    // The input and the model's binding to its parser.
    {TXMLMessage::Utf16Refused, "16-bit documents are not supported in this version of XMLParser."},
    // A device, pipe or socket could block the reading or never end ("%s": the identifier as tried).
    {TXMLMessage::NotARegularFile, "External resource \"%s\" is not a regular file."},
    {TXMLMessage::ParserNotAssigned,
     "XMLParser component not assigned to XMLDocument. Use TIcXMLDocument.AssignParser method"},
    // Findings of the validation step the parser makes itself.
    {TXMLMessage::DocumentEmpty, "[XML]: The document is empty."},
    {TXMLMessage::NoVersion, "[XML]: The document does not have a proper version declaration."},
    {TXMLMessage::UnsupportedVersion, "[XML]: Unsupported version number \"%s\"."},
    {TXMLMessage::NoDocumentType, "[XML]: Document type declaration not found."},
    // Findings of the declaration checks. ValuePrefix (element, attribute, value) comes before the
    {TXMLMessage::RootNotFound, "[XML]: Root element not found."},
    {TXMLMessage::RootNameDiffers,
     "[DTD]: Root name \"%s\" in declaration does not match root name \"%s\" in document."},
    {TXMLMessage::ElementDeclaredTwice, "[DTD]: Element \"%s\" is declared more than once."},
    {TXMLMessage::WrongStandalone, "[XML]: Wrong document standalone declaration."},
    {TXMLMessage::TooManyFindings, "[XML]: Too many validation findings; validation stopped."},
    {TXMLMessage::ElementNotDeclared, "[Element \"%s\"]: Element is not declared."},
    {TXMLMessage::RequiredMissing,
     "[Element: \"%s\" Attribute: \"%s\"]: Element does not contain #REQUIRED attribute."},
    {TXMLMessage::AttributeNotDeclared, "[Element: \"%s\" Attribute: \"%s\"]: Attribute is not declared."},
    {TXMLMessage::EmptyHasContent, "[Element \"%s\"]: Element declared as EMPTY can not have a content."},
    {TXMLMessage::MixedImproper, "[Element \"%s\"]: Element declared as MIXED has improper content."},
    {TXMLMessage::NotDeclaredChild, "[Element \"%s\"]: Element is not declared as a child of \"%s\"."},
    {TXMLMessage::ChildrenImproper, "[Element \"%s\"]: Element declared as CHILDREN has improper content."},
    {TXMLMessage::ContentMismatch,
     "[Element \"%s\"]: Content of the element does not match its declaration."},
    {TXMLMessage::NotationNotDeclared, "[DTD]: Notation name \"%s\" is not declared."},
    {TXMLMessage::ValuePrefix, "[Element: \"%s\" Attribute: \"%s\" Value: \"%s\"]: "},
    {TXMLMessage::FixedMismatch, "Attribute's value doesn't match the default value \"%s\"."},
    {TXMLMessage::NotAName, "Attribute's value doesn't match NAME production ."},
    {TXMLMessage::IdRepeated, "Attribute's value of type ID appears more than once."},
    {TXMLMessage::SecondIdAttribute, "[Element: \"%s\"]: Element has more than one attribute of type ID."},
    {TXMLMessage::IdDefault,
     "[Element: \"%s\" Attribute: \"%s\"]: An ID attribute must have a declared default of "
     "#IMPLIED or #REQUIRED."},
    {TXMLMessage::IdrefMissing,
     "The value of an IDREF Attribute matches the value of a nonexisting ID attribute."},
    {TXMLMessage::IdrefsNotNames, "Attribute value doesn't match NAMES production ."},
    {TXMLMessage::EntityMissing, "The value of an ENTITY Attribute matches a nonexisting unparsed entity."},
    {TXMLMessage::EntitiesNotNames, "Attribute's value doesn't match NAMES production ."},
    {TXMLMessage::NotAnNmtoken, "Attribute's value doesn't match NMTOKEN production ."},
    {TXMLMessage::NotNmtokens, "Attribute's value doesn't match TOKENS production ."},
    {TXMLMessage::NotEnumerated, "Improper value of an enumerated attribute."},
    {TXMLMessage::CatalogMissing, "catalog \"%s\" was not read (no such file); skipped"},
    {TXMLMessage::CatalogBroken, "catalog \"%s\" was not read (%s); skipped"},
    {TXMLMessage::CatalogNotACatalog,
     "catalog \"%s\" was not read (its root element is no catalog); skipped"},
    {TXMLMessage::CatalogNotLocal, "catalog \"%s\" was not read (not a local file); skipped"},
    {TXMLMessage::CatalogLoop,
     "catalog \"%s\" is named again by the catalogs it leads to; skipped the second time"},
};

// Count is the enumerator after the last message, so its value is the number of messages.
constexpr std::size_t kCount = static_cast<std::size_t>(TXMLMessage::Count);
// Adding or dropping a row without changing the enum, or the reverse, fails here.
static_assert(std::size(kMessages) == kCount, "every message has one row");

// The static_assert below evaluates this at compile time: row i must name the enumerator whose
// value is i. Two swapped rows keep the count right but fail this check, so MessageText cannot
// return the text of a neighbouring message.
constexpr bool RowsInEnumOrder() {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (static_cast<std::size_t>(kMessages[i].message) != i) return false;
  }
  return true;
}
static_assert(RowsInEnumOrder(), "the rows stand in the order of TXMLMessage");

}  // namespace

// Looks a text up by position, which the checks above make equal to the enum value. An index at or
// past kCount, Count included, gives an empty view instead of a read beyond the array. The text is
// a literal or a namespace-scope constant, so callers may keep the view.
std::string_view MessageText(TXMLMessage message) {
  const auto index = static_cast<std::size_t>(message);
  return index < kCount ? kMessages[index].text : std::string_view();
}

// Walks pattern once and copies it character by character, putting the next arg in place of each
// "%s" while args remain. After the args run out, any later "%s" is copied unchanged, and extra
// args are ignored. For the TagNamesDiffer text, {"a", "b"} fills both names, while {"a"} leaves
// the second as "%s".
std::string FillMessage(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string result;
  // The 32 extra bytes are room for the args; they only save reallocations and do not limit the
  // result.
  result.reserve(pattern.size() + 32);
  auto arg = args.begin();
  std::size_t at = 0;
  while (at < pattern.size()) {
    // compare clamps its length at the end of pattern, so a "%" as the last character is compared
    // as "%" against "%s", does not match and is copied as an ordinary character. Because the arg
    // test comes first, no comparison is made once the args are used up.
    if (arg != args.end() && pattern.compare(at, 2, "%s") == 0) {
      // The arg is appended whole and not scanned again, so a "%s" inside a name stays literal
      // text.
      result.append(*arg++);
      at += 2;
    } else {
      result.push_back(pattern[at++]);
    }
  }
  return result;
}

}  // namespace tessaro::xml
