// The declaration checks of the validation step: the document type's own checks, the walk over
// the elements, the content checks of element declarations, the #REQUIRED check of
// attribute-list declarations and the value checks of attribute definitions. Findings go to the
// document's parser as records; nothing here raises for a finding. The checks look
// declarations and ID values up through a TValidationContext built once per walk.

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "xml/dtd/att_def.h"
#include "xml/dtd/att_list_decl.h"
#include "xml/dtd/content_model.h"
#include "xml/validation/content_model_analyzer.h"
#include "xml/dom/document.h"
#include "xml/dtd/document_type.h"
#include "xml/dom/element.h"
#include "xml/dtd/element_decl.h"
#include "xml/entities/entity_decl.h"
#include "xml/validation/validation_context.h"
#include "xml/messages.h"
#include "xml/entities/value_rules.h"
#include "xml/entities/bound_parser.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

using M = TXMLMessage;

// --- the document type ---

void TIcDocumentType::Validate() {
  TIcXMLDocument* document = ownerDocument();
  if (!document) return;
  const TIcXMLElement* root = document->documentElement();
  // With no root element, the error goes straight to the parser without a context or finding
  // limit, and nothing else is checked.
  if (!root) {
    ParserOf(document).AddValidationError(std::string(MessageText(M::RootNotFound)), document);
    return;
  }
  // The context indexes the declarations once; the duplicate and notation checks below use that
  // index instead of walking the list again.
  TValidationContext context(document);
  const TDeclarationIndex& index = context.Declarations();
  const auto report = [&context](std::string message, TIcXMLNode* node) {
    context.Report(std::move(message), node);
  };
  // Names are compared exactly here, so "Doc" against a root element "doc" is reported.
  if (nodeName() != root->nodeName()) {
    report(FillMessage(M::RootNameDiffers, {nodeName(), root->nodeName()}), this);
  }
  // Each declaration of a name declared k times is reported k - 1 times.
  for (TIcXMLNode* node = declarations().firstNode(); node; node = node->nextSibling()) {
    if (node->nodeType() != NodeType::ElementDecl) continue;
    const std::size_t count = index.ElementDeclCount(node->nodeName());
    // For example, a name declared 3 times yields 3 nodes times 2 reports each, 6 findings in all,
    // unless the limit stops the loop first.
    for (std::size_t i = 1; i < count && !context.Stopped(); ++i) {
      report(FillMessage(M::ElementDeclaredTwice, {node->nodeName()}), node);
    }
  }
  const bool standalone = document->standalone();
  for (TIcXMLNode* node = declarations().firstNode(); node; node = node->nextSibling()) {
    if (node->nodeType() != NodeType::EntityDecl) continue;
    auto* entity = dynamic_cast<TIcCustomEntityDecl*>(node);
    if (!entity) continue;
    // Every external entity in a standalone document adds one finding, each placed on the
    // document's standalone attribute node.
    if (!entity->IsInternal() && standalone) {
      report(std::string(MessageText(M::WrongStandalone)), document->getAttributeNode("standalone"));
    }
    // The entity reports an undeclared notation itself; the index spares the walk over the
    // notations for every entity that has nothing to report.
    auto* general = dynamic_cast<TIcGEntityDecl*>(entity);
    if (general && general->IsUnparsed() && !index.HasNotation(general->notationName())) {
      general->Validate();
    }
  }
}

// --- elements ---

