#pragma once
// Bounds on entity expansion. Entities that refer to each other many times over ("billion
// laughs"), chains of empty entities, or an entity that refers to itself would otherwise exhaust
// memory, time or the stack; past these bounds the expansion fails with EIcXMLParserError.

#include <cstddef>
#include <string_view>

namespace tessaro::xml {

class TIcXMLDocument;

// Replacement texts opened inside one another, counted from the value being normalised.
inline constexpr int kMaxEntityExpansionDepth = 64;
// What one value may expand: the bytes of every declared entity's replacement text, nested ones
// included, plus kEntityReferenceCost per resolved entity reference (so that empty entities
// count too).
inline constexpr std::size_t kMaxEntityExpansionSize = std::size_t{16} * 1024 * 1024;
// The same measure summed over a document since it was created or cleared.
inline constexpr std::size_t kMaxDocumentExpansionSize = std::size_t{128} * 1024 * 1024;
inline constexpr std::size_t kEntityReferenceCost = 64;
// The largest external resource (file or URL) read into memory.
inline constexpr std::size_t kMaxExternalResourceSize = std::size_t{64} * 1024 * 1024;

// The messages; "%s" is the name of the entity being expanded when the bound was crossed.
inline constexpr std::string_view kExpansionTooDeepMessage =
    "Entity \"%s\" is nested more than 64 levels deep (does an entity refer to itself?).";
inline constexpr std::string_view kExpansionTooLargeMessage =
    "Entity \"%s\" expands the value beyond the limit of 16777216 bytes.";
inline constexpr std::string_view kDocumentExpansionTooLargeMessage =
    "Entity \"%s\" expands the document beyond the limit of 134217728 bytes.";

// The expansion of one value: how deep it stands and how much it has produced. The errors carry
// the line and source name of the document's parser when one is assigned, else none.
class TExpansionBudget {
 public:
  // document may be none (nodes of temporary lists); then only the value's own bounds apply.
  explicit TExpansionBudget(TIcXMLDocument* document) : FDocument(document) {}
  TExpansionBudget(const TExpansionBudget&) = delete;
  TExpansionBudget& operator=(const TExpansionBudget&) = delete;

  // Opens the replacement text of entity name; raises kExpansionTooDeepMessage when that makes
  // more than kMaxEntityExpansionDepth open at once. Every Enter that returns needs a Leave.
  void Enter(std::string_view name);
  void Leave() { --FDepth; }
  // Counts a resolved reference to entity name whose replacement text has that many bytes;
  // raises kExpansionTooLargeMessage or kDocumentExpansionTooLargeMessage past the bounds.
  void Spend(std::string_view name, std::size_t bytes);

  int Depth() const { return FDepth; }
  std::size_t Spent() const { return FSpent; }

  // While set, the base rule leaves predefined and character references as they stand: the
  // replacement text is then read as markup, which resolves them itself, once, so "&lt;" there
  // stays text instead of opening a tag.
  bool KeepsReferencesForMarkup() const { return FKeepReferences; }
  void SetKeepsReferencesForMarkup(bool on) { FKeepReferences = on; }

 private:
  [[noreturn]] void Raise(std::string_view pattern, std::string_view name) const;

  TIcXMLDocument* FDocument;
  int FDepth = 0;
  std::size_t FSpent = 0;
  bool FKeepReferences = false;
};

// Enter on construction, Leave on destruction.
class TExpansionLevel {
 public:
  TExpansionLevel(TExpansionBudget& budget, std::string_view name) : FBudget(budget) {
    FBudget.Enter(name);
  }
  ~TExpansionLevel() { FBudget.Leave(); }
  TExpansionLevel(const TExpansionLevel&) = delete;
  TExpansionLevel& operator=(const TExpansionLevel&) = delete;

 private:
  TExpansionBudget& FBudget;
};

}  // namespace tessaro::xml
