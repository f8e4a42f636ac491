/*
 * Implements the state shared by the checks of one validation. The constructor indexes the
 * document type's declarations. IdCopies builds counts of ID values on first use, either from the
 * document's ID attribute list or from its own collection of the tree. IdAttributeCount caches its
 * result for the last element asked about. MixedAllows and EnumerationContains cache name sets
 * keyed by the model or enumeration address. Report enforces the finding limit, and
 * CollectAttributesOfType walks an element tree to gather attributes of one declared type.
 */
#include "xml/validation/validation_context.h"

#include <vector>

#include "xml/dtd/att_def.h"
#include "xml/dtd/content_model.h"
#include "xml/dom/document.h"
#include "xml/dtd/document_type.h"
#include "xml/dom/element.h"
#include "xml/dtd/enumeration.h"
#include "xml/dom/node_list.h"
#include "xml/messages.h"
#include "xml/entities/value_rules.h"
#include "xml/entities/bound_parser.h"

namespace tessaro::xml {

namespace {

const TIcDocumentType* DocumentTypeOf(const TIcXMLDocument* document) {
  return document ? document->doctype() : nullptr;
}

}  // namespace

TValidationContext::TValidationContext(TIcXMLDocument* document, std::size_t maxFindings)
    : FDocument(document), FDeclarations(DocumentTypeOf(document)), FMaxFindings(maxFindings) {}

TValidationContext::~TValidationContext() = default;

std::size_t TValidationContext::IdCopies(std::string_view value) {
  // The counts are built on the first call only; later calls read the map.
  if (!FIdsIndexed) {
    FIdsIndexed = true;
    const TIcNodeList* ids = FDocument ? FDocument->IDAttributes() : nullptr;
    // When the document holds no ID list, the context collects one and owns it for its whole
    // lifetime.
    if (!ids && FDocument) {
      FOwnIds = std::make_unique<TIcNodeList>(FDocument);
      if (const TIcXMLElement* root = FDocument->documentElement()) {
        CollectAttributesOfType(*root, TAttrType::ID, FDeclarations, *FOwnIds);
      }
      ids = FOwnIds.get();
    }
    if (ids) {
      for (const TIcXMLNode* copy = ids->firstNode(); copy; copy = copy->nextSibling()) {
        // try_emplace starts each value at zero, so values x, y, x give x the count 2 and y the
        // count 1.
        ++FIdCopies.try_emplace(copy->nodeValue()).first->second;
      }
    }
  }
  const auto found = FIdCopies.find(value);
  return found == FIdCopies.end() ? 0 : found->second;
}

std::size_t TValidationContext::IdAttributeCount(const TIcContainer& element) {
  // Only the last element is remembered; asking alternately about two elements recounts each time.
  if (FIdCountElement != &element) {
    FIdCountElement = &element;
    FIdCount = 0;
    const TDeclarationIndex::TAttList* list = FDeclarations.AttList(element.nodeName());
    // Without an attribute-list declaration the loop never starts and the count stays 0.
    for (const TIcXMLNode* child = list ? element.firstChild() : nullptr; child;
         child = child->nextSibling()) {
      if (child->nodeType() != NodeType::Attribute) continue;
      const TIcAttDef* definition = TDeclarationIndex::AttDef(*list, child->nodeName());
      if (definition && definition->attributeType() == TAttrType::ID) ++FIdCount;
    }
  }
  return FIdCount;
}

bool TValidationContext::MixedAllows(const TIcContentModel& model, std::string_view childName) {
  // Sets are keyed by the model's address, so each model is walked once per context.
  auto [entry, added] = FMixedNames.try_emplace(&model);
  if (added) {
    // The walk of getNamedItem with no type: the first particle and the later ones of its type.
    const TIcXMLNode* first = model.particles().firstNode();
    for (const TIcXMLNode* node = first; node; node = node->NextSameType()) {
      entry->second.insert(node->nodeName());
    }
  }
  return entry->second.contains(childName);
}

bool TValidationContext::EnumerationContains(const TIcEnumeration& values, std::string_view value) {
  // Each enumeration's values are put into a set on first use and compared exactly afterwards.
  auto [entry, added] = FEnumerations.try_emplace(&values);
  if (added) {
    for (const TIcXMLNode* node = values.values().firstNode(); node; node = node->nextSibling()) {
      entry->second.insert(node->nodeName());
    }
  }
  return entry->second.contains(value);
}

void TValidationContext::Report(std::string message, TIcXMLNode* node) {
  if (Stopped()) return;
  TIcBoundParser& parser = ParserOf(FDocument);
  // With maxFindings 3, the first two reports go through, the third becomes TooManyFindings, and
  // Stopped then holds.
  if (++FReported < FMaxFindings) {
    parser.AddValidationError(std::move(message), node);
  } else {
    parser.AddValidationError(std::string(MessageText(TXMLMessage::TooManyFindings)), FDocument);
  }
}

void CollectAttributesOfType(const TIcXMLElement& root, TAttrType type, const TDeclarationIndex& declarations,
                             TIcNodeList& list) {
  // Without a definition of that type only CDATA, the type of undeclared attributes, can occur.
  if (type != TAttrType::CDATA && !declarations.Declares(type)) return;
  // Pre-order with an explicit stack: children are pushed last to first, so they come off in
  // document order.
  std::vector<const TIcXMLElement*> pending{&root};
  std::vector<const TIcXMLElement*> children;
  while (!pending.empty()) {
    const TIcXMLElement* element = pending.back();
    pending.pop_back();
    children.clear();
    // The attribute list is looked up once per element, not once per attribute.
    const TDeclarationIndex::TAttList* definitions = declarations.AttList(element->nodeName());
    for (const TIcXMLNode* child = element->firstChild(); child; child = child->nextSibling()) {
      if (child->nodeType() == NodeType::Attribute) {
        const TIcAttDef* definition =
            definitions ? TDeclarationIndex::AttDef(*definitions, child->nodeName()) : nullptr;
        // An attribute without a definition, or on an element without a list, is treated as CDATA.
        const TAttrType declared = definition ? definition->attributeType() : TAttrType::CDATA;
        const auto* attribute = dynamic_cast<const TIcXMLAttr*>(child);
        if (attribute && declared == type) list.setNamedItem(attribute->cloneNode());
      } else if (const auto* childElement = dynamic_cast<const TIcXMLElement*>(child)) {
        children.push_back(childElement);
      }
    }
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

}  // namespace tessaro::xml