namespace {

void ValidateAttributes(TIcXMLElement& element, const TDeclarationIndex::TAttList& list,
                        TValidationContext& context) {
  // The #REQUIRED check runs first, so missing-attribute findings come before the value findings
  // of the present attributes.
  list.Declaration->CheckRequired(element, context);
  for (TIcXMLNode* child = element.firstChild(); child; child = child->nextSibling()) {
    if (child->nodeType() != NodeType::Attribute) continue;
    auto* attribute = dynamic_cast<TIcXMLAttr*>(child);
    if (!attribute) continue;
    // The definition is looked up with letter case ignored, the way getAttDef finds it.
    if (TIcAttDef* definition = TDeclarationIndex::AttDef(list, attribute->nodeName())) {
      definition->ValidateValue(*attribute, context);
    } else {
      context.Report(FillMessage(M::AttributeNotDeclared, {element.nodeName(), attribute->nodeName()}),
                     attribute);
    }
  }
}

void ValidateOneElement(TIcXMLElement& element, TValidationContext& context) {
  // The first element declaration of the name binds, letter case ignored; its content check gets
  // the shared context.
  if (TIcElementDecl* declaration = context.Declarations().ElementDecl(element.nodeName())) {
    declaration->ValidateElement(element, context);
  } else {
    context.Report(FillMessage(M::ElementNotDeclared, {element.nodeName()}), &element);
  }
  // Without an attribute-list declaration the attributes are not looked at.
  if (const auto* list = context.Declarations().AttList(element.nodeName())) {
    ValidateAttributes(element, *list, context);
  }
}

}  // namespace

