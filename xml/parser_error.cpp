#include "xml/parser_error.h"

#include <utility>

namespace tessaro::xml {

EIcXMLParserError::EIcXMLParserError(const std::string& message, int line, std::string fileName)
    : std::runtime_error(message), FLine(line), FFileName(std::move(fileName)) {}

std::string FormatMessage(std::string_view pattern, std::string_view arg) {
  const std::size_t at = pattern.find("%s");
  if (at == std::string_view::npos) return std::string(pattern);
  std::string result;
  result.reserve(pattern.size() + arg.size());
  result.append(pattern.substr(0, at));
  result.append(arg);
  result.append(pattern.substr(at + 2));
  return result;
}

}  // namespace tessaro::xml
