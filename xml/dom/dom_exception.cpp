/*
 * Maps DOM exception codes to their names and builds the exception text "XML-DOM [name]: message".
 * The name comes from a table indexed by code, and the constructor keeps the bare message beside
 * the composed what() text.
 */
#include "xml/dom/dom_exception.h"

#include <array>

namespace tessaro::xml {

namespace {

constexpr std::array<std::string_view, 13> kCodeNames = {
    "",                             // 0
    "INDEX_SIZE_ERR",               // 1
    "DOMSTRING_SIZE_ERR",           // 2
    "HIERARCHY_REQUEST_ERR",        // 3
    "WRONG_DOCUMENT_ERR",           // 4
    "INVALID_CHARACTER_ERR",        // 5
    "NO_DATA_ALLOWED_ERR",          // 6
    "NO_MODIFICATION_ALLOWED_ERR",  // 7
    "NOT_FOUND_ERR",                // 8
    "NOT_SUPPORTED_ERR",            // 9
    "INUSE_ATTRIBUTE_ERR",          // 10
    "",                             // 11
    "INVALID_POINTER_ERR",          // 12
};

std::string ComposeFullText(TDOMExceptionCode code, const std::string& message) {
  std::string text = "XML-DOM [";
  text += DOMExceptionCodeName(code);
  text += "]: ";
  text += message;
  return text;
}

}  // namespace

std::string_view DOMExceptionCodeName(TDOMExceptionCode code) {
  // Codes past the table, such as 14 and 15, get an empty name, so their text reads "XML-DOM []: "
  // followed by the message.
  return code < kCodeNames.size() ? kCodeNames[code] : std::string_view();
}

EIcDOMException::EIcDOMException(TDOMExceptionCode code, std::string message)
    : std::runtime_error(ComposeFullText(code, message)), FCode(code), FMessage(std::move(message)) {}

}  // namespace tessaro::xml