void TIcXMLElement::Validate() {
  TIcXMLDocument* document = ownerDocument();
  // Without a document type there is nothing to check against; the reader reports the missing
  // declaration itself.
  if (!document || !document->doctype()) return;
  TValidationContext context(document);
  // Depth first in document order, with an explicit stack: children go on last to first.
  std::vector<TIcXMLElement*> pending{this};
  std::vector<TIcXMLElement*> children;
  // Once the finding limit is reached no further element is taken off the stack.
  while (!pending.empty() && !context.Stopped()) {
    TIcXMLElement* element = pending.back();
    pending.pop_back();
    ValidateOneElement(*element, context);
    children.clear();
    for (TIcXMLNode* child = element->firstChild(); child; child = child->nextSibling()) {
      if (child->nodeType() != NodeType::Element) continue;
      if (auto* childElement = dynamic_cast<TIcXMLElement*>(child)) children.push_back(childElement);
    }
    // Children a, b, c are pushed as c, b, a, so a comes off next and the walk stays in document
    // order.
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

std::unique_ptr<TIcNodeList> TIcXMLElement::CollectAttributesOfType(TAttrType type) {
  auto list = std::make_unique<TIcNodeList>(ownerDocument(), this);
  const TIcXMLDocument* document = ownerDocument();
  // A fresh index is built for each call, since there is no validation context here; a missing
  // document or document type gives an empty index.
  const TDeclarationIndex declarations(document ? document->doctype() : nullptr);
  // The call is qualified so it reaches the free function; an unqualified name inside this member
  // would find the member itself.
  tessaro::xml::CollectAttributesOfType(*this, type, declarations, *list);
  return list;
}

// --- element declarations ---

void TIcElementDecl::ValidateElement(TIcXMLElement& element) {
  // Each call through this overload builds its own context, so it indexes the declarations again
  // and keeps no caches between calls.
  TValidationContext context(element.ownerDocument());
  ValidateElement(element, context);
}

void TIcElementDecl::ValidateElement(TIcXMLElement& element, TValidationContext& context) {
  const TIcContentModel* model = contentModel();
  // Without a content model nothing is checked.
  if (!model) return;
  bool elements = false;
  bool text = false;
  bool cdata = false;
  bool instructions = false;
  // One pass records which kinds of child occur; the switch below decides from these flags.
  for (const TIcXMLNode* child = element.firstChild(); child; child = child->nextSibling()) {
    switch (child->nodeType()) {
      case NodeType::Element:
        elements = true;
        break;
      case NodeType::Text:
        text = true;
        break;
      case NodeType::CData:
        cdata = true;
        break;
      case NodeType::ProcessingInstruction:
        instructions = true;
        break;
      default:
        break;
    }
  }
  switch (model->kind()) {
    case TContentKind::Empty:
      // Comments are allowed.
      if (elements || text || cdata || instructions) {
        context.Report(FillMessage(M::EmptyHasContent, {element.nodeName()}), &element);
      }
      return;
    case TContentKind::Mixed:
      // Processing instructions make mixed content improper; text and CDATA do not.
      if (instructions) {
        context.Report(FillMessage(M::MixedImproper, {element.nodeName()}), &element);
      }
      for (TIcXMLNode* child = element.firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() != NodeType::Element) continue;
        // The allowed names of each model are gathered once per context and then looked up for
        // every child element.
        if (!context.MixedAllows(*model, child->nodeName())) {
          context.Report(FillMessage(M::NotDeclaredChild, {child->nodeName(), element.nodeName()}), child);
        }
      }
      return;
    case TContentKind::Children:
      // Both this finding and the content mismatch below can be reported for the same element.
      if (text || cdata || instructions) {
        context.Report(FillMessage(M::ChildrenImproper, {element.nodeName()}), &element);
      }
      // The analyzer receives the context's choice cache, so choice groups already met are reused
      // across elements.
      if (!TContentModelAnalyzer(element, &context.Choices()).Matches(*model)) {
        context.Report(FillMessage(M::ContentMismatch, {element.nodeName()}), &element);
      }
      return;
    case TContentKind::Any:
      return;
  }
}

// --- attribute-list declarations ---

void TIcAttListDecl::CheckRequired(TIcXMLElement& element) {
  TValidationContext context(element.ownerDocument());
  CheckRequired(element, context);
}

void TIcAttListDecl::CheckRequired(TIcXMLElement& element, TValidationContext& context) {
  // The index holds this declaration's #REQUIRED definitions when it is the one that binds for
  // its name; any other is walked.
  std::vector<const TIcAttDef*> walked;
  const std::vector<const TIcAttDef*>* required = &walked;
  const TDeclarationIndex::TAttList* indexed = context.Declarations().AttList(nodeName());
  // Pointer identity proves the indexed Required list belongs to this very declaration and not to
  // another list of the same name.
  if (indexed && indexed->Declaration == this) {
    required = &indexed->Required;
  } else {
    for (const TIcXMLNode* node = definitions().firstNode(); node; node = node->nextSibling()) {
      const auto* definition = dynamic_cast<const TIcAttDef*>(node);
      if (definition && definition->defaultKind() == TDefaultKind::Required) {
        walked.push_back(definition);
      }
    }
  }
  // Returning here avoids collecting the element's attributes when nothing is required.
  if (required->empty()) return;
  // Exact names, letter case counting. A few are compared directly; many go through a set.
  std::vector<std::string_view> attributes;
  for (const TIcXMLNode* child = element.firstChild(); child; child = child->nextSibling()) {
    if (child->nodeType() == NodeType::Attribute) attributes.push_back(child->nodeName());
  }
  std::unordered_set<std::string_view> present;
  // For example, 4 required times 10 attributes is 40, so each name is found by a linear scan; 8
  // times 10 is 80, so a set is built first.
  const bool many = required->size() * attributes.size() > 64;
  if (many) present.insert(attributes.begin(), attributes.end());
  const auto has = [&](std::string_view name) {
    if (many) return present.contains(name);
    return std::find(attributes.begin(), attributes.end(), name) != attributes.end();
  };
  // One finding per missing definition, in the order the definitions were declared.
  for (const TIcAttDef* definition : *required) {
    if (!has(definition->nodeName())) {
      context.Report(FillMessage(M::RequiredMissing, {element.nodeName(), definition->nodeName()}), &element);
    }
  }
}

// --- attribute definitions ---

void TIcAttDef::ValidateValue(TIcXMLAttr& attribute) {
  TValidationContext context(attribute.ownerDocument());
  ValidateValue(attribute, context);
}

void TIcAttDef::ValidateValue(TIcXMLAttr& attribute, TValidationContext& context) {
  // Most attributes are plain CDATA: nothing to check.
  if (FAttributeType == TAttrType::CDATA && FDefaultKind != TDefaultKind::Fixed) return;
  TIcXMLNode* element = attribute.parentNode();
  // An attribute without a parent is reported with an empty element name.
  const std::string elementName = element ? element->nodeName() : std::string();
  const std::string& value = attribute.nodeValue();
  // Each finding through this lambda starts with the element name, attribute name and value.
  const auto report = [&](std::string_view message) {
    context.Report(
        FillMessage(M::ValuePrefix, {elementName, attribute.nodeName(), value}) + std::string(message),
        &attribute);
  };
  const TDeclarationIndex& declarations = context.Declarations();

  // The notation names are checked each time an attribute of this definition is validated, so an
  // undeclared notation is reported once per such attribute.
  if (FAttributeType == TAttrType::NOTATION && FValues) {
    for (const TIcXMLNode* node = FValues->values().firstNode(); node; node = node->nextSibling()) {
      if (!declarations.HasNotation(node->nodeName())) {
        context.Report(FillMessage(M::NotationNotDeclared, {node->nodeName()}),
                       const_cast<TIcXMLNode*>(node));
      }
    }
  }
  // The comparison is exact; the value must equal the declared default character for character.
  if (FDefaultKind == TDefaultKind::Fixed && value != FDefaultValue) {
    report(FillMessage(M::FixedMismatch, {FDefaultValue}));
  }
  std::vector<std::string> tokens;
  switch (FAttributeType) {
    case TAttrType::ID: {
      if (!IsName(value)) report(MessageText(M::NotAName));
      // The first copy with this value is this attribute's own; each further one is reported.
      const std::size_t copies = context.IdCopies(value);
      for (std::size_t i = 1; i < copies && !context.Stopped(); ++i) report(MessageText(M::IdRepeated));
      // For example, an element with two ID attributes gets one finding from each of them, 2 in
      // all.
      if (const auto* container = dynamic_cast<const TIcContainer*>(element)) {
        const std::size_t ids = context.IdAttributeCount(*container);
        for (std::size_t i = 1; i < ids && !context.Stopped(); ++i) {
          context.Report(FillMessage(M::SecondIdAttribute, {elementName}), element);
        }
      }
      // This default check runs for every attribute of this definition, so one bad declaration is
      // reported once per attribute.
      if (FDefaultKind != TDefaultKind::Implied && FDefaultKind != TDefaultKind::Required) {
        context.Report(FillMessage(M::IdDefault, {elementName, attribute.nodeName()}), &attribute);
      }
      break;
    }
    case TAttrType::IDREF:
      if (!IsName(value)) report(MessageText(M::NotAName));
      // A count of zero means no ID attribute in the document has exactly this value.
      if (context.IdCopies(value) == 0) report(MessageText(M::IdrefMissing));
      break;
    case TAttrType::IDREFS:
      if (!IsNames(value, &tokens)) report(MessageText(M::IdrefsNotNames));
      // Each token that IsNames put into tokens is checked against the ID values on its own.
      for (const std::string& token : tokens) {
        if (context.IdCopies(token) == 0) report(MessageText(M::IdrefMissing));
      }
      break;
    case TAttrType::ENTITY:
      if (!IsName(value)) report(MessageText(M::NotAName));
      // The entity must be declared as an unparsed general entity under exactly this name.
      if (!declarations.IsUnparsedEntity(value)) report(MessageText(M::EntityMissing));
      break;
    case TAttrType::ENTITIES:
      if (!IsNames(value, &tokens)) report(MessageText(M::EntitiesNotNames));
      for (const std::string& token : tokens) {
        if (!declarations.IsUnparsedEntity(token)) report(MessageText(M::EntityMissing));
      }
      break;
    case TAttrType::NMTOKEN:
      if (!IsNmtoken(value)) report(MessageText(M::NotAnNmtoken));
      break;
    case TAttrType::NMTOKENS:
      if (!IsNmtokens(value)) report(MessageText(M::NotNmtokens));
      break;
    case TAttrType::NOTATION:
    case TAttrType::Enumeration:
      // Without a value list every value is reported; otherwise membership is exact and cached per
      // list.
      if (!FValues || !context.EnumerationContains(*FValues, value)) report(MessageText(M::NotEnumerated));
      break;
    case TAttrType::CDATA:
      break;
  }
}

}  // namespace tessaro::xml
