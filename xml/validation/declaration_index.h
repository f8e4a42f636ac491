#pragma once
// Hash indexes over a document type's declarations, built in one pass, so the checks of a
// validation find declarations in constant time instead of walking the declaration list for
// every element and attribute. Each lookup answers exactly as the document type's own walk
// does: the first declaration of a name binds, and element and attribute names ignore ASCII
// letter case where getElementDecl, getAttListDecl and getAttDef ignore it. The index keeps
// pointers to the declarations and views of their names: it is valid while the declarations
// stay as they were when it was built.

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "xml/dom/attr.h"
#include "xml/dom/name_index.h"

namespace tessaro::xml {

class TIcAttDef;
class TIcAttListDecl;
class TIcDocumentType;
class TIcElementDecl;

class TDeclarationIndex {
 public:
  // An attribute-list declaration with its definitions by name (the first of a name binds) and
  // all of its #REQUIRED definitions in the order declared.
  struct TAttList {
    TIcAttListDecl* Declaration = nullptr;
    TFoldedMap<TIcAttDef*> Definitions;
    std::vector<const TIcAttDef*> Required;
  };

  // Indexes documentType's declarations; with none, every lookup finds nothing.
  explicit TDeclarationIndex(const TIcDocumentType* documentType);

  // getElementDecl: the first element declaration of that name, letter case ignored.
  TIcElementDecl* ElementDecl(std::string_view name) const;
  // How many element declarations carry exactly that name.
  std::size_t ElementDeclCount(std::string_view name) const;
  // getAttListDecl: the attribute-list declaration for that element, letter case ignored.
  const TAttList* AttList(std::string_view elementName) const;
  // getAttDef of that declaration.
  static TIcAttDef* AttDef(const TAttList& list, std::string_view name);
  // The declared type of that attribute of that element; nullopt without declaration or
  // definition (such attributes count as CDATA).
  std::optional<TAttrType> AttributeType(std::string_view elementName, std::string_view attributeName) const;
  // Whether some attribute definition is of that type.
  bool Declares(TAttrType type) const { return FTypes.contains(type); }
  // Whether a notation of exactly that name is declared.
  bool HasNotation(std::string_view name) const;
  // Whether an unparsed general entity of exactly that name is declared.
  bool IsUnparsedEntity(std::string_view name) const;

 private:
  TFoldedMap<TIcElementDecl*> FElementDecls;
  std::unordered_map<std::string_view, std::size_t> FElementDeclCounts;
  TFoldedMap<TAttList> FAttLists;
  std::unordered_set<TAttrType> FTypes;
  std::unordered_set<std::string_view> FNotations;
  std::unordered_set<std::string_view> FUnparsedEntities;
};

}  // namespace tessaro::xml
