#pragma once
// The bounds the library sets on what its input can make it do. Entities that refer to each
// other many times over ("billion laughs"), chains of empty entities, an entity that refers to
// itself, or elements nested without end would otherwise exhaust memory, time or the stack;
// past a bound the parse fails with EIcXMLParserError. Each bound is written here once, and the
// messages that state one (messages.h) are made from it.

#include <cstddef>

namespace tessaro::xml {

// Replacement texts opened inside one another, counted from the value being normalised.
inline constexpr int kMaxEntityExpansionDepth = 64;
// What one value may expand: the bytes of every declared entity's replacement text, nested ones
// included, plus kEntityReferenceCost per resolved entity reference (so that empty entities
// count too).
inline constexpr std::size_t kMaxEntityExpansionSize = std::size_t{16} * 1024 * 1024;
// The same measure summed over a document since it was created or cleared.
inline constexpr std::size_t kMaxDocumentExpansionSize = std::size_t{128} * 1024 * 1024;
inline constexpr std::size_t kEntityReferenceCost = 64;
// The largest external resource (file or URL) read into memory.
inline constexpr std::size_t kMaxExternalResourceSize = std::size_t{64} * 1024 * 1024;
// What all external resources of one document (its external subset and external entities, read
// from files or fetched) may bring in together, and how long reading them may take together, so
// that declaring one large or slow resource many times costs no more than these. The size is
// that of the largest single resource: a document of books' size needs a small fraction of it,
// and memory held for external text stays within what one resource could take already. The time
// is twice the stall limit of a single fetch: room for a few DTDs from a slow server, while a
// document can hold its reader up for a minute at most, not five minutes per resource.
inline constexpr std::size_t kMaxDocumentExternalSize = kMaxExternalResourceSize;
inline constexpr int kMaxDocumentExternalSeconds = 60;

// Elements open inside one another, the document element counting as the first level. The
// document parser reads nested elements in a loop, but every later walk of the tree
// (validation, writing, a caller's own recursion) would otherwise meet an input of any depth.
inline constexpr int kMaxElementNestingDepth = 10000;

}  // namespace tessaro::xml
