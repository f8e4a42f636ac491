/*
 * Each wrapper returns null for a null argument and otherwise forwards to the member of the same
 * name.
 */
#include "xml/reader/xml_front.h"

namespace tessaro::xml {

TIcXMLElement* documentElement(const TIcXMLDocument* document) {
  return document != nullptr ? document->documentElement() : nullptr;
}

TIcXMLElement* firstChildElement(const TIcXMLElement* element) {
  return element != nullptr ? element->firstChildElement() : nullptr;
}

TIcXMLElement* nextSiblingElement(const TIcXMLElement* element) {
  return element != nullptr ? element->nextSiblingElement() : nullptr;
}

}  // namespace tessaro::xml
