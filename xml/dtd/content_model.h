#pragma once
// The content model of an element declaration: the root model, the groups inside it and the
// name particles at its leaves, one node class for all three. A particle's occurrence is kept
// in its node type, so a model whose occurrence was never set keeps type 17 (exactly once).

#include <string>
#include <string_view>

#include "xml/dom/node.h"
#include "xml/dom/node_list.h"

namespace tessaro::xml {

// What a model allows as content. A leaf copies its group's kind; a nested group is Children.
enum class TContentKind : char {
  Empty = '-',
  Any = '.',
  Mixed = '/',
  Children = '0',
};

// Occurrence codes, stored as the particle's node type. The codes are fixed by the library's
// node type numbering, not by the signs written in a DTD: "*" in a DTD is ZeroOrMore ('+').
namespace Occurrence {
inline constexpr TNodeType Once = ')';
inline constexpr TNodeType Optional = '(';
inline constexpr TNodeType OneOrMore = '*';
inline constexpr TNodeType ZeroOrMore = '+';
}  // namespace Occurrence

// The occurrence code of a sign written after a particle or group: "?", "*", "+"; any other
// text (the empty one included) is Once.
TNodeType OccurrenceOfSign(std::string_view sign);

class TIcContentModel : public TIcXMLNode {
 public:
  // A root model or a group of that kind, no name, separator ",".
  TIcContentModel(TContentKind kind, TIcXMLDocument* ownerDocument);
  // A leaf naming an element type. The name is kept as written (a name token is allowed).
  TIcContentModel(std::string name, TIcXMLDocument* ownerDocument, TContentKind kind);
  ~TIcContentModel() override;

  TContentKind kind() const { return FKind; }
  // ',' for a sequence, '|' for a choice.
  char separator() const { return FSeparator; }
  void SetSeparator(char separator) { FSeparator = separator; }
  // The occurrence code; Once for a model whose occurrence was never set.
  TNodeType occurrence() const;
  void SetOccurrence(TNodeType occurrence) { setNodeType(occurrence); }
  // Whether this is a leaf naming an element type.
  bool IsLeaf() const { return !nodeName().empty(); }

  TIcNodeList& particles() { return FParticles; }
  const TIcNodeList& particles() const { return FParticles; }

  // Appends particle (a group or a leaf), which becomes a child of this model. Returns it.
  TIcContentModel* AddParticle(std::unique_ptr<TIcContentModel> particle);
  // Creates a leaf of this model's kind with that occurrence and appends it. In a mixed model a
  // name already present with that occurrence (letter case ignored) raises EIcDOMException code
  // 14 "Duplicate typesdeclaration is not allowed in mixed content." and adds nothing.
  TIcContentModel* AddNamedParticle(std::string name, TNodeType occurrence);

  // The model as a DTD writes it: a leaf its name; " EMPTY", " ANY"; "(#PCDATA|a|b)*"; a
  // group "(a,b?)" with its own occurrence sign. The indent is not used.
  void WriteToStream(TXMLStream& stream, int indent) override;

 private:
  TContentKind FKind;
  char FSeparator = ',';
  TIcNodeList FParticles;
};

}  // namespace tessaro::xml
