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

// Elements open inside one another, the document element counting as the first level. The
// document parser reads nested elements in a loop, but every later walk of the tree
// (validation, writing, a caller's own recursion) would otherwise meet an input of any depth.
inline constexpr int kMaxElementNestingDepth = 10000;

}  // namespace tessaro::xml
