#pragma once
// The memory of the model's nodes. A document is made of many small nodes that are all released
// together; the general heap spends more on each than the parser spends reading it. Nodes come
// instead from free lists, one per size, carved from large blocks.
//
// The blocks live as long as the process: a node may outlive its document, move to another
// document, and be released anywhere, in any order, on any thread, so no document or thread can
// own the memory its nodes lie in. A released node's memory is kept for the next node of its
// size, first by the releasing thread, past a bound by every thread (so a thread that only
// releases what another builds does not hoard), and all of it when the thread ends.

#include <cstddef>

namespace tessaro::xml {

// Memory for one node of that size, aligned for any node; raises std::bad_alloc as operator new
// does. Sizes past the pooled ones come from the general heap.
void* AllocateNode(std::size_t size);
// Gives back the memory of a node of that size (the size it was allocated with); none is ignored.
void ReleaseNode(void* node, std::size_t size) noexcept;

}  // namespace tessaro::xml
