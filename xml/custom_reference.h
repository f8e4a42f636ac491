#pragma once
// The base of entity and character references (&name; and %name;): the name is the text
// between the opening character and the semicolon, the value the replacement text once resolved.

#include <string>

#include "xml/node.h"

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

class TIcCustomReference : public TIcXMLNode {
 public:
  TReferenceKind kind() const { return FKind; }

  // Computes the replacement text into the value; false when the reference can't be resolved.
  virtual bool Resolve() = 0;

 protected:
  // The name is not checked: character references ("#65") are no names.
  TIcCustomReference(std::string name, TIcXMLDocument* ownerDocument, TReferenceKind kind);

 private:
  TReferenceKind FKind;
};

}  // namespace tessaro::xml
