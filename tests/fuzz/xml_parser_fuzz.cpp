// libFuzzer target for the XML document parser: the bytes are parsed from memory, as a
// document or as entity text, strict or not, with validation (the first byte chooses, see
// DriveParser); local files the document names read as the text after the external mark. Only
// the reader's and the model's errors may end a run; any other exception, a crash or a hang
// is a finding.
//   build/<dir>/tests/fuzz/xml_parser_fuzz -max_total_time=300 tests/corpus/xml_parser

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xml/xml_parser_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessaro::xml::test::DriveParser(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
