// libFuzzer target for the DTD parser: the bytes are read as the internal subset of a document
// type. Only EIcXMLParserError and EIcDOMException may end a run; any other exception, a crash,
// a hang or a node stack left unbalanced by a run that completed is a finding.
//   build/<dir>/tests/fuzz/dtd_parser_fuzz -max_total_time=300 tests/corpus/dtd_parser

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "xml/dtd/dtd_test_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tessaro::xml::test::TDTDRun run =
      tessaro::xml::test::DriveDTDParser(std::string_view(reinterpret_cast<const char*>(data), size));
  if (run.Completed && !run.StackBalanced) std::abort();
  return 0;
}
