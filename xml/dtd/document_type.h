#pragma once
// The document type node: the name of the root element a document declares and every
// declaration of its internal and external DTD subsets, in the order they were read. Its public
// and system identifiers name the external subset. It answers the declaration lookups that
// references and value rules make (TIcDeclarationLookup).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "xml/dtd/att_list_decl.h"
#include "xml/dom/declaration_lookup.h"
#include "xml/dom/name_index.h"
#include "xml/dtd/element_decl.h"
#include "xml/entities/entity_decl.h"
#include "xml/entities/external_node.h"
#include "xml/dom/node_list.h"
#include "xml/dtd/notation.h"

namespace tessaro::xml {

class TIcDocumentType : public TIcExternalNode, public TIcDeclarationLookup {
 public:
  // The name must be an XML name (EIcDOMException code 5 otherwise). No declarations. Attach it
  // to its document with TIcXMLDocument::setDoctype.
  TIcDocumentType(const std::string& name, TIcXMLDocument* ownerDocument);
  ~TIcDocumentType() override;

  // The declaration list (owner node: this document type): element declarations, attribute-list
  // declarations, entity declarations, notations, comments and processing instructions.
  TIcNodeList& declarations() { return FDeclarations; }
  const TIcNodeList& declarations() const { return FDeclarations; }

  // Appends; a second declaration of a name is kept too (validation reports it). Returns it.
  TIcElementDecl* AddElementDecl(std::unique_ptr<TIcElementDecl> declaration);
  // The first element declaration of that name, letter case ignored; none when there is none.
  TIcElementDecl* getElementDecl(std::string_view name) const;

  // Appends declaration and returns true when there is no attribute-list declaration for its
  // element yet. Otherwise merges it into the existing one: each of its definitions whose name
  // the existing one lacks is added as a clone (the first definition binds); the result is false
  // and declaration stays with the caller, its definitions no longer marked as its children.
  bool AddAttListDecl(std::unique_ptr<TIcAttListDecl>& declaration);
  // The attribute-list declaration for that element, letter case ignored; none when none.
  TIcAttListDecl* getAttListDecl(std::string_view elementName) const;

  // Appends declaration and returns true, unless an entity of that name, general or parameter,
  // is declared already: then false, nothing added, declaration stays with the caller.
  bool AddEntityDecl(std::unique_ptr<TIcCustomEntityDecl>& declaration);
  // The first entity declaration of that name, general or parameter, letter case ignored.
  TIcCustomEntityDecl* getEntityDecl(std::string_view name) const override;
  // Kept with the declaration list's change count, so it costs a comparison while the list
  // stands still.
  bool MayDeclarePredefinedEntity() const override;

  // Appends; returns the notation.
  TIcNotation* AddNotation(std::unique_ptr<TIcNotation> notation);
  // The first notation of exactly that name (letter case counting); none when there is none.
  TIcNotation* getNotation(std::string_view name) const;

  // Append a comment or processing instruction met in a subset; return it.
  TIcXMLNode* appendComment(std::unique_ptr<TIcXMLNode> comment);
  TIcXMLNode* appendProcessingInstruction(std::unique_ptr<TIcXMLNode> instruction);

  // TIcDeclarationLookup.
  std::optional<TAttrType> DeclaredAttributeType(std::string_view elementName,
                                                 std::string_view attributeName) const override;
  bool HasNotation(std::string_view name) const override;

  // Reads the external subset named by the identifiers (ReadExternal) and, when something was
  // read, parses it into this document type's document with a TDTDParser. A malformed subset
  // raises EIcXMLParserError with the message, line and source name (the system identifier) of
  // the error; a resource that cannot be read is no error and changes nothing. Needs the
  // document's parser for its options.
  void LoadExternal() override;

  // "<!DOCTYPE name"; without identifiers the declarations in " [" ... "]>", each at indent 3;
  // with them " PUBLIC" or " SYSTEM" and the identifiers, then " []>" (the declarations are
  // not written). Ends with CR LF.
  void WriteToStream(TXMLStream& stream, int indent) override;

  // The document-type checks of the validation step, reported to the document's parser: a
  // missing document element (then nothing else), a root name other than this name (letter case
  // counting), each element declaration once for every other declaration of exactly its name,
  // an external entity in a standalone document, an unparsed entity whose notation is not
  // declared.
  void Validate() override;

 private:
  // Appends node to the declarations and keeps the index current.
  template <class T>
  T* Append(std::unique_ptr<T> node) {
    T* added = FDeclarations.setNamedItem(std::move(node));
    FIndex.Appended(added);
    return added;
  }

  TIcNodeList FDeclarations;
  // The lookups by name: a DTD may hold many thousands of declarations.
  TNameIndex FIndex{FDeclarations,
                    {NodeType::EntityDecl, NodeType::ElementDecl, NodeType::AttListDecl, NodeType::Notation}};
  // MayDeclarePredefinedEntity and the list's change count it was found at.
  mutable bool FPredefinedDeclared = true;
  mutable std::uint64_t FPredefinedSeen = FDeclarations.Changes() - 1;
};

}  // namespace tessaro::xml
