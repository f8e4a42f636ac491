#pragma once
// The front classes through which programs read XML files (the viewer its link definitions),
// and plain routines for walking the elements of what they read.

#include "xml/dom/document.h"
#include "xml/dom/element.h"
#include "xml/reader/xml_parser.h"

namespace tessaro::xml {

// The parser and the document as programs use them; they add nothing to the library's own.
class TXMLParser : public TIcXMLParser {};
class TXMLDocument : public TIcXMLDocument {};

// The document element; none when there is none or document is none.
TIcXMLElement* documentElement(const TIcXMLDocument* document);
// The first child element (text, comments and other nodes skipped); none when there is none or
// element is none.
TIcXMLElement* firstChildElement(const TIcXMLElement* element);
// The next sibling that is an element; none at the end or when element is none.
TIcXMLElement* nextSiblingElement(const TIcXMLElement* element);

}  // namespace tessaro::xml
