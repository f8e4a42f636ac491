#pragma once
// The findings of the declaration checks, as users see them. "%s" stands for the names and values
// filled in, in order (FillMessage). The texts are fixed, oddities included: tools and callers
// compare them.

#include <initializer_list>
#include <string>
#include <string_view>

namespace tessaro::xml {

namespace ValidityMessage {
// The document type.
inline constexpr std::string_view RootNotFound = "[XML]: Root element not found.";
inline constexpr std::string_view RootNameDiffers =
    "[DTD]: Root name \"%s\" in declaration does not match root name \"%s\" in document.";
inline constexpr std::string_view ElementDeclaredTwice =
    "[DTD]: Element \"%s\" is declared more than once.";
inline constexpr std::string_view WrongStandalone = "[XML]: Wrong document standalone declaration.";
inline constexpr std::string_view TooManyFindings =
    "[XML]: Too many validation findings; validation stopped.";

// Elements and their content.
inline constexpr std::string_view ElementNotDeclared = "[Element \"%s\"]: Element is not declared.";
inline constexpr std::string_view RequiredMissing =
    "[Element: \"%s\" Attribute: \"%s\"]: Element does not contain #REQUIRED attribute.";
inline constexpr std::string_view AttributeNotDeclared =
    "[Element: \"%s\" Attribute: \"%s\"]: Attribute is not declared.";
inline constexpr std::string_view EmptyHasContent =
    "[Element \"%s\"]: Element declared as EMPTY can not have a content.";
inline constexpr std::string_view MixedImproper =
    "[Element \"%s\"]: Element declared as MIXED has improper content.";
inline constexpr std::string_view NotDeclaredChild =
    "[Element \"%s\"]: Element is not declared as a child of \"%s\".";
inline constexpr std::string_view ChildrenImproper =
    "[Element \"%s\"]: Element declared as CHILDREN has improper content.";
inline constexpr std::string_view ContentMismatch =
    "[Element \"%s\"]: Content of the element does not match its declaration.";

// Attribute values. ValuePrefix (element, attribute, value) comes before the ones that need it.
inline constexpr std::string_view NotationNotDeclared = "[DTD]: Notation name \"%s\" is not declared.";
inline constexpr std::string_view ValuePrefix = "[Element: \"%s\" Attribute: \"%s\" Value: \"%s\"]: ";
inline constexpr std::string_view FixedMismatch =
    "Attribute's value doesn't match the default value \"%s\".";
inline constexpr std::string_view NotAName = "Attribute's value doesn't match NAME production .";
inline constexpr std::string_view IdRepeated = "Attribute's value of type ID appears more than once.";
inline constexpr std::string_view SecondIdAttribute =
    "[Element: \"%s\"]: Element has more than one attribute of type ID.";
inline constexpr std::string_view IdDefault =
    "[Element: \"%s\" Attribute: \"%s\"]: An ID attribute must have a declared default of "
    "#IMPLIED or #REQUIRED.";
inline constexpr std::string_view IdrefMissing =
    "The value of an IDREF Attribute matches the value of a nonexisting ID attribute.";
inline constexpr std::string_view IdrefsNotNames = "Attribute value doesn't match NAMES production .";
inline constexpr std::string_view EntityMissing =
    "The value of an ENTITY Attribute matches a nonexisting unparsed entity.";
inline constexpr std::string_view EntitiesNotNames =
    "Attribute's value doesn't match NAMES production .";
inline constexpr std::string_view NotAnNmtoken = "Attribute's value doesn't match NMTOKEN production .";
inline constexpr std::string_view NotNmtokens = "Attribute's value doesn't match TOKENS production .";
inline constexpr std::string_view NotEnumerated = "Improper value of an enumerated attribute.";
}  // namespace ValidityMessage

// pattern with each "%s" replaced by the next of args, in order; a "%s" without an arg left is
// kept. The args are not scanned, so one that holds "%s" is safe.
std::string FillMessage(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace tessaro::xml
