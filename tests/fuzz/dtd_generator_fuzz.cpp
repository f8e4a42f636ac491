// libFuzzer target that turns its bytes into long DTDs: each pair of bytes picks a declaration
// (element with a choice, sequence or mixed model, attribute list, general or parameter entity,
// notation, unparsed entity), a name out of a small pool, so that names repeat in any letter
// case, and how many times the declaration is written. A document then uses the names, and is
// read with validation on. Only EIcXMLParserError and EIcDOMException may end a run; a crash, a
// hang or a run that grows with the square of its declarations is a finding. Run it with a raised
// input size limit, so that declaration lists run to tens of thousands:
//   build/<dir>/tests/fuzz/dtd_generator_fuzz -max_len=65536 -timeout=10 tests/corpus/dtd_parser

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "xml/dom/dom_exception.h"
#include "xml/parser_error.h"
#include "xml/xml.h"

namespace {

using namespace tessaro::xml;

std::string Name(std::uint8_t byte) {
  static const char* const kStems[] = {"a", "B", "item", "Item", "x-1", "n.2", "ab", "AB"};
  return std::string(kStems[byte & 7]) + std::to_string((byte >> 3) & 15);
}

std::string Declaration(std::uint8_t kind, std::uint8_t name) {
  const std::string n = Name(name), m = Name(static_cast<std::uint8_t>(name * 31 + 7));
  switch (kind % 9) {
    case 0:
      return "<!ELEMENT " + n + " (" + m + "|" + n + "|" + Name(name ^ 0x55) + ")*>";
    case 1:
      return "<!ELEMENT " + n + " (" + m + "," + n + "?)>";
    case 2:
      return "<!ELEMENT " + n + " (#PCDATA|" + m + ")*>";
    case 3:
      return "<!ATTLIST " + n + " " + m + " CDATA #IMPLIED id ID #IMPLIED>";
    case 4:
      return "<!ATTLIST " + n + " " + m + " (" + n + "|" + m + ") \"" + m + "\">";
    case 5:
      return "<!ENTITY " + n + " \"&#65;" + m + "\">";
    case 6:
      return "<!ENTITY % " + n + " \"<!ELEMENT " + m + " ANY>\">";
    case 7:
      return "<!NOTATION " + n + " SYSTEM \"" + m + "\">";
    default:
      return "<!ENTITY " + n + " SYSTEM \"" + m + ".gif\" NDATA " + m + ">";
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string dtd, body;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const std::string declaration = Declaration(data[i], data[i + 1]);
    // The high bits repeat a declaration, so that short inputs make long lists.
    for (int copy = 0; copy <= (data[i] >> 5); ++copy) dtd += declaration + "\n";
    body += "<" + Name(data[i + 1]) + " " + Name(data[i]) + "=\"" + Name(data[i + 1]) + "\">&" +
            Name(data[i]) + ";</" + Name(data[i + 1]) + ">";
  }
  const std::string text = "<!DOCTYPE r [\n<!ELEMENT r ANY>\n" + dtd + "]>\n<r>" + body + "</r>";
  try {
    TIcXMLParser parser;
    parser.SetValidateDocument(true);
    parser.SetRetrieveInternetURI(false);
    TXMLStringStream stream(text);
    std::unique_ptr<TIcXMLDocument> document;
    parser.ParseStream(stream, document);
  } catch (const EIcXMLParserError&) {
  } catch (const EIcDOMException&) {
  }
  return 0;
}
