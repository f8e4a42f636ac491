#pragma once
// The exception the XML reader raises at the first malformation of its input. It carries the
// line at which the reader stood and the name of the source being read, so that a caller can
// point the user at the place.

#include <stdexcept>
#include <string>
#include <string_view>

namespace tessaro::xml {

class EIcXMLParserError : public std::runtime_error {
 public:
  // line is 0 and fileName empty where no position applies (for instance a refused encoding).
  explicit EIcXMLParserError(const std::string& message, int line = 0, std::string fileName = {});

  // The message alone, without line or file name (what() returns the same text).
  std::string Message() const { return what(); }
  int Line() const { return FLine; }
  const std::string& FileName() const { return FFileName; }

 private:
  int FLine;
  std::string FFileName;
};

}  // namespace tessaro::xml
