/*
 * Answers the DOM feature query: Core or XML in any ASCII case, at version 1.0 or with no version
 * given.
 */
#include "xml/dom/dom_implementation.h"

#include "xml/input/xml_strings.h"

namespace tessaro::xml {

bool TDOMImplementation::hasFeature(std::string_view feature, std::string_view version) const {
  return (SameText(feature, "Core") || SameText(feature, "XML")) && (version == "1.0" || version.empty());
}

}  // namespace tessaro::xml
