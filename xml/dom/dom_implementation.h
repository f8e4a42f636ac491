#pragma once
// The document's DOM implementation object: answers which features the model supports.

#include <string_view>

namespace tessaro::xml {

class TIcXMLDocument;

class TDOMImplementation {
 public:
  explicit TDOMImplementation(TIcXMLDocument* document) : FDocument(document) {}
  virtual ~TDOMImplementation() = default;

  TDOMImplementation(const TDOMImplementation&) = delete;
  TDOMImplementation& operator=(const TDOMImplementation&) = delete;

  // True exactly when feature is "Core" or "XML" (ASCII case ignored) and version is "1.0"
  // (exactly) or empty.
  virtual bool hasFeature(std::string_view feature, std::string_view version) const;

  TIcXMLDocument* document() const { return FDocument; }

 private:
  TIcXMLDocument* FDocument;
};

}  // namespace tessaro::xml
