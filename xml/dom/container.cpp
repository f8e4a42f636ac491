/*
 * Implements attribute and child handling on one shared child list that holds attributes beside
 * every other kind of child. Lookups filter that list by node type. Setting an attribute either
 * rewrites an existing one through its value step or appends a new one, and the typed append
 * helpers all go through setNamedItem. CopyChildrenOfType clones children of one type into a list
 * that may be this container's own.
 */
#include "xml/dom/container.h"

#include "xml/dom/attr.h"
#include "xml/dom/character_data.h"
#include "xml/dom/dom_exception.h"
#include "xml/dom/pi.h"

namespace tessaro::xml {

TIcContainer::TIcContainer(std::string name, TIcXMLDocument* ownerDocument, TNodeType nodeType)
    : TIcXMLNode(std::move(name), ownerDocument, nodeType), FChildren(ownerDocument, this) {}

TIcContainer::TIcContainer(TScannedName, std::string_view name, TIcXMLDocument* ownerDocument,
                           TNodeType nodeType)
    : TIcXMLNode(TScannedName{}, name, ownerDocument, nodeType), FChildren(ownerDocument, this) {}

std::string TIcContainer::getAttribute(std::string_view name) const {
  const TIcXMLAttr* attribute = getAttributeNode(name);
  // A missing attribute and an empty value both yield "", so this result cannot tell them apart.
  return attribute ? attribute->nodeValue() : std::string();
}

TIcXMLAttr* TIcContainer::getAttributeNode(std::string_view name) const {
  // The type argument limits the name search to attribute nodes in the shared list.
  return dynamic_cast<TIcXMLAttr*>(FChildren.getNamedItem(name, NodeType::Attribute));
}

TIcXMLAttr* TIcContainer::firstAttribute() const {
  return dynamic_cast<TIcXMLAttr*>(FChildren.FirstOfType(NodeType::Attribute));
}

void TIcContainer::SetAttributeValue(const std::string& name, const std::string& value, TValueForm form) {
  // An existing attribute keeps its place in the list and only its value changes; a new one is
  // appended.
  if (TIcXMLAttr* attribute = getAttributeNode(name)) {
    attribute->SetValue(value, form);
  } else {
    // The new attribute's constructor checks the name and runs the value step before it is linked
    // in, so a bad name throws before the list changes.
    FChildren.setNamedItem(std::make_unique<TIcXMLAttr>(name, ownerDocument(), value, form));
  }
}

void TIcContainer::setAttribute(const std::string& name, const std::string& value) {
  SetAttributeValue(name, value, TValueForm::PlainText);
}

void TIcContainer::setAttributeMarkup(const std::string& name, const std::string& value) {
  SetAttributeValue(name, value, TValueForm::Markup);
}

TIcXMLAttr* TIcContainer::setAttributeNode(std::unique_ptr<TIcXMLAttr>&& attribute) {
  // A null attribute is ignored and yields null, without raising.
  if (!attribute) return nullptr;
  // The duplicate check comes first, so an attribute that is both a duplicate and already parented
  // is reported with code 15.
  if (getAttributeNode(attribute->nodeName())) {
    throw EIcDOMException(DOMCode::DUPLICATE_ATTRIBUTE,
                          "TIcContainer.setAttributeNode: element already contains the attribute \"" +
                              attribute->nodeName() + "\"");
  }
  if (attribute->parentNode()) {
    throw EIcDOMException(DOMCode::INUSE_ATTRIBUTE_ERR,
                          "TIcContainer.setAttributeNode: attribute already in use");
  }
  if (attribute->ownerDocument() != ownerDocument()) {
    throw EIcDOMException(DOMCode::WRONG_DOCUMENT_ERR,
                          "TIcContainer.setAttributeNode: wrong document in attribute node");
  }
  // Ownership passes to the list only after all three checks succeed.
  return FChildren.setNamedItem(std::move(attribute));
}

TIcXMLComment* TIcContainer::appendComment(std::unique_ptr<TIcXMLComment>&& comment) {
  return FChildren.setNamedItem(std::move(comment));
}

TIcXMLPi* TIcContainer::appendProcessingInstruction(std::unique_ptr<TIcXMLPi>&& instruction) {
  return FChildren.setNamedItem(std::move(instruction));
}

bool TIcContainer::hasComments() const { return HasChildOfType(NodeType::Comment); }

bool TIcContainer::hasProcessingInstructions() const {
  return HasChildOfType(NodeType::ProcessingInstruction);
}

void TIcContainer::CopyChildrenOfType(TIcNodeList& list, TNodeType type) const {
  // The list may be this container's own; its clones, appended behind the last child, are not
  // copied again.
  const TIcXMLNode* last = FChildren.lastNode();
  // On an empty child list both last and firstChild are null, so the loop does not run.
  for (TIcXMLNode* child = firstChild(); child; child = child->nextSibling()) {
    if (child->nodeType() == type) list.setNamedItem(child->cloneNode());
    // The break also ends the walk when list belongs to another container, where no clones follow.
    if (child == last) break;
  }
}

}  // namespace tessaro::xml
