#pragma once
// The lookups that references and value rules make in a document's type declaration. The
// document type node of the DTD declarations implements them; to these rules a document whose
// type node does not has no declarations.

#include <optional>
#include <string_view>

#include "xml/dom/attr.h"

namespace tessaro::xml {

class TIcCustomEntityDecl;
class TIcXMLDocument;

class TIcDeclarationLookup {
 public:
  virtual ~TIcDeclarationLookup() = default;

  // The first entity declaration of that name, general or parameter (they share one namespace),
  // ASCII letter case ignored; none when there is none.
  virtual TIcCustomEntityDecl* getEntityDecl(std::string_view name) const = 0;
  // False only when getEntityDecl finds nothing for any of the predefined entities' names (amp,
  // apos, quot, lt, gt, in any letter case): their references then need no lookup. This default
  // always answers true.
  virtual bool MayDeclarePredefinedEntity() const { return true; }
  // The declared type of the attribute attributeName of elements named elementName: the
  // attribute-list declaration for the element, then its definition of the attribute, both
  // found ASCII case-insensitively; nullopt when either is missing.
  virtual std::optional<TAttrType> DeclaredAttributeType(std::string_view elementName,
                                                         std::string_view attributeName) const = 0;
  // Whether a notation of exactly that name (letter case counting) is declared.
  virtual bool HasNotation(std::string_view name) const = 0;
};

// The declarations of document's type declaration; none when there is no document, no document
// type, or a document type that offers no lookup.
const TIcDeclarationLookup* DeclarationsOf(const TIcXMLDocument* document);

}  // namespace tessaro::xml
