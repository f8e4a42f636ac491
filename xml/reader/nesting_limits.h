#pragma once
// The bound on element nesting. The document parser reads nested elements in a loop, but every
// later walk of the tree (validation, writing, a caller's own recursion) would otherwise meet an
// input of any depth; past this bound the parse fails with EIcXMLParserError.

#include <string_view>

namespace tessaro::xml {

// Elements open inside one another, the document element counting as the first level.
inline constexpr int kMaxElementNestingDepth = 10000;

// "%s" is the name of the element that would open level kMaxElementNestingDepth + 1.
inline constexpr std::string_view kElementNestingTooDeepMessage =
    "Element \"%s\" is nested more than 10000 levels deep.";

}  // namespace tessaro::xml
