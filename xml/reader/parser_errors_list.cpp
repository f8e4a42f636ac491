/*
 * Owns validation findings as separate heap objects in the order they were added, and hands out
 * references to them and their messages.
 */
#include "xml/reader/parser_errors_list.h"

#include <stdexcept>

namespace tessaro::xml {

TIcError& TIcErrorsList::Add(std::string message, TIcXMLNode* node) {
  // Each finding has its own allocation, so the returned reference stays valid when the vector
  // grows.
  FItems.push_back(std::make_unique<TIcError>(std::move(message), node));
  return *FItems.back();
}

const TIcError& TIcErrorsList::Items(std::size_t index) const {
  if (index >= FItems.size()) throw std::out_of_range("TIcErrorsList.Items: index out of range");
  return *FItems[index];
}

std::vector<std::string> TIcErrorsList::Messages() const {
  std::vector<std::string> messages;
  messages.reserve(FItems.size());
  for (const auto& item : FItems) messages.push_back(item->Message());
  return messages;
}

}  // namespace tessaro::xml
