// libFuzzer target for the XML lexer: the bytes run through the document, DTD or
// content-model scanner (the first byte chooses, see DriveScanner) until the end of the input
// or an EIcXMLParserError. Any other exception, a crash or a hang is a finding.
//   build/<dir>/tests/fuzz/lexer_fuzz -max_total_time=300 tests/corpus/lexer

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xml/lexer/lex_test_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessaro::xml::test::DriveScanner(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
