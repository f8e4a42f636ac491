// libFuzzer target for the XML document parser: the bytes are parsed from memory, as a
// document or as entity text, strict or not, with validation (the first byte chooses, see
// DriveParser); local files the document names read as the text after the external mark. Only
// the reader's and the model's errors may end a run; any other exception, a crash or a hang
// is a finding, and so is a document that, written and read again, gives another tree than the
// one read (but for the writers' known differences, tree_compare.h).
//   build/<dir>/tests/fuzz/xml_parser_fuzz -max_total_time=300 tests/corpus/xml_parser

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "xml/reader/xml_parser_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string difference;
  tessaro::xml::test::DriveParser(std::string_view(reinterpret_cast<const char*>(data), size), &difference);
  if (!difference.empty()) {
    std::fprintf(stderr, "round trip: %s\n", difference.c_str());
    std::abort();
  }
  return 0;
}
