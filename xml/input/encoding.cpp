/*
 * Maps encoding values to and from their published names and detects a UTF-16 byte-order mark at
 * the start of the input.
 */
#include "xml/input/encoding.h"

#include "xml/messages.h"

namespace tessaro::xml {

std::string_view EncodingName(TEncoding encoding) {
  return encoding == TEncoding::US_ASCII ? "US_ASCII" : "n_sup";
}

std::optional<TEncoding> EncodingFromName(std::string_view name) {
  if (name == "n_sup") return TEncoding::n_sup;
  if (name == "US_ASCII") return TEncoding::US_ASCII;
  return std::nullopt;
}

bool StartsWithUtf16ByteOrderMark(std::string_view firstBytes) {
  // At least two bytes are needed, so a shorter input never counts as UTF-16, in either byte
  // order.
  return firstBytes.size() >= 2 && ((firstBytes[0] == '\xFF' && firstBytes[1] == '\xFE') ||
                                    (firstBytes[0] == '\xFE' && firstBytes[1] == '\xFF'));
}

EUtf16Refused::EUtf16Refused() : EIcXMLParserError(std::string(MessageText(TXMLMessage::Utf16Refused))) {}

}  // namespace tessaro::xml
