#pragma once
// Elements: a container of type 1 with its attributes and content in one child list.

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

#include "xml/dom/attr.h"
#include "xml/dom/container.h"

namespace tessaro::xml {

class TIcXMLCData;
class TIcXMLText;

class TIcXMLElement : public TIcContainer {
 public:
  // The name must be an XML name (EIcDOMException code 5 otherwise).
  TIcXMLElement(const std::string& name, TIcXMLDocument* ownerDocument);
  // An element read from a document whose name the lexer has read as an XML name.
  TIcXMLElement(TScannedName, std::string_view name, TIcXMLDocument* ownerDocument);

  // Append to the child list (setNamedItem: a node with a parent is refused with code 10 and
  // stays with the caller). Return the node.
  template <std::derived_from<TIcXMLNode> T>
  T* appendChild(std::unique_ptr<T>&& node) {
    return childNodes().setNamedItem(std::move(node));
  }
  TIcXMLCData* appendCData(std::unique_ptr<TIcXMLCData>&& section);
  // Appends the text node and puts it through the text rule; when its value is then empty
  // after trimming, it is removed and released again and the result is none. When the rule
  // raises, the node is removed and released before the error passes on.
  TIcXMLText* appendText(std::unique_ptr<TIcXMLText>&& text);
  // RemoveChildNode on the child list: the node goes back to the caller.
  std::unique_ptr<TIcXMLNode> removeChild(TIcXMLNode* node);

  bool hasChildElements() const { return HasChildOfType(NodeType::Element); }
  bool hasText() const { return HasChildOfType(NodeType::Text); }
  bool hasCDATA() const { return HasChildOfType(NodeType::CData); }
  // The first child element; none when there is none.
  TIcXMLElement* firstChildElement() const;
  // The next sibling of type 1 (NextSameType); none at the end.
  TIcXMLElement* nextSiblingElement() const;

  // Appends a clone of every child element (with its subtree) to list.
  void CopyChildElements(TIcNodeList& list) const;
  // A new list (owner document: this element's, owner node: this element) holding a clone of
  // every attribute of declared type type, of this element and then of each element below it,
  // depth first in document order.
  std::unique_ptr<TIcNodeList> CollectAttributesOfType(TAttrType type);
  // For every node of source's child list that is not an attribute: the node (and, for an
  // element, its whole subtree) takes this element's owner document, then a clone of it is
  // appended to this element.
  void ImportChildren(TIcXMLElement& source);

  // Checks this element and every element below it, depth first in document order, against the
  // declarations of the document's type declaration; findings go to the document's parser (its
  // "not assigned" error without one). The ID and IDREF checks read the document's ID
  // attribute list, or, when it holds none, the ID attributes of the document element's tree.
  // Does nothing in a document without document type.
  void Validate() override;

  // Break(indent) and the start tag with its attributes (no break while the document's text flag
  // is set); "/>" when the element has no element, text, CDATA, comment or PI child; else ">",
  // the other children at indent + 3 (at indent with FormatedOutput off), and the end tag after
  // break(indent) unless text was written last. Clears the flag at the end. Walks the subtree
  // without recursion; needs the document's parser (FormatedOutput).
  void WriteToStream(TXMLStream& stream, int indent) override;

  // A deep copy: an element of the same class with name, owner document and value, and a clone
  // of every node of the child list, attributes included, in order. Works without recursion,
  // however deep the tree.
  std::unique_ptr<TIcXMLNode> cloneNode() const override;

 protected:
  // An element of this object's class with its name, owner document and value and an empty
  // child list; the deep copy fills it. Classes below TIcXMLElement override this, not cloneNode.
  virtual std::unique_ptr<TIcXMLElement> CloneShell() const;
};

}  // namespace tessaro::xml
