/*
 * Keeps the lexer's error texts as constexpr string views over string literals, so they stay valid
 * for the whole program. A text with one "%s" expects the offending text put in its place; the
 * others name their fault in full and are raised as they stand.
 */
#pragma once
// The texts of the lexer's errors. "%s" stands for the offending text (see FormatMessage).

#include <string_view>

namespace tessaro::xml::LexMessage {

inline constexpr std::string_view UnexpectedEndOfFile = "Unexpected end of file.";
inline constexpr std::string_view IllegalOccurence = "Illegal occurence of \"%s\"";
// Equal to IllegalOccurence except for the closing period; the two are distinct texts.
inline constexpr std::string_view IllegalOccurenceDot = "Illegal occurence of \"%s\".";
// These three carry no "%s": the offending sequence is written into the text itself.
inline constexpr std::string_view IllegalDoubleHyphen = "Illegal occurence of : \"--\".";
inline constexpr std::string_view IllegalSlash = "Illegal occurence of : \"/\".";
inline constexpr std::string_view IllegalDoubleBracket = "Illegal occurence of : \"]]\".";
inline constexpr std::string_view WrongCommentDeclaration = "Wrong declaration (comment?): \"%s\".";
inline constexpr std::string_view WrongDeclaration = "Wrong declaration: \"%s\".";
inline constexpr std::string_view UnsupportedKeyword = "Unsupported keyword: \"%s\".";
// Has no "%s", as do the other missing-end texts below it, so it is raised as it stands.
inline constexpr std::string_view CDataWithoutEnd = "CDSection does not have a matching end-tag.";
inline constexpr std::string_view CommentDoubleHyphen = "Comment contains wrong entry \"--\"";
inline constexpr std::string_view CommentWithoutEnd = "Comment does not have a matching end-tag.";
inline constexpr std::string_view PIWithoutEnd = "PI does not have a matching end-tag.";
inline constexpr std::string_view AttributeValueRequired = "Attribute value required or incorrect";
inline constexpr std::string_view VersionNumberRequired =
    "Version declaration: version number required";
// The "%s" takes the declared version number.
inline constexpr std::string_view VersionNotSupported =
    "Version declaration: version \"%s\" is not supported.";
inline constexpr std::string_view EncodingRequired = "Encoding declaration required";
// The "%s" takes the entity's name.
inline constexpr std::string_view ParameterEntityNotDeclared =
    "Can't retrieve parameter entity value. Entity \"%s\" is not declared.";
// A parameter-entity reference inside a replacement text: there is one secondary buffer only.
inline constexpr std::string_view NestedParameterEntity =
    "Parameter entity reference \"%s\" inside a parameter entity value is not supported.";

}  // namespace tessaro::xml::LexMessage
