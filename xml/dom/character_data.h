#pragma once
// Character data nodes: text, CDATA sections and comments. Offsets and lengths count bytes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "xml/dom/node.h"

namespace tessaro::xml {

class TIcCharacterData : public TIcXMLNode {
 public:
  // The value.
  virtual std::string data() const;
  // Byte length of the value.
  virtual std::int64_t length() const;
  // Requires 0 <= offset <= length - 1 and count >= 0, else EIcDOMException code 1
  // ("TIcCharacterData.substring: invalid offset/count values"). Returns at most count bytes from
  // offset, and the node's value becomes that result as well.
  virtual std::string substring(std::int64_t offset, std::int64_t count);
  virtual void appendData(const std::string& arg);
  // Inserts before the byte at offset. Requires 0 <= offset <= length - 1, else code 1
  // ("TIcCharacterData.insertData: invalid offset value"): appendData adds at the end, and on
  // an empty value every offset fails.
  virtual void insertData(std::int64_t offset, const std::string& arg);
  // Removes up to count bytes from offset. Requires 0 <= offset <= length - 1 and count >= 0,
  // else code 1 ("TIcCharacterData.deleteData: invalid offset/count values").
  virtual void deleteData(std::int64_t offset, std::int64_t count);
  // deleteData, then insertData at the same offset, each through its virtual. When the insertion
  // fails the deletion stays done.
  virtual void replaceData(std::int64_t offset, std::int64_t count, const std::string& arg);

 protected:
  TIcCharacterData(std::string name, TIcXMLDocument* ownerDocument, TNodeType nodeType);
  // No name, and value kept as it is.
  TIcCharacterData(TIcXMLDocument* ownerDocument, TNodeType nodeType, std::string&& value);
  TIcCharacterData(TScannedText, TIcXMLDocument* ownerDocument, TNodeType nodeType, std::string_view value);
};

// Character data of an element. The text is stored as given; an element's appendText puts it
// through the text rule.
class TIcXMLText : public TIcCharacterData {
 public:
  TIcXMLText(std::string text, TIcXMLDocument* ownerDocument);
  // A text the reader has read, stored as given.
  TIcXMLText(TScannedText, std::string_view text, TIcXMLDocument* ownerDocument);
  // The text rule: references are expanded, white space is kept; an entity whose replacement
  // text holds markup adds that markup's nodes to the parent element (value_rules.h).
  void NormalizeValue() override;
  // The value with "&" and "<" escaped, no break or indent; sets the document's text flag.
  void WriteToStream(TXMLStream& stream, int indent) override;
  // A TIcXMLText with name, owner document, type and value.
  std::unique_ptr<TIcXMLNode> cloneNode() const override;

 protected:
  // For the classes that keep the text rule: an empty name and the given type, no value yet.
  TIcXMLText(TIcXMLDocument* ownerDocument, TNodeType nodeType);
};

class TIcXMLComment : public TIcXMLText {
 public:
  // The text goes through the value step as plain text, so the stored text equals the given one.
  TIcXMLComment(std::string text, TIcXMLDocument* ownerDocument);
  // "<!--", the text, "-->" after break(indent + 3) (break(indent) with FormatedOutput off), no
  // break while the text flag is set; clears the flag. Needs the document's parser.
  void WriteToStream(TXMLStream& stream, int indent) override;
  std::unique_ptr<TIcXMLNode> cloneNode() const override;
};

class TIcXMLCData : public TIcXMLText {
 public:
  // The text is stored as given.
  TIcXMLCData(std::string text, TIcXMLDocument* ownerDocument);
  // "<![CDATA[", the text, "]]>", placed as a comment is. Needs the document's parser.
  void WriteToStream(TXMLStream& stream, int indent) override;
  std::unique_ptr<TIcXMLNode> cloneNode() const override;
};

}  // namespace tessaro::xml
