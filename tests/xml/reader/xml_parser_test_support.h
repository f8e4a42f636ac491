#pragma once
// Reading a text with the document parser, and a one-line picture of what it built, shared by
// the parser tests, the corpus test and the fuzz target.

#include <memory>
#include <string>

#include "xml/fake_reader.h"
#include "xml/dom/attr.h"
#include "xml/dom/container.h"
#include "xml/dom/document.h"
#include "xml/input/file_stream.h"
#include "xml/reader/xml_parser.h"

namespace tessaro::xml::test {

// Parses text from memory into document (created when empty); ParseStream's result.
inline bool ParseText(TIcXMLParser& parser, const std::string& text,
                      std::unique_ptr<TIcXMLDocument>& document) {
  TXMLStringStream stream(text);
  return parser.ParseStream(stream, document);
}

// The children of a container, attributes aside, separated by commas: an element as
// name[attr=value,...](children), text as "text", a CDATA section as cdata"text", a comment as
// <!--text-->, a processing instruction as <?target data?>, a document type as !name. Walks
// with an explicit stack, so deep trees are fine.
inline std::string Dump(const TIcContainer& container) {
  std::string out;
  struct TFrame {
    const TIcXMLNode* node;  // the next child to write; none: close the container
    bool first;
  };
  std::vector<TFrame> frames{{container.firstChild(), true}};
  while (!frames.empty()) {
    TFrame& frame = frames.back();
    const TIcXMLNode* node = frame.node;
    while (node && node->nodeType() == NodeType::Attribute) node = node->nextSibling();
    if (!node) {
      frames.pop_back();
      if (!frames.empty() && !frame.first) out += ')';
      continue;
    }
    frame.node = node->nextSibling();
    if (!frame.first) out += ',';
    const bool wasFirst = frame.first;
    frame.first = false;
    if (wasFirst && frames.size() > 1) out += '(';
    switch (node->nodeType()) {
      case NodeType::Element: {
        out += node->nodeName();
        const auto& element = static_cast<const TIcContainer&>(*node);
        std::string attributes;
        for (const TIcXMLAttr* a = element.firstAttribute(); a;
             a = static_cast<const TIcXMLAttr*>(a->NextSameType())) {
          attributes += (attributes.empty() ? "" : ",") + a->nodeName() + "=" + a->nodeValue();
        }
        if (!attributes.empty()) out += "[" + attributes + "]";
        frames.push_back({element.firstChild(), true});
        break;
      }
      case NodeType::Text:
        out += "\"" + node->nodeValue() + "\"";
        break;
      case NodeType::CData:
        out += "cdata\"" + node->nodeValue() + "\"";
        break;
      case NodeType::Comment:
        out += "<!--" + node->nodeValue() + "-->";
        break;
      case NodeType::ProcessingInstruction:
        out += "<?" + node->nodeName() + " " + node->nodeValue() + "?>";
        break;
      case NodeType::DocumentType:
        out += "!" + node->nodeName();
        break;
      default:
        out += "?" + std::to_string(node->nodeType());
        break;
    }
  }
  return out;
}

}  // namespace tessaro::xml::test
