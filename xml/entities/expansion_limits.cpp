/*
 * Enforces per-value depth and size bounds and a document-wide size bound on entity expansion, and
 * raises parser errors that carry the reader position when a parser is bound.
 */
#include "xml/entities/expansion_limits.h"

#include "xml/entities/bound_parser.h"
#include "xml/dom/document.h"
#include "xml/parser_error.h"
#include "xml/messages.h"

namespace tessaro::xml {

void TExpansionBudget::Enter(std::string_view name) {
  // The bound is checked before the increment, so with a bound of N the (N+1)th nested Enter
  // raises and the depth stays at N.
  if (FDepth >= kMaxEntityExpansionDepth) Raise(TXMLMessage::ExpansionTooDeep, name);
  ++FDepth;
}

void TExpansionBudget::Spend(std::string_view name, std::size_t bytes) {
  // Each reference costs its bytes plus a fixed overhead, so even empty replacements count toward
  // the bounds.
  const std::size_t cost = bytes + kEntityReferenceCost;
  FSpent += cost;
  if (FSpent > kMaxEntityExpansionSize) Raise(TXMLMessage::ExpansionTooLarge, name);
  // This runs only after the per-value check passes; the cost is added to the document's total
  // before that total is compared.
  if (FDocument && FDocument->AddExpandedBytes(cost) > kMaxDocumentExpansionSize) {
    Raise(TXMLMessage::DocumentExpansionTooLarge, name);
  }
}

void TExpansionBudget::Raise(TXMLMessage message, std::string_view name) const {
  const TIcBoundParser* parser = FDocument ? FDocument->AssignedParser() : nullptr;
  if (parser) {
    throw EIcXMLParserError(FormatMessage(message, name), parser->ReaderLine(), parser->ReaderSourceName());
  }
  throw EIcXMLParserError(FormatMessage(message, name));
}

}  // namespace tessaro::xml
