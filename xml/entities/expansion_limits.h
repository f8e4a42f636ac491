#pragma once
// The budget of one value's entity expansion, which enforces the expansion bounds of
// xml/limits.h; past them the expansion fails with EIcXMLParserError.

#include <cstddef>
#include <string_view>

#include "xml/limits.h"
#include "xml/messages.h"

namespace tessaro::xml {

class TIcXMLDocument;

// The expansion of one value: how deep it stands and how much it has produced. The errors carry
// the line and source name of the document's parser when one is assigned, else none.
class TExpansionBudget {
 public:
  // document may be none (nodes of temporary lists); then only the value's own bounds apply.
  explicit TExpansionBudget(TIcXMLDocument* document) : FDocument(document) {}
  TExpansionBudget(const TExpansionBudget&) = delete;
  TExpansionBudget& operator=(const TExpansionBudget&) = delete;

  // Opens the replacement text of entity name; raises TXMLMessage::ExpansionTooDeep when that makes
  // more than kMaxEntityExpansionDepth open at once. Every Enter that returns needs a Leave.
  void Enter(std::string_view name);
  void Leave() { --FDepth; }
  // Counts a resolved reference to entity name whose replacement text has that many bytes;
  // raises TXMLMessage::ExpansionTooLarge or DocumentExpansionTooLarge past the bounds.
  void Spend(std::string_view name, std::size_t bytes);

  int Depth() const { return FDepth; }
  std::size_t Spent() const { return FSpent; }

  // While set, the base rule leaves predefined and character references as they stand: the
  // replacement text is then read as markup, which resolves them itself, once, so "&lt;" there
  // stays text instead of opening a tag.
  bool KeepsReferencesForMarkup() const { return FKeepReferences; }
  void SetKeepsReferencesForMarkup(bool on) { FKeepReferences = on; }

 private:
  [[noreturn]] void Raise(TXMLMessage message, std::string_view name) const;

  TIcXMLDocument* FDocument;
  int FDepth = 0;
  std::size_t FSpent = 0;
  bool FKeepReferences = false;
};

// Enter on construction, Leave on destruction.
class TExpansionLevel {
 public:
  TExpansionLevel(TExpansionBudget& budget, std::string_view name) : FBudget(budget) { FBudget.Enter(name); }
  ~TExpansionLevel() { FBudget.Leave(); }
  TExpansionLevel(const TExpansionLevel&) = delete;
  TExpansionLevel& operator=(const TExpansionLevel&) = delete;

 private:
  TExpansionBudget& FBudget;
};

// One entity's expansion in the order every reference keeps: rewrite (which returns the size of
// the replacement text it made) runs one level deeper for entity name, then that size is spent.
template <class Rewrite>
void ExpandOneLevel(TExpansionBudget& budget, std::string_view name, Rewrite&& rewrite) {
  std::size_t bytes = 0;
  {
    TExpansionLevel level(budget, name);
    bytes = rewrite();
  }
  budget.Spend(name, bytes);
}

}  // namespace tessaro::xml
