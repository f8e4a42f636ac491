#pragma once
// The base of entity and character references (&name; and %name;): the name is the text
// between the opening character and the semicolon, the value the replacement text once resolved.

#include <optional>
#include <string>
#include <string_view>

#include "xml/entities/expansion_limits.h"
#include "xml/dom/node.h"

namespace tessaro::xml {

// What a reference's name denotes, fixed when the reference is made.
enum class TReferenceKind : char {
  ParameterEntity = 'A',
  InternalGeneralEntity = 'B',
  ExternalParsedEntity = 'C',
  UnparsedEntity = 'D',
  CharacterReference = 'E',
  Undeclared = 'F',
};

// The kind of a reference named name in document, from the declarations read so far: a name
// starting with "#" is a character reference; else the first entity declaration of that name
// (ASCII letter case ignored) decides; Undeclared without document, document type or
// declaration. The kind does not depend on whether the reference was written with "&" or "%".
TReferenceKind ReferenceKindOf(std::string_view name, const TIcXMLDocument* document);
// ReferenceKindOf for the name of a predefined entity (amp, apos, quot, lt, gt): the same answer,
// without a lookup while the document declares none of those names.
TReferenceKind KindOfPredefinedReference(std::string_view name, const TIcXMLDocument* document);

class TIcCustomEntityDecl;

// The entity declaration a reference named name denotes in document, as the reference objects
// find it: the first of that name, ASCII letter case ignored; none for character references
// ("#..."), undeclared names and without document or document type.
const TIcCustomEntityDecl* DeclarationOfReference(std::string_view name, const TIcXMLDocument* document);
// The kind of a reference named name that denotes declaration (DeclarationOfReference), as
// ReferenceKindOf gives it.
TReferenceKind KindOfDeclared(std::string_view name, const TIcCustomEntityDecl* declaration);

class TIcCustomReference : public TIcXMLNode {
 public:
  TReferenceKind kind() const { return FKind; }

  // Computes the replacement text into the value; false when the reference can't be resolved.
  virtual bool Resolve() = 0;

 protected:
  // The name is not checked: character references ("#65") are no names. The kind is given.
  TIcCustomReference(std::string name, TIcXMLDocument* ownerDocument, TReferenceKind kind);
  // The kind is computed from the document's declarations (ReferenceKindOf). A reference made
  // while another value is expanded shares that expansion's budget; without one it has its own.
  TIcCustomReference(std::string name, TIcXMLDocument* ownerDocument, TExpansionBudget* budget);

  TExpansionBudget& Budget();
  // The entity declaration the name denoted at creation; none for character references and
  // undeclared names.
  const TIcCustomEntityDecl* Declaration() const { return FDeclaration; }
  // Takes the declared entity's value and normalises it one expansion level deeper, charging the
  // result to the budget. False, with an empty value, when the name denotes no declaration.
  bool ExpandDeclaredValue();

 private:
  TReferenceKind FKind;
  const TIcCustomEntityDecl* FDeclaration = nullptr;
  TExpansionBudget* FBudget = nullptr;
  std::optional<TExpansionBudget> FOwnBudget;
};

}  // namespace tessaro::xml
