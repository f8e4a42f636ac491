#pragma once
// What the checks of one validation share: the index of the document type's declarations, the
// values of the document's ID attributes with their counts, and caches of the allowed names of
// mixed models and enumerations. Built once per validation, so each element and attribute is
// checked in constant time whatever the size of the DTD or the number of IDs. Findings go to the
// document's parser.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "xml/validation/content_model_analyzer.h"
#include "xml/validation/declaration_index.h"

namespace tessaro::xml {

class TIcContainer;
class TIcContentModel;
class TIcEnumeration;
class TIcNodeList;
class TIcXMLDocument;
class TIcXMLElement;
class TIcXMLNode;

class TValidationContext {
 public:
  static constexpr std::size_t kMaxFindings = 1'000'000;

  // Indexes the declarations of document's type declaration (none without document or document
  // type). The context must not outlive a change of those declarations or of the document's ID
  // attribute list.
  explicit TValidationContext(TIcXMLDocument* document, std::size_t maxFindings = kMaxFindings);
  ~TValidationContext();

  const TDeclarationIndex& Declarations() const { return FDeclarations; }

  // How many copies in the document's ID attribute list have exactly that value. The list is the
  // one the document holds during the reader's validation; without one, the ID attributes of the
  // document element's tree are collected once, on first use.
  std::size_t IdCopies(std::string_view value);
  // How many attributes of element are declared of type ID (counted once for the element whose
  // attributes are being checked).
  std::size_t IdAttributeCount(const TIcContainer& element);
  // Whether a mixed model names childName among the particles that share its first particle's
  // occurrence, letter case ignored (getNamedItem with no type).
  bool MixedAllows(const TIcContentModel& model, std::string_view childName);
  // The choice groups of the models met so far, shared by the content-model matches.
  TChoiceLeaves& Choices() { return FChoices; }
  // Whether values holds exactly value.
  bool EnumerationContains(const TIcEnumeration& values, std::string_view value);

  // Appends a finding to the document's parser; raises the document's "not assigned" error when
  // it has none. Some findings repeat once for every other holder of a value or declaration, so
  // their number can grow with the square of the input; after kMaxFindings of them one last
  // finding, TooManyFindings on the document, says that the validation stopped, and later
  // reports are dropped: maxFindings findings in all.
  void Report(std::string message, TIcXMLNode* node);
  // Whether the limit was reached: the checks stop.
  bool Stopped() const { return FReported >= FMaxFindings; }

 private:
  TIcXMLDocument* FDocument;
  TDeclarationIndex FDeclarations;
  std::size_t FMaxFindings;
  std::size_t FReported = 0;
  bool FIdsIndexed = false;
  std::unique_ptr<TIcNodeList> FOwnIds;
  // The values are copied in: a value compared in the map's own node costs no further trip to
  // memory, which matters with tens of thousands of IDs.
  struct TValueHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view value) const noexcept {
      return std::hash<std::string_view>()(value);
    }
  };
  std::unordered_map<std::string, std::size_t, TValueHash, std::equal_to<>> FIdCopies;
  const TIcContainer* FIdCountElement = nullptr;
  std::size_t FIdCount = 0;
  std::unordered_map<const TIcContentModel*, TFoldedSet> FMixedNames;
  std::unordered_map<const TIcEnumeration*, std::unordered_set<std::string_view>> FEnumerations;
  TChoiceLeaves FChoices;
};

// Appends to list a clone of every attribute declared of type type (attributes without
// declaration count as CDATA) of root and of each element below it, depth first in document
// order, looking the types up in declarations.
void CollectAttributesOfType(const TIcXMLElement& root, TAttrType type, const TDeclarationIndex& declarations,
                             TIcNodeList& list);

}  // namespace tessaro::xml
