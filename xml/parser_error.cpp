/*
 * Keeps the message in std::runtime_error, and the line and source name beside it.
 */
#include "xml/parser_error.h"

#include <utility>

namespace tessaro::xml {

EIcXMLParserError::EIcXMLParserError(const std::string& message, int line, std::string fileName)
    : std::runtime_error(message), FLine(line), FFileName(std::move(fileName)) {}

}  // namespace tessaro::xml
