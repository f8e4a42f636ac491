// The writers of the document's own nodes: elements, attributes, text, CDATA sections, comments
// and processing instructions.

#include <string>
#include <vector>

#include "xml/dom/attr.h"
#include "xml/dom/character_data.h"
#include "xml/dom/element.h"
#include "xml/input/file_stream.h"
#include "xml/dom/pi.h"
#include "xml/writer/write_format.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

namespace {

// Children that make an element more than an empty tag.
bool IsContent(const TIcXMLNode& node) {
  switch (node.nodeType()) {
    case NodeType::Element:
    case NodeType::Text:
    case NodeType::CData:
    case NodeType::Comment:
    case NodeType::ProcessingInstruction:
      return true;
    default:
      return false;
  }
}

bool HasContent(const TIcXMLElement& element) {
  for (const TIcXMLNode* node = element.firstChild(); node; node = node->nextSibling()) {
    if (IsContent(*node)) return true;
  }
  return false;
}

// An element whose end tag is still to be written.
struct TOpenElement {
  TIcXMLElement* element;
  int indent;
  int childIndent;
  TIcXMLNode* next;  // the next child to write
};

// Writes the start tag; for an element with content returns the frame that writes the rest.
bool WriteStartTag(TIcXMLElement& element, TXMLStream& stream, int indent, TOpenElement& open) {
  const bool formatted = FormatedOutputOf(element);
  std::string tag = TextJustWritten(element) ? std::string() : BreakText(indent);
  tag += '<';
  tag += element.nodeName();
  stream.WriteString(tag);
  for (TIcXMLNode* node = element.firstAttribute(); node; node = node->NextSameType()) {
    node->WriteToStream(stream, indent);
  }
  if (!HasContent(element)) {
    stream.WriteString("/>");
    SetTextJustWritten(element, false);
    return false;
  }
  stream.WriteString(">");
  open = {&element, indent, formatted ? indent + 3 : indent, element.firstChild()};
  return true;
}

void WriteEndTag(const TIcXMLElement& element, TXMLStream& stream, int indent) {
  std::string tag = TextJustWritten(element) ? std::string() : BreakText(indent);
  tag += "</";
  tag += element.nodeName();
  tag += '>';
  stream.WriteString(tag);
  SetTextJustWritten(element, false);
}

}  // namespace

void TIcXMLElement::WriteToStream(TXMLStream& stream, int indent) {
  // A stack of open elements instead of recursion: a tree may be as deep as the reader allows,
  // or deeper when a program built it.
  std::vector<TOpenElement> open(1);
  if (!WriteStartTag(*this, stream, indent, open.back())) return;
  while (!open.empty()) {
    TOpenElement& top = open.back();
    TIcXMLNode* child = top.next;
    while (child && child->nodeType() == NodeType::Attribute) child = child->nextSibling();
    if (!child) {
      const TOpenElement done = top;
      open.pop_back();
      WriteEndTag(*done.element, stream, done.indent);
      continue;
    }
    top.next = child->nextSibling();
    const int childIndent = top.childIndent;
    auto* element = child->nodeType() == NodeType::Element ? dynamic_cast<TIcXMLElement*>(child) : nullptr;
    if (!element) {
      child->WriteToStream(stream, childIndent);
      continue;
    }
    TOpenElement frame{};
    if (WriteStartTag(*element, stream, childIndent, frame)) open.push_back(frame);
  }
}

void TIcXMLAttr::WriteToStream(TXMLStream& stream, int /*indent*/) {
  std::string text = " ";
  text += nodeName();
  text += " = ";
  text += Quoted(EscapeAttributeValue(nodeValue()));
  stream.WriteString(text);
  SetTextJustWritten(*this, false);
}

void TIcXMLText::WriteToStream(TXMLStream& stream, int /*indent*/) {
  stream.WriteString(EscapeCharacterData(nodeValue()));
  SetTextJustWritten(*this, true);
}

void TIcXMLCData::WriteToStream(TXMLStream& stream, int indent) {
  // A "]]>" in the text (only a program can put one there) would end the section early: it is
  // split across two sections instead.
  std::string body = nodeValue();
  for (std::size_t at = body.find("]]>"); at != std::string::npos; at = body.find("]]>", at + 15)) {
    body.replace(at, 3, "]]]]><![CDATA[>");
  }
  WriteMarkupSection(*this, stream, indent, "<![CDATA[", body, "]]>");
}

void TIcXMLComment::WriteToStream(TXMLStream& stream, int indent) {
  WriteMarkupSection(*this, stream, indent, "<!--", CommentBody(nodeValue()), "-->");
}

void TIcXMLPi::WriteToStream(TXMLStream& stream, int indent) {
  std::string open = "<?";
  open += nodeName();
  std::string body;
  if (!Trim(nodeValue()).empty()) body = " " + nodeValue();
  WriteMarkupSection(*this, stream, indent, open, body, "?>");
}

}  // namespace tessaro::xml
