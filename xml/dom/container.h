#pragma once
// The base of elements and the document: one child list holding the attributes and all other
// children in one chain, in insertion order. Attribute operations walk only the attributes.

#include <memory>
#include <string>
#include <string_view>

#include "xml/dom/node.h"
#include "xml/dom/node_list.h"

namespace tessaro::xml {

class TIcXMLAttr;
class TIcXMLComment;
class TIcXMLPi;

class TIcContainer : public TIcXMLNode {
 public:
  // The child list: attributes, elements, text, CDATA sections, comments, processing
  // instructions and the document type. Its owner node is this container.
  TIcNodeList& childNodes() { return FChildren; }
  const TIcNodeList& childNodes() const { return FChildren; }

  // The first node of the child list, of any type.
  TIcXMLNode* firstChild() const { return FChildren.firstNode(); }

  // The value of the attribute of that name (ASCII case ignored); "" when there is none.
  std::string getAttribute(std::string_view name) const;
  TIcXMLAttr* getAttributeNode(std::string_view name) const;
  // The first attribute; the others follow by NextSameType.
  TIcXMLAttr* firstAttribute() const;
  // Replaces the value of the attribute of that name, or appends a new attribute; the value is
  // taken as plain text.
  void setAttribute(const std::string& name, const std::string& value);
  // As setAttribute, the value taken as markup (its references are expanded); the reader's way.
  void setAttributeMarkup(const std::string& name, const std::string& value);
  // Appends a detached attribute. Checks, in this order: an attribute of that name (ASCII case
  // ignored) exists, code 15 ("TIcContainer.setAttributeNode: element already contains the
  // attribute "<name>""); the attribute has a parent, code 10 ("TIcContainer.setAttributeNode:
  // attribute already in use"); its owner document differs from this container's, code 4
  // ("TIcContainer.setAttributeNode: wrong document in attribute node"). A refused attribute
  // stays with the caller. Returns the attribute.
  TIcXMLAttr* setAttributeNode(std::unique_ptr<TIcXMLAttr>&& attribute);

  // Append to the child list (setNamedItem).
  TIcXMLComment* appendComment(std::unique_ptr<TIcXMLComment>&& comment);
  TIcXMLPi* appendProcessingInstruction(std::unique_ptr<TIcXMLPi>&& instruction);
  bool hasComments() const;
  bool hasProcessingInstructions() const;

  // Appends a clone of every child of that type to list.
  void CopyChildrenOfType(TIcNodeList& list, TNodeType type) const;

 protected:
  TIcContainer(std::string name, TIcXMLDocument* ownerDocument, TNodeType nodeType);
  TIcContainer(TScannedName, std::string_view name, TIcXMLDocument* ownerDocument, TNodeType nodeType);

  // Whether a child of that type exists.
  bool HasChildOfType(TNodeType type) const { return FChildren.FirstOfType(type) != nullptr; }

 private:
  void SetAttributeValue(const std::string& name, const std::string& value, TValueForm form);

  TIcNodeList FChildren;
};

}  // namespace tessaro::xml
