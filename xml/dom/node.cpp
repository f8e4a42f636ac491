#include "xml/dom/node.h"

#include <utility>

#include "xml/dom/dom_exception.h"
#include "xml/dom/node_list.h"
#include "xml/input/file_stream.h"
#include "xml/input/xml_strings.h"

namespace tessaro::xml {

namespace {

// Chains waiting to be released, linked through their own sibling links, and whether a release
// loop is running on this thread (it then takes over every chain released meanwhile). The loop
// owns the waiting chains and leaves none behind; a plain pointer spares every access the
// set-up check of a thread-local with a destructor.
thread_local TIcXMLNode* tPendingChains = nullptr;
thread_local bool tReleasing = false;

}  // namespace

TIcXMLNode::TIcXMLNode(std::string name, TIcXMLDocument* ownerDocument, TNodeType nodeType)
    : FName(std::move(name)), FNodeType(nodeType), FOwnerDocument(ownerDocument) {}

TIcXMLNode::TIcXMLNode(TIcXMLDocument* ownerDocument, TNodeType nodeType, std::string&& value)
    : FValue(std::move(value)), FNodeType(nodeType), FOwnerDocument(ownerDocument) {}

TIcXMLNode::TIcXMLNode(TScannedText, TIcXMLDocument* ownerDocument, TNodeType nodeType,
                       std::string_view value)
    : FValue(value), FNodeType(nodeType), FOwnerDocument(ownerDocument) {}

TIcXMLNode::TIcXMLNode(TScannedName, std::string_view name, TIcXMLDocument* ownerDocument, TNodeType nodeType)
    : FName(name), FNodeType(nodeType), FOwnerDocument(ownerDocument) {}

TIcXMLNode::~TIcXMLNode() {
  // A release loop has taken the sibling already; only a node released on its own has one.
  if (FNextSibling) ReleaseChain(std::move(FNextSibling), nullptr);
}

void TIcXMLNode::SetNodeName(std::string name) {
  FName = std::move(name);
  CountChange();
}

void TIcXMLNode::setNodeType(TNodeType nodeType) {
  FNodeType = nodeType;
  CountChange();
}

void TIcXMLNode::CountChange() {
  if (FList) ++FList->FChanges;
}

void TIcXMLNode::ReleaseChain(std::unique_ptr<TIcXMLNode> head, TIcXMLNode* tail) noexcept {
  if (!head) return;
  if (tReleasing) {
    // Put the chain in front of the waiting ones; the running loop releases it.
    if (!tail) {
      // Only nodes owned outside any list come here with siblings; rare and short.
      tail = head.get();
      while (tail->FNextSibling) tail = tail->FNextSibling.get();
    }
    tail->FNextSibling.reset(tPendingChains);
    tPendingChains = head.release();
    return;
  }
  tReleasing = true;
  tPendingChains = head.release();
  while (tPendingChains) {
    std::unique_ptr<TIcXMLNode> node(tPendingChains);
    tPendingChains = node->FNextSibling.release();
    node.reset();  // queues whatever the node owns
  }
  tReleasing = false;
}

const std::string& TIcXMLNode::CheckedName(const std::string& name) {
  if (!IsName(name)) {
    throw EIcDOMException(DOMCode::INVALID_CHARACTER_ERR, "TIcXMLDocument.TIcXMLNode.Create(\"" + name +
                                                              "\"): invalid character(s) for name");
  }
  return name;
}

void TIcXMLNode::AssignValue(std::string value, TValueForm form) {
  if (form == TValueForm::PlainText) value = EscapeText(value);
  // A rule that raises leaves the value the node had before.
  std::string previous = std::exchange(FValue, std::move(value));
  try {
    NormalizeValue();
  } catch (...) {
    FValue = std::move(previous);
    throw;
  }
}

void TIcXMLNode::WriteToStream(TXMLStream& stream, int /*indent*/) {
  stream.WriteString(FName);
  stream.WriteString(" ");
  stream.WriteString(FValue);
}

void TIcXMLNode::Validate() {}

TIcXMLNode* TIcXMLNode::previousSibling() const { return FPreviousSibling; }

TIcXMLNode* TIcXMLNode::nextSibling() const { return FNextSibling.get(); }

void TIcXMLNode::CopyFieldsTo(TIcXMLNode& clone) const {
  clone.FName = FName;
  clone.FValue = FValue;
  clone.FNodeType = FNodeType;
  clone.FOwnerDocument = FOwnerDocument;
}

std::unique_ptr<TIcXMLNode> TIcXMLNode::cloneNode() const {
  auto clone = std::make_unique<TIcXMLNode>(FName, FOwnerDocument, FNodeType);
  clone->FValue = FValue;
  return clone;
}

TIcXMLNode* TIcXMLNode::NextSameType() const {
  for (TIcXMLNode* node = FNextSibling.get(); node; node = node->FNextSibling.get()) {
    if (node->FNodeType == FNodeType) return node;
  }
  return nullptr;
}

}  // namespace tessaro::xml
