/*
 * Implements the byte-offset edits of character data and the constructors of text, comment and
 * CDATA nodes. Every edit reads the value, changes a copy and stores it back through setNodeValue.
 * All offset checks go through one helper that refuses the end position. Each clone is built empty
 * and filled by CopyFieldsTo.
 */
#include "xml/dom/character_data.h"

#include "xml/dom/dom_exception.h"

namespace tessaro::xml {

namespace {

// 0 <= offset <= length - 1: an offset equal to the length (and any offset into an empty
// value) is refused, also by insertData.
bool IsInside(std::int64_t offset, std::int64_t length) { return offset >= 0 && offset < length; }

}  // namespace

TIcCharacterData::TIcCharacterData(std::string name, TIcXMLDocument* ownerDocument, TNodeType nodeType)
    : TIcXMLNode(std::move(name), ownerDocument, nodeType) {}

TIcCharacterData::TIcCharacterData(TIcXMLDocument* ownerDocument, TNodeType nodeType, std::string&& value)
    : TIcXMLNode(ownerDocument, nodeType, std::move(value)) {}

TIcCharacterData::TIcCharacterData(TScannedText, TIcXMLDocument* ownerDocument, TNodeType nodeType,
                                   std::string_view value)
    : TIcXMLNode(TScannedText{}, ownerDocument, nodeType, value) {}

std::string TIcCharacterData::data() const { return nodeValue(); }

std::int64_t TIcCharacterData::length() const { return static_cast<std::int64_t>(nodeValue().size()); }

std::string TIcCharacterData::substring(std::int64_t offset, std::int64_t count) {
  // On "abc" offset 0 passes and 3 fails; count may run past the end because substr clamps it, so
  // substring(1, 10) gives "bc".
  if (!IsInside(offset, length()) || count < 0) {
    throw EIcDOMException(DOMCode::INDEX_SIZE_ERR, "TIcCharacterData.substring: invalid offset/count values");
  }
  std::string result = nodeValue().substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
  // The node itself is cut to the result, so after substring(1, 1) on "abc" the node holds "b".
  setNodeValue(result);
  return result;
}

// Having no offset check, this is the only edit that works on an empty value or adds at the end.
void TIcCharacterData::appendData(const std::string& arg) { setNodeValue(nodeValue() + arg); }

void TIcCharacterData::insertData(std::int64_t offset, const std::string& arg) {
  // With the end refused, inserting at length is impossible: on "ab" offsets 0 and 1 are accepted,
  // 2 is not.
  if (!IsInside(offset, length())) {
    throw EIcDOMException(DOMCode::INDEX_SIZE_ERR, "TIcCharacterData.insertData: invalid offset value");
  }
  std::string value = nodeValue();
  // Inserts before the byte at offset: "ab" with offset 1 and "X" gives "aXb".
  value.insert(static_cast<std::size_t>(offset), arg);
  setNodeValue(std::move(value));
}

void TIcCharacterData::deleteData(std::int64_t offset, std::int64_t count) {
  if (!IsInside(offset, length()) || count < 0) {
    throw EIcDOMException(DOMCode::INDEX_SIZE_ERR,
                          "TIcCharacterData.deleteData: invalid offset/count values");
  }
  std::string value = nodeValue();
  // erase clamps count to what remains, so deleteData(1, 99) on "abc" leaves "a".
  value.erase(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
  setNodeValue(std::move(value));
}

void TIcCharacterData::replaceData(std::int64_t offset, std::int64_t count, const std::string& arg) {
  // The deletion can move the end onto offset: replaceData(1, 2, "X") on "abc" first leaves "a",
  // then offset 1 equals length 1 and insertData throws.
  deleteData(offset, count);
  insertData(offset, arg);
}

TIcXMLText::TIcXMLText(std::string text, TIcXMLDocument* ownerDocument)
    : TIcCharacterData(ownerDocument, NodeType::Text, std::move(text)) {}

TIcXMLText::TIcXMLText(TScannedText, std::string_view text, TIcXMLDocument* ownerDocument)
    : TIcCharacterData(TScannedText{}, ownerDocument, NodeType::Text, text) {}

TIcXMLText::TIcXMLText(TIcXMLDocument* ownerDocument, TNodeType nodeType)
    : TIcCharacterData(ownerDocument, nodeType, std::string()) {}

std::unique_ptr<TIcXMLNode> TIcXMLText::cloneNode() const {
  auto clone = std::make_unique<TIcXMLText>(std::string(), ownerDocument());
  CopyFieldsTo(*clone);
  return clone;
}

TIcXMLComment::TIcXMLComment(std::string text, TIcXMLDocument* ownerDocument)
    : TIcXMLText(ownerDocument, NodeType::Comment) {
  // Unlike the CDATA constructor, the comment text goes through AssignValue rather than being
  // stored directly.
  AssignValue(std::move(text), TValueForm::PlainText);
}

std::unique_ptr<TIcXMLNode> TIcXMLComment::cloneNode() const {
  auto clone = std::make_unique<TIcXMLComment>(std::string(), ownerDocument());
  CopyFieldsTo(*clone);
  return clone;
}

TIcXMLCData::TIcXMLCData(std::string text, TIcXMLDocument* ownerDocument)
    : TIcXMLText(ownerDocument, NodeType::CData) {
  // Stored directly with setNodeValue, bypassing the value step that comments take.
  setNodeValue(std::move(text));
}

std::unique_ptr<TIcXMLNode> TIcXMLCData::cloneNode() const {
  auto clone = std::make_unique<TIcXMLCData>(std::string(), ownerDocument());
  CopyFieldsTo(*clone);
  return clone;
}

}  // namespace tessaro::xml
