#pragma once
// The findings of a validation: each is a message and the node of the document it concerns.
// The list owns its findings; the nodes belong to the document.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tessaro::xml {

class TIcXMLNode;

class TIcError {
 public:
  TIcError(std::string message, TIcXMLNode* node) : FMessage(std::move(message)), FNode(node) {}

  const std::string& Message() const { return FMessage; }
  // The node the finding concerns; none for a finding about no node (an empty document). Valid
  // only while the document lives.
  TIcXMLNode* Node() const { return FNode; }

 private:
  std::string FMessage;
  TIcXMLNode* FNode;
};

class TIcErrorsList {
 public:
  // Appends a finding and returns it.
  TIcError& Add(std::string message, TIcXMLNode* node);
  // Releases every finding.
  void Clear() { FItems.clear(); }

  std::size_t Count() const { return FItems.size(); }
  bool Empty() const { return FItems.empty(); }
  // The index-th finding, 0-based; raises std::out_of_range past the end.
  const TIcError& Items(std::size_t index) const;
  // The messages in order, for reports.
  std::vector<std::string> Messages() const;

 private:
  std::vector<std::unique_ptr<TIcError>> FItems;
};

}  // namespace tessaro::xml
