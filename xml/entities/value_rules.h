#pragma once
// The normalisation rules through which every value enters the document model: the base rule
// (processing instructions, replacement texts), the text rule (text, comments, CDATA sections),
// the attribute rule, the entity rule (literal entity values) and the parameter rule
// (replacement texts of parameter entities). Each scans the value once, expands the references
// it allows through short-lived reference objects, and returns the new value; the caller stores
// it, so a rule that raises leaves the node's value unchanged.
//
// Errors that carry a line take it, and the source name, from the document's parser; without
// document or parser they come out as EIcXMLParserError "XMLParser component not assigned to
// XMLDocument. Use TIcXMLDocument.AssignParser method". Every rule also raises the errors of
// the expansion limits (expansion_limits.h).

#include <string>
#include <string_view>

#include "xml/dom/attr.h"
#include "xml/entities/expansion_limits.h"

namespace tessaro::xml {

class TIcBoundParser;
class TIcXMLDocument;
class TIcXMLText;

// The document's parser; raises the "not assigned" error without document or parser.
TIcBoundParser& ParserOf(const TIcXMLDocument* document);
// Raises EIcXMLParserError with message and the line and source name of the document's parser.
[[noreturn]] void RaiseAtParserLine(const TIcXMLDocument* document, std::string_view message);

// Tab, CR and space write one space each, LF one space unless it follows CR. "&name;" and
// "&#n;" are expanded: the replacement text when the reference resolves, else the reference as
// written. Raises "Illegal character in the text value '&&'." for a final "&" or a reference
// without ";" and "Illegal (empty) reference name." (both with line); "Reference to an unparsed
// entity is not allowed in the character data." (no line).
std::string ApplyBaseRule(TIcXMLDocument* document, std::string_view value, TExpansionBudget& budget);

// White space is kept; references as in the base rule, with its messages. A general entity whose
// replacement text holds both "<" and ">" is parsed as a document of its own whose content is
// appended to text's parent element; nothing is written for it then (and the reference is
// written as it stands when text is in no element). That document is read from the replacement
// text with its predefined and character references left in place, so "&lt;" in it is text.
std::string ApplyTextRule(TIcXMLText& text, std::string_view value, TExpansionBudget& budget);

// For a type other than CDATA the value is trimmed first. Tab, CR and space write one space when
// the type is CDATA or the character before is no white space; LF writes one space unless it
// follows CR. A reference writes its replacement text when that is not empty, else itself.
// Raises "Illegal character in the attribute value '&'." and "Illegal (empty) reference
// name." (with line); "Illegal character in the attribute value '<'.", "Reference to an
// unparsed entity is not allowed in the attribute value." and "Reference to an external entity
// is not allowed in the attribute value." (no line).
std::string ApplyAttributeRule(TIcXMLDocument* document, std::string_view value, TAttrType type,
                               TExpansionBudget& budget);

// The rule of literal entity values; see TIcCustomEntityDecl::NormalizeValue.
std::string ApplyEntityRule(TIcXMLDocument* document, std::string_view value, TExpansionBudget& budget);

// The rule of parameter-entity replacement texts; see TIcPEntityReference::NormalizeValue.
std::string ApplyParameterRule(TIcXMLDocument* document, std::string_view value, TExpansionBudget& budget);

}  // namespace tessaro::xml
