#pragma once
// Character encodings. The reader takes every byte as one character and transcodes nothing; the
// encoding declaration of a document is only stored, and a UTF-16 document is refused.

#include <optional>
#include <string>
#include <string_view>

#include "xml/parser_error.h"

namespace tessaro::xml {

// The parser's DefaultEncoding property: stored and published, consulted by no reading or writing.
enum class TEncoding { n_sup, US_ASCII };

inline constexpr TEncoding kDefaultEncoding = TEncoding::n_sup;

// "n_sup" and "US_ASCII", the names under which the values are published.
std::string_view EncodingName(TEncoding encoding);
// The value of a published name (exact spelling), or nullopt.
std::optional<TEncoding> EncodingFromName(std::string_view name);

// True when the input starts with FF FE or FE FF.
bool StartsWithUtf16ByteOrderMark(std::string_view firstBytes);

// The UTF-8 byte-order mark, EF BB BF, which editors write at the start of many files. A
// document or external resource that starts with it is read from the byte after it; the reader
// still transcodes nothing.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Raised when a document starts with a UTF-16 byte-order mark: a reader error carrying
// TXMLMessage::Utf16Refused with no line number (0) and no file name.
class EUtf16Refused : public EIcXMLParserError {
 public:
  EUtf16Refused();
};

}  // namespace tessaro::xml
