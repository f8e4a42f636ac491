/*
 * Builds, in one walk over the document type's declaration list, the lookup tables that the
 * validation checks query. It indexes element declarations by name together with a per-name count,
 * and attribute-list declarations with their definitions and #REQUIRED members. It also records
 * the set of attribute types in use, notation names and unparsed general entity names. The
 * constructor fills every table and the lookup methods only read them, answering null, zero,
 * nullopt or false for a name that was never indexed. AttributeType chains AttList and AttDef.
 */
#include "xml/validation/declaration_index.h"

#include "xml/dtd/att_def.h"
#include "xml/dtd/att_list_decl.h"
#include "xml/dtd/document_type.h"
#include "xml/dtd/element_decl.h"
#include "xml/entities/entity_decl.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

TDeclarationIndex::TDeclarationIndex(const TIcDocumentType* documentType) {
  // With no document type every table stays empty, so each lookup finds nothing.
  if (!documentType) return;
  for (TIcXMLNode* node = documentType->declarations().firstNode(); node; node = node->nextSibling()) {
    switch (node->nodeType()) {
      case NodeType::ElementDecl:
        // A node of this type that is no declaration still hides later ones of its name, as in
        // the list's own walk; it just declares nothing.
        FElementDecls.emplace(node->nodeName(), dynamic_cast<TIcElementDecl*>(node));
        // This map compares names exactly while FElementDecls folds letter case, so declarations
        // "a" and "A" each count 1 here.
        ++FElementDeclCounts[node->nodeName()];
        break;
      case NodeType::AttListDecl: {
        // try_emplace adds only the first list of a name; a later list of the same name leaves the
        // entry as it is and is skipped.
        auto [entry, added] = FAttLists.try_emplace(node->nodeName());
        if (!added) break;
        auto* list = dynamic_cast<TIcAttListDecl*>(node);
        // The entry keeps a null Declaration when the cast fails; AttList then answers null, but
        // the entry still hides later lists of that name.
        entry->second.Declaration = list;
        if (!list) break;
        for (TIcXMLNode* item = list->definitions().firstNode(); item; item = item->nextSibling()) {
          if (item->nodeType() != NodeType::AttDef) continue;
          auto* definition = dynamic_cast<TIcAttDef*>(item);
          // emplace keeps the first definition of a name, so a later duplicate never replaces it.
          entry->second.Definitions.emplace(item->nodeName(), definition);
          // Recording every type used lets Declares skip whole-tree collections for types no
          // definition has.
          if (definition) FTypes.insert(definition->attributeType());
          if (definition && definition->defaultKind() == TDefaultKind::Required) {
            entry->second.Required.push_back(definition);
          }
        }
        break;
      }
      case NodeType::Notation:
        FNotations.insert(node->nodeName());
        break;
      case NodeType::EntityDecl:
        // Only general entities that are unparsed are indexed; parsed entities and failed casts
        // add nothing.
        if (const auto* entity = dynamic_cast<const TIcGEntityDecl*>(node); entity && entity->IsUnparsed()) {
          FUnparsedEntities.insert(entity->nodeName());
        }
        break;
      default:
        break;
    }
  }
}

TIcElementDecl* TDeclarationIndex::ElementDecl(std::string_view name) const {
  const auto found = FElementDecls.find(name);
  return found == FElementDecls.end() ? nullptr : found->second;
}

std::size_t TDeclarationIndex::ElementDeclCount(std::string_view name) const {
  const auto found = FElementDeclCounts.find(name);
  return found == FElementDeclCounts.end() ? 0 : found->second;
}

const TDeclarationIndex::TAttList* TDeclarationIndex::AttList(std::string_view elementName) const {
  const auto found = FAttLists.find(elementName);
  // An entry whose Declaration is null is answered as if no list were declared.
  if (found == FAttLists.end() || !found->second.Declaration) return nullptr;
  return &found->second;
}

TIcAttDef* TDeclarationIndex::AttDef(const TAttList& list, std::string_view name) {
  const auto found = list.Definitions.find(name);
  return found == list.Definitions.end() ? nullptr : found->second;
}

std::optional<TAttrType> TDeclarationIndex::AttributeType(std::string_view elementName,
                                                          std::string_view attributeName) const {
  const TAttList* list = AttList(elementName);
  if (!list) return std::nullopt;
  const TIcAttDef* definition = AttDef(*list, attributeName);
  if (!definition) return std::nullopt;
  return definition->attributeType();
}

bool TDeclarationIndex::HasNotation(std::string_view name) const { return FNotations.contains(name); }

bool TDeclarationIndex::IsUnparsedEntity(std::string_view name) const {
  return FUnparsedEntities.contains(name);
}

}  // namespace tessaro::xml
