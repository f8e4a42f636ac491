#pragma once
// Validating a text with the document parser, and the findings as "NODE: MESSAGE" lines, shared
// by the validation tests.

#include <memory>
#include <string>
#include <vector>

#include "xml/dom/document.h"
#include "xml/reader/xml_parser.h"
#include "xml/reader/xml_parser_test_support.h"

namespace tessaro::xml::test {

// A finding's node as a reader would name it: <element>, @attribute, #document, !DOCTYPE name,
// !ELEMENT name, !ENTITY name, value name for a listed value; "none" without node.
inline std::string DescribeNode(const TIcXMLNode* node) {
  if (!node) return "none";
  switch (node->nodeType()) {
    case NodeType::Element:
      return "<" + node->nodeName() + ">";
    case NodeType::Attribute:
      return "@" + node->nodeName();
    case NodeType::Document:
      return "#document";
    case NodeType::DocumentType:
      return "!DOCTYPE " + node->nodeName();
    case NodeType::ElementDecl:
      return "!ELEMENT " + node->nodeName();
    case NodeType::EntityDecl:
      return "!ENTITY " + node->nodeName();
    case NodeType::EnumerationValue:
      return "value " + node->nodeName();
    default:
      return "type " + std::to_string(node->nodeType()) + " " + node->nodeName();
  }
}

inline std::vector<std::string> DescribeFindings(const TIcErrorsList& errors) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < errors.Count(); ++i) {
    lines.push_back(DescribeNode(errors.Items(i).Node()) + ": " + errors.Items(i).Message());
  }
  return lines;
}

// Parses text with validation on and nothing fetched from the network; the findings.
inline std::vector<std::string> ValidateText(const std::string& text) {
  TIcXMLParser parser;
  parser.SetValidateDocument(true);
  parser.SetRetrieveInternetURI(false);
  std::unique_ptr<TIcXMLDocument> document;
  const bool valid = ParseText(parser, text, document);
  std::vector<std::string> findings = DescribeFindings(parser.Errors());
  if (valid != findings.empty()) findings.push_back("result disagrees with the findings");
  return findings;
}

}  // namespace tessaro::xml::test
