/*
 * Keeps a document type's declarations in one node list and answers name lookups through an index
 * kept alongside it. Every addition goes through Append, which inserts into the list and informs
 * the index, so the getters stay in step with the list. Attribute-list and entity additions apply
 * first-binds rules, merging attribute definitions into an existing list. The predefined-entity
 * check is cached against the list's change count. LoadExternal reads the external subset into a
 * TDTDParser, which calls back into these add methods, and DeclarationsOf reaches a document's
 * lookup interface through its doctype node.
 */
#include "xml/dtd/document_type.h"

#include <typeinfo>

#include "xml/dom/document.h"
#include "xml/dtd/dtd_parser.h"
#include "xml/entities/reference.h"
#include "xml/input/file_stream.h"
#include "xml/parser_error.h"

namespace tessaro::xml {

// FDeclarations is owned by this node. FIndex is declared after it and built from it in its member
// initializer, so it depends on that declaration order.
TIcDocumentType::TIcDocumentType(const std::string& name, TIcXMLDocument* ownerDocument)
    : TIcExternalNode(name, ownerDocument, NodeType::DocumentType), FDeclarations(ownerDocument, this) {}

TIcDocumentType::~TIcDocumentType() = default;

TIcElementDecl* TIcDocumentType::AddElementDecl(std::unique_ptr<TIcElementDecl> declaration) {
  return Append(std::move(declaration));
}

TIcElementDecl* TIcDocumentType::getElementDecl(std::string_view name) const {
  return static_cast<TIcElementDecl*>(FIndex.Find(name, NodeType::ElementDecl));
}

// The declaration is taken by reference so that, when it is merged, ownership stays with the
// caller.
bool TIcDocumentType::AddAttListDecl(std::unique_ptr<TIcAttListDecl>& declaration) {
  if (!declaration) return false;
  TIcAttListDecl* existing = getAttListDecl(declaration->nodeName());
  if (!existing) {
    Append(std::move(declaration));
    return true;
  }
  TIcNodeList& given = declaration->definitions();
  for (TIcXMLNode* node = given.firstNode(); node; node = node->nextSibling()) {
    // Every given definition is detached, including the ones skipped. Only clones of the missing
    // ones are added; for an existing list with a and given a and b, only b is added and the
    // result is false.
    node->SetParentNode(nullptr);
    if (existing->getAttDef(node->nodeName())) continue;
    std::unique_ptr<TIcXMLNode> clone = node->cloneNode();
    std::unique_ptr<TIcAttDef> definition(static_cast<TIcAttDef*>(clone.release()));
    existing->AddAttDef(definition);
  }
  return false;
}

TIcAttListDecl* TIcDocumentType::getAttListDecl(std::string_view elementName) const {
  return static_cast<TIcAttListDecl*>(FIndex.Find(elementName, NodeType::AttListDecl));
}

bool TIcDocumentType::AddEntityDecl(std::unique_ptr<TIcCustomEntityDecl>& declaration) {
  // The first declaration of a name binds.
  if (!declaration || getEntityDecl(declaration->nodeName())) return false;
  Append(std::move(declaration));
  return true;
}

TIcCustomEntityDecl* TIcDocumentType::getEntityDecl(std::string_view name) const {
  TIcXMLNode* found = FIndex.Find(name, NodeType::EntityDecl);
  if (!found) return nullptr;
  // Asked for nearly every reference a document reads: the two classes the reader makes are
  // recognised without a cast through the hierarchy. Any node may be retyped, hence the last
  // resort.
  const std::type_info& type = typeid(*found);
  // An exact type match avoids a dynamic_cast. A subclass of either type fails both tests and
  // takes the dynamic_cast below.
  if (type == typeid(TIcGEntityDecl)) return static_cast<TIcGEntityDecl*>(found);
  if (type == typeid(TIcPEntityDecl)) return static_cast<TIcPEntityDecl*>(found);
  return dynamic_cast<TIcCustomEntityDecl*>(found);
}

bool TIcDocumentType::MayDeclarePredefinedEntity() const {
  // FPredefinedSeen starts one below the change count, so the first call always scans. The result
  // is true when any predefined name has an entity declaration, and it is reused until the list
  // changes again.
  if (FPredefinedSeen != FDeclarations.Changes()) {
    FPredefinedDeclared = false;
    for (const std::string_view name : PredefinedEntityNames()) {
      if (FIndex.Find(name, NodeType::EntityDecl)) FPredefinedDeclared = true;
    }
    FPredefinedSeen = FDeclarations.Changes();
  }
  return FPredefinedDeclared;
}

TIcNotation* TIcDocumentType::AddNotation(std::unique_ptr<TIcNotation> notation) {
  return Append(std::move(notation));
}

TIcNotation* TIcDocumentType::getNotation(std::string_view name) const {
  // FindExact is used here, unlike the other getters, so a notation name is matched with letter
  // case counting.
  return static_cast<TIcNotation*>(FIndex.FindExact(name, NodeType::Notation));
}

TIcXMLNode* TIcDocumentType::appendComment(std::unique_ptr<TIcXMLNode> comment) {
  return Append(std::move(comment));
}

TIcXMLNode* TIcDocumentType::appendProcessingInstruction(std::unique_ptr<TIcXMLNode> instruction) {
  return Append(std::move(instruction));
}

std::optional<TAttrType> TIcDocumentType::DeclaredAttributeType(std::string_view elementName,
                                                                std::string_view attributeName) const {
  const TIcAttListDecl* list = getAttListDecl(elementName);
  if (!list) return std::nullopt;
  const TIcAttDef* definition = list->getAttDef(attributeName);
  if (!definition) return std::nullopt;
  return definition->attributeType();
}

bool TIcDocumentType::HasNotation(std::string_view name) const { return getNotation(name) != nullptr; }

void TIcDocumentType::LoadExternal() {
  TXMLStringStream stream;
  // When ReadExternal reads nothing, nothing is parsed. Otherwise the stream is rewound so the
  // parser starts at the first byte written.
  if (!ReadExternal(stream)) return;
  stream.SetPosition(0);
  TDTDParser parser;
  try {
    parser.ParseExternalSubset(stream, *ownerDocument(), systemId());
  } catch (const EIcXMLParserError& error) {
    // The error is raised again as a plain EIcXMLParserError with the same message, line and file
    // name.
    throw EIcXMLParserError(error.Message(), error.Line(), error.FileName());
  }
}

const TIcDeclarationLookup* DeclarationsOf(const TIcXMLDocument* document) {
  // A null document and a document without a doctype node both give no lookup.
  const TIcXMLNode* doctype = document ? document->doctypeNode() : nullptr;
  if (!doctype) return nullptr;
  // Asked for every attribute and reference a document reads: the usual class is recognised
  // without a cross-cast.
  if (typeid(*doctype) == typeid(TIcDocumentType)) return static_cast<const TIcDocumentType*>(doctype);
  return dynamic_cast<const TIcDeclarationLookup*>(doctype);
}

}  // namespace tessaro::xml
