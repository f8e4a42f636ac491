/*
 * Formats pieces of text for the node writers: line breaks with indents, quoted literals, and
 * escaped attribute values, character data, comments and entity values, plus access to the
 * document's text-just-written flag and the parser's FormatedOutput option. The escaping functions
 * first replace markup characters with entity references through EscapeOneChar, then pass the
 * result through ReferRefusedBytes, which turns each byte outside the Char class into a decimal
 * character reference. WriteMarkupSection ties the flag and the option together: it decides
 * whether a break comes before the markup and clears the flag after writing, so the next element
 * or markup starts on a new line.
 */
#include "xml/writer/write_format.h"

#include "xml/entities/bound_parser.h"
#include "xml/input/char_classes.h"
#include "xml/dom/document.h"
#include "xml/input/file_stream.h"
#include "xml/entities/value_rules.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

namespace {

// A byte no document may hold as it is; written as a character reference instead.
bool IsRefusedByte(char c) { return !HasCharClass(c, kClassChar); }

void AppendCharReference(std::string& out, char c) {
  out += "&#";
  // The byte is read as unsigned, so byte 0xE9 gives "&#233;" rather than a negative number.
  out += std::to_string(static_cast<unsigned char>(c));
  out += ';';
}

// Character references for the refused bytes; value itself when it has none.
std::string ReferRefusedBytes(std::string value) {
  // Finds the first refused byte; when there is none, the value is returned as it came and no
  // second string is built.
  std::size_t at = 0;
  while (at < value.size() && !IsRefusedByte(value[at])) ++at;
  if (at == value.size()) return value;
  std::string out(value, 0, at);
  for (; at < value.size(); ++at) {
    if (IsRefusedByte(value[at])) {
      AppendCharReference(out, value[at]);
    } else {
      out += value[at];
    }
  }
  return out;
}

// "name;" with an XML name: what follows the ampersand of a general-entity reference.
bool StartsGeneralReference(std::string_view rest) {
  const std::size_t end = rest.find(';');
  return end != std::string_view::npos && IsName(rest.substr(0, end));
}

}  // namespace

std::string BreakText(int indent) {
  std::string text(kLineBreak);
  text += IndentText(indent);
  return text;
}

std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

std::string QuotedLiteral(std::string_view text) {
  // Double quotes are used unless the text holds one, in which case the text goes between
  // apostrophes.
  if (text.find('"') == std::string_view::npos) return Quoted(text);
  std::string out;
  out.reserve(text.size() + 2);
  out += '\'';
  out += text;
  out += '\'';
  return out;
}

std::string EscapeAttributeValue(std::string_view value) {
  // The ampersand goes first, so the ampersands of "&lt;" and "&quot;" added afterwards are not
  // escaped again.
  std::string out = EscapeOneChar(value, '&');
  out = EscapeOneChar(out, '<');
  out = EscapeOneChar(out, '"');
  return ReferRefusedBytes(std::move(out));
}

std::string EscapeCharacterData(std::string_view value) {
  std::string out = EscapeOneChar(value, '&');
  out = EscapeOneChar(out, '<');
  // "]]>" may not stand in character data.
  for (std::size_t at = out.find("]]>"); at != std::string::npos; at = out.find("]]>", at + 2)) {
    out.replace(at + 2, 1, EscapeChar('>'));
  }
  return ReferRefusedBytes(std::move(out));
}

std::string CommentBody(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    // "a--b" becomes "a- -b", and a trailing dash gets a space too, so "a-" becomes "a- ".
    if (c == '-' && !out.empty() && out.back() == '-') out += ' ';
    out += c;
  }
  if (!out.empty() && out.back() == '-') out += ' ';
  return out;
}

std::string EscapeEntityValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t at = 0; at < value.size(); ++at) {
    const char c = value[at];
    // Only the second and later spaces of a run count, so "a  b" becomes "a &#32;b".
    const bool foldedSpace = c == ' ' && at > 0 && value[at - 1] == ' ';
    // At the last byte the rest is empty, has no ';' and so the ampersand becomes "&#38;".
    if (c == '&' && StartsGeneralReference(value.substr(at + 1))) {
      out += c;  // read back as written
    } else if (c == '&' || c == '"' || c == '%' || c == '\t' || c == '\n' || c == '\r' || foldedSpace ||
               IsRefusedByte(c)) {
      AppendCharReference(out, c);
    } else {
      out += c;
    }
  }
  return out;
}

bool TextJustWritten(const TIcXMLNode& node) {
  const TIcXMLDocument* document = node.ownerDocument();
  return document && document->TextJustWritten();
}

void SetTextJustWritten(const TIcXMLNode& node, bool written) {
  if (TIcXMLDocument* document = node.ownerDocument()) document->SetTextJustWritten(written);
}

bool FormatedOutputOf(const TIcXMLNode& node) { return ParserOf(node.ownerDocument()).FormatedOutput(); }

void WriteMarkupSection(const TIcXMLNode& node, TXMLStream& stream, int indent, std::string_view open,
                        std::string_view body, std::string_view close) {
  const bool formatted = FormatedOutputOf(node);
  std::string text;
  // The break is left out right after text, so markup that follows text adds no whitespace to the
  // element's content.
  if (!TextJustWritten(node)) text = BreakText(formatted ? indent + 3 : indent);
  text += open;
  text += body;
  text += close;
  stream.WriteString(text);
  SetTextJustWritten(node, false);
}

}  // namespace tessaro::xml
