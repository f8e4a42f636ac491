#pragma once
// The root of the XML document model. Every node of a document, the declarations of its DTD
// included, is one TIcXMLNode. Siblings are chained through the nodes themselves: a node owns
// the sibling after it, and the list that holds the chain (TIcNodeList) owns the first one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "xml/dom/node_pool.h"

namespace tessaro::xml {

class TIcNodeList;
class TIcXMLDocument;
class TXMLStream;

// The kind of a node. The codes are the library's own and differ from DOM's above 4; content
// particles overwrite theirs with an occurrence indicator, so any byte may appear.
using TNodeType = std::uint8_t;

namespace NodeType {
// In the typed lookups of TIcNodeList: no type, that is the first node's kind.
inline constexpr TNodeType Any = 0;
inline constexpr TNodeType Element = 1;
inline constexpr TNodeType Attribute = 2;
inline constexpr TNodeType Text = 3;
inline constexpr TNodeType CData = 4;
inline constexpr TNodeType Comment = 5;
inline constexpr TNodeType ProcessingInstruction = 6;
inline constexpr TNodeType Reference = 7;
inline constexpr TNodeType ElementDecl = 8;
inline constexpr TNodeType AttDef = 9;
inline constexpr TNodeType EntityDecl = 10;
inline constexpr TNodeType Notation = 11;
inline constexpr TNodeType DocumentType = 12;
inline constexpr TNodeType Document = 13;
inline constexpr TNodeType ContentParticle = 17;
inline constexpr TNodeType AttListDecl = 18;
inline constexpr TNodeType Enumeration = 23;
inline constexpr TNodeType EnumerationValue = 24;
}  // namespace NodeType

// How a value handed to a constructor or setter is to be read: as plain text, whose special
// characters stand for themselves, or as markup, whose references are expanded.
enum class TValueForm { PlainText, Markup };

class TIcXMLNode {
 public:
  // Tag of the constructors for names a reader's lexer has read as XML names already: the name
  // is taken as it is, without the check.
  struct TScannedName {};
  // Tag of the constructors for character data a reader has read: the value is copied once from
  // the view, as it is.
  struct TScannedText {};

  // A node with that name, owner document and type; empty value, no parent, no siblings. The
  // name is not checked here: the classes whose names must be XML names check them themselves.
  TIcXMLNode(std::string name, TIcXMLDocument* ownerDocument, TNodeType nodeType);
  // Releases the chain of siblings after this node too, without recursion however long the
  // chain or deep the trees below it.
  virtual ~TIcXMLNode();

  TIcXMLNode(const TIcXMLNode&) = delete;
  TIcXMLNode& operator=(const TIcXMLNode&) = delete;

  // Every node class comes from the node pool (node_pool.h): a node may be released after its
  // document, by another document, on any thread. Over-aligned classes use the general heap.
  static void* operator new(std::size_t size) { return AllocateNode(size); }
  static void operator delete(void* node, std::size_t size) noexcept { ReleaseNode(node, size); }
  static void* operator new(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
  }
  // The global sized forms are not declared by every compiler (clang without
  // -fsized-deallocation), so the aligned release goes without its size.
  static void operator delete(void* node, std::size_t, std::align_val_t alignment) noexcept {
    ::operator delete(node, alignment);
  }

  // Writes the node as XML text at the indent (a count of spaces). A node without its own
  // writer writes its name, one space and its value.
  virtual void WriteToStream(TXMLStream& stream, int indent);
  // Checks the node against the document's declarations; does nothing here.
  virtual void Validate();
  // Rewrites the value by the node's value rule (entity and character references, white
  // space), one rule per class. Here the base rule: tab, CR and space become one space, LF one
  // space unless it follows CR, and references are expanded (value_rules.h lists the errors).
  // A rule that raises leaves the value unchanged.
  virtual void NormalizeValue();
  // The raw neighbours in the list that holds the node, of any type; none at the ends.
  virtual TIcXMLNode* previousSibling() const;
  virtual TIcXMLNode* nextSibling() const;
  // A detached copy owned by the caller: here a plain TIcXMLNode with name, owner document,
  // type and value (subclasses copy more).
  virtual std::unique_ptr<TIcXMLNode> cloneNode() const;

  const std::string& nodeName() const { return FName; }
  // Replaces the name as is (the reader renames a document type it meets again).
  void SetNodeName(std::string name);
  // The value as is: no normalisation either way.
  const std::string& nodeValue() const { return FValue; }
  void setNodeValue(std::string value) { FValue = std::move(value); }
  TNodeType nodeType() const { return FNodeType; }
  void setNodeType(TNodeType nodeType);
  // May be none for nodes of temporary lists.
  TIcXMLDocument* ownerDocument() const { return FOwnerDocument; }
  void SetOwnerDocument(TIcXMLDocument* document) { FOwnerDocument = document; }
  // The owner node of the list that holds this node; none while it is in no list (and in a list
  // without owner node).
  TIcXMLNode* parentNode() const { return FParent; }
  // Marks the node as belonging to a holder that keeps it in a list without owner node. A node
  // with a parent is refused by every list until the parent is cleared again.
  void SetParentNode(TIcXMLNode* parent) { FParent = parent; }
  // The first later sibling whose type equals this node's; none when there is none.
  TIcXMLNode* NextSameType() const;

 protected:
  // A node without name that keeps value as it is: character data, built by the many.
  TIcXMLNode(TIcXMLDocument* ownerDocument, TNodeType nodeType, std::string&& value);
  TIcXMLNode(TScannedText, TIcXMLDocument* ownerDocument, TNodeType nodeType, std::string_view value);
  // A node whose name is copied once from the view, unchecked.
  TIcXMLNode(TScannedName, std::string_view name, TIcXMLDocument* ownerDocument, TNodeType nodeType);

  // The value step of the constructors and setters that take a value through the node's rule
  // (attributes, comments, processing instructions, entity values): stores value, then
  // NormalizeValue() by the rule of the class being built. A PlainText value is escaped first
  // (EscapeText), so that the rule gives its special characters back and only folds white
  // space. A rule that raises leaves the value the node had before.
  void AssignValue(std::string value, TValueForm form);
  // Gives a clone this node's name, owner document, type and value, as they are.
  void CopyFieldsTo(TIcXMLNode& clone) const;

  // Returns name when it is an XML name, else raises EIcDOMException code 5
  // ("TIcXMLDocument.TIcXMLNode.Create("<name>"): invalid character(s) for name"). Constructors
  // of named nodes pass their name through it.
  static const std::string& CheckedName(const std::string& name);

 private:
  friend class TIcNodeList;

  // Releases a chain of nodes linked by FNextSibling. Releasing a node that owns further chains
  // (siblings, child lists) queues them here instead of releasing them from inside its own
  // destructor, so the stack stays flat for any length and depth. tail, when known, saves a walk.
  static void ReleaseChain(std::unique_ptr<TIcXMLNode> head, TIcXMLNode* tail) noexcept;

  std::string FName;
  std::string FValue;
  TNodeType FNodeType;
  TIcXMLDocument* FOwnerDocument;
  TIcXMLNode* FParent = nullptr;
  TIcXMLNode* FPreviousSibling = nullptr;
  std::unique_ptr<TIcXMLNode> FNextSibling;  // owns the rest of the chain
  TIcNodeList* FList = nullptr;              // the list whose chain holds the node
  void CountChange();
};

}  // namespace tessaro::xml
