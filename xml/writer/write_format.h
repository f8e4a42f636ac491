#pragma once
// What the node writers share: line breaks and indents, quoting, the escaping of values, the
// document's text-just-written flag and the FormatedOutput option of the document's parser.
// Output is 8-bit text; a line break is CR LF.

#include <string>
#include <string_view>

namespace tessaro::xml {

class TIcXMLNode;
class TXMLStream;

inline constexpr std::string_view kLineBreak = "\r\n";

// CR LF followed by indent spaces.
std::string BreakText(int indent);
// text between two double quotes, as it is.
std::string Quoted(std::string_view text);
// A literal that is read back as it is written (identifiers, attribute defaults, the values of
// the XML declaration): between double quotes, or between apostrophes when it holds a double
// quote, as it may when it was read from between apostrophes.
std::string QuotedLiteral(std::string_view text);

// An attribute value: "&", "<" and the double quote become "&amp;", "&lt;" and "&quot;", in that
// order. Bytes the reader refuses in a document (controls other than TAB, LF and CR, and the zero
// byte that a character reference can produce) become character references, so the text can be
// read back.
std::string EscapeAttributeValue(std::string_view value);
// Character data: "&" and "<" become "&amp;" and "&lt;"; ">" stays, except after "]]", where it
// would end a CDATA section that isn't there ("&gt;"); refused bytes as for attribute values.
std::string EscapeCharacterData(std::string_view value);
// A literal entity value, written so that the entity rule gives the same replacement text
// back: a general-entity reference ("&name;") stays as it is, since the rule keeps those as
// written; every other "&", the double quote, "%", TAB, LF, CR, a space after a space and the
// refused bytes become character references, which the rule expands without folding them.
std::string EscapeEntityValue(std::string_view value);
// A comment's text as written: "--" may not stand inside a comment nor "-" at its end, so a
// space goes after a dash that another dash, or the comment's end, follows.
std::string CommentBody(std::string_view value);
// The text-just-written flag of the node's document; false, and not kept, for a node without one.
bool TextJustWritten(const TIcXMLNode& node);
void SetTextJustWritten(const TIcXMLNode& node, bool written);
// The FormatedOutput option of the node's document's parser. Without document or parser raises
// EIcXMLParserError "XMLParser component not assigned to XMLDocument. Use
// TIcXMLDocument.AssignParser method".
bool FormatedOutputOf(const TIcXMLNode& node);

// The markup of a CDATA section, comment or PI: open, body and close after break(indent + 3)
// with FormatedOutput on and break(indent) with it off, the break left out while the text flag is
// set; the flag is cleared afterwards.
void WriteMarkupSection(const TIcXMLNode& node, TXMLStream& stream, int indent, std::string_view open,
                        std::string_view body, std::string_view close);

}  // namespace tessaro::xml
