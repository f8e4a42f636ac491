#pragma once
// Entity declarations of a DTD. The value holds the replacement text: a literal value passes
// through the entity rule, an external parsed entity's value is the resource's text as read.
// General and parameter entities share one namespace.

#include <memory>
#include <string>
#include <string_view>

#include "xml/entities/external_node.h"

namespace tessaro::xml {

class TIcNodeList;
class TIcGEntityDecl;
class TIcPEntityDecl;

class TIcCustomEntityDecl : public TIcExternalNode {
 public:
  // This declaration as the kind it is, none as the other: what reference lookups ask instead of
  // casting.
  virtual const TIcGEntityDecl* AsGeneralEntity() const { return nullptr; }
  virtual const TIcPEntityDecl* AsParameterEntity() const { return nullptr; }

  // Whether the value was given as a literal (true until the reader meets an identifier).
  bool IsInternal() const { return FInternal; }
  void SetInternal(bool internal) { FInternal = internal; }

  // Stores text and applies the entity rule. An external entity refuses with EIcXMLParserError
  // "Can not set a value of an external entity." (no line). A rule that raises (see
  // NormalizeValue) leaves the value as it was.
  void SetValue(std::string text);

  // The entity rule: tab, CR and space become one space unless the character before is a
  // space, LF one space unless it follows CR; character references and references to parameter
  // entities are expanded, general entities are left as written. Raises EIcXMLParserError:
  // "Illegal character in the entity value '&&' or '%'." for a final "&" and "Illegal (empty)
  // reference name." (both with the parser's line); "Illegal character in the the entity value
  // '&&' or '%'." for a reference without ";" and "Reference to an unparsed entity is not allowed
  // in the entity value." (both without line); the expansion limits' errors.
  void NormalizeValue() override;

  // "<!ENTITY", "% " for a parameter entity, the name, and the identifiers (with NDATA and the
  // notation for an unparsed entity) or the quoted value, at the indent; then CR LF.
  void WriteToStream(TXMLStream& stream, int indent) override;

  // Reads the resource the identifiers name (ReadExternal); when something was read the value
  // becomes its text as it is. Needs the document's parser for its options (raises the
  // document's "not assigned" error without one).
  void LoadExternal() override;

 protected:
  // The name must be an XML name (EIcDOMException code 5 otherwise).
  TIcCustomEntityDecl(const std::string& name, TIcXMLDocument* ownerDocument);

 private:
  bool FInternal = true;
};

// A general entity: parsed (internal or external) or unparsed (NDATA with a notation).
class TIcGEntityDecl : public TIcCustomEntityDecl {
 public:
  TIcGEntityDecl(const std::string& name, TIcXMLDocument* ownerDocument);

  const TIcGEntityDecl* AsGeneralEntity() const override { return this; }

  bool IsUnparsed() const { return FUnparsed; }
  void SetUnparsed(bool unparsed) { FUnparsed = unparsed; }
  const std::string& notationName() const { return FNotationName; }
  void SetNotationName(std::string name) { FNotationName = std::move(name); }

  // An unparsed entity whose notation is not declared under exactly that name is reported to
  // the document's parser: "[Unparsed entity declaration: "<entity>"]: Notation name
  // "<notation>" is not declared.". Needs the parser only when there is something to report.
  void Validate() override;
  // Reads nothing for an unparsed entity.
  void LoadExternal() override;

 private:
  bool FUnparsed = false;
  std::string FNotationName;
};

class TIcPEntityDecl : public TIcCustomEntityDecl {
 public:
  TIcPEntityDecl(const std::string& name, TIcXMLDocument* ownerDocument);

  const TIcPEntityDecl* AsParameterEntity() const override { return this; }
};

// The first entity declaration named name in a declaration list (ASCII letter case ignored);
// none when there is none. For the document type's getEntityDecl.
TIcCustomEntityDecl* FindEntityDecl(const TIcNodeList& declarations, std::string_view name);
// Appends declaration to the list and returns true, unless an entity declaration of that name,
// general or parameter, is already there: then false, and declaration stays with the caller
// (the first declaration binds). For the document type's AddEntityDecl.
bool AddEntityDecl(TIcNodeList& declarations, std::unique_ptr<TIcCustomEntityDecl>& declaration);

}  // namespace tessaro::xml
