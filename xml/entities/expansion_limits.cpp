#include "xml/entities/expansion_limits.h"

#include "xml/entities/bound_parser.h"
#include "xml/dom/document.h"
#include "xml/parser_error.h"

namespace tessaro::xml {

void TExpansionBudget::Enter(std::string_view name) {
  if (FDepth >= kMaxEntityExpansionDepth) Raise(kExpansionTooDeepMessage, name);
  ++FDepth;
}

void TExpansionBudget::Spend(std::string_view name, std::size_t bytes) {
  const std::size_t cost = bytes + kEntityReferenceCost;
  FSpent += cost;
  if (FSpent > kMaxEntityExpansionSize) Raise(kExpansionTooLargeMessage, name);
  if (FDocument && FDocument->AddExpandedBytes(cost) > kMaxDocumentExpansionSize) {
    Raise(kDocumentExpansionTooLargeMessage, name);
  }
}

void TExpansionBudget::Raise(std::string_view pattern, std::string_view name) const {
  const TIcBoundParser* parser = FDocument ? FDocument->AssignedParser() : nullptr;
  if (parser) {
    throw EIcXMLParserError(FormatMessage(pattern, name), parser->ReaderLine(),
                            parser->ReaderSourceName());
  }
  throw EIcXMLParserError(FormatMessage(pattern, name));
}

}  // namespace tessaro::xml
