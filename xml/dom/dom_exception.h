#pragma once
// The exception the document model raises when it is misused, with the DOM exception codes.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessaro::xml {

using TDOMExceptionCode = std::uint8_t;

namespace DOMCode {
inline constexpr TDOMExceptionCode INDEX_SIZE_ERR = 1;
inline constexpr TDOMExceptionCode DOMSTRING_SIZE_ERR = 2;
inline constexpr TDOMExceptionCode HIERARCHY_REQUEST_ERR = 3;
inline constexpr TDOMExceptionCode WRONG_DOCUMENT_ERR = 4;
inline constexpr TDOMExceptionCode INVALID_CHARACTER_ERR = 5;
inline constexpr TDOMExceptionCode NO_DATA_ALLOWED_ERR = 6;
inline constexpr TDOMExceptionCode NO_MODIFICATION_ALLOWED_ERR = 7;
inline constexpr TDOMExceptionCode NOT_FOUND_ERR = 8;
inline constexpr TDOMExceptionCode NOT_SUPPORTED_ERR = 9;
inline constexpr TDOMExceptionCode INUSE_ATTRIBUTE_ERR = 10;
inline constexpr TDOMExceptionCode INVALID_POINTER_ERR = 12;
// Raised by the library without a DOM name of their own.
inline constexpr TDOMExceptionCode DUPLICATE_MIXED_NAME = 14;
inline constexpr TDOMExceptionCode DUPLICATE_ATTRIBUTE = 15;
}  // namespace DOMCode

// The name of a code ("INDEX_SIZE_ERR" for 1, ...); empty for 11, 14, 15 and every code
// without a name.
std::string_view DOMExceptionCodeName(TDOMExceptionCode code);

// what() is the full text: "XML-DOM [" + code name + "]: " + message.
class EIcDOMException : public std::runtime_error {
 public:
  EIcDOMException(TDOMExceptionCode code, std::string message);

  TDOMExceptionCode Code() const { return FCode; }
  // The operation's own text.
  const std::string& Message() const { return FMessage; }
  std::string FullText() const { return what(); }

 private:
  TDOMExceptionCode FCode;
  std::string FMessage;
};

}  // namespace tessaro::xml
