#include "xml/dom/node_pool.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define TESSARO_NODE_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARO_NODE_POOL_POISONS 1
#endif
#endif
#ifdef TESSARO_NODE_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace tessaro::xml {

namespace {

// Nodes hold pointers and strings: pointer alignment is theirs.
constexpr std::size_t kGranule = alignof(void*);
constexpr std::size_t kLargestPooled = 512;
constexpr std::size_t kClasses = kLargestPooled / kGranule + 1;
// A thread's first block of a size is small, so sizes a thread hardly uses cost little; later
// blocks double up to the largest.
constexpr std::size_t kFirstBlockBytes = 4096;
constexpr std::size_t kLargestBlockBytes = 64 * 1024;
// Where a block's slots start: its first word links the blocks, the rest keeps the alignment
// of the general heap.
constexpr std::size_t kBlockHeader = 16;
// Free slots of one size a thread keeps before it hands them all to the shared lists.
constexpr std::size_t kKeptPerThread = 4096;

// Under the address sanitizer a free slot is poisoned, so that a node used after its release is
// still reported.
void Poison([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t bytes) {
#ifdef TESSARO_NODE_POOL_POISONS
  ASAN_POISON_MEMORY_REGION(memory, bytes);
#endif
}
void Unpoison([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t bytes) {
#ifdef TESSARO_NODE_POOL_POISONS
  ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
#endif
}

struct TSlot {
  TSlot* next;
};

struct TFreeList {
  TSlot* head = nullptr;
  TSlot* tail = nullptr;  // meaningful while head is set
  std::size_t count = 0;
};

void Push(TFreeList& list, void* memory, std::size_t slotBytes) {
  auto* slot = new (memory) TSlot{list.head};
  if (!list.head) list.tail = slot;
  list.head = slot;
  ++list.count;
  Poison(slot, slotBytes);
}

void* Pop(TFreeList& list, std::size_t slotBytes) {
  TSlot* slot = list.head;
  Unpoison(slot, slotBytes);
  list.head = slot->next;
  --list.count;
  return slot;
}

// Moves every slot of from to the front of to.
void Splice(TFreeList& to, TFreeList& from) {
  if (!from.head) return;
  Unpoison(from.tail, sizeof(TSlot));
  from.tail->next = to.head;
  Poison(from.tail, sizeof(TSlot));
  if (!to.head) to.tail = from.tail;
  to.head = from.head;
  to.count += from.count;
  from = {};
}

std::size_t SlotBytes(std::size_t index) { return index * kGranule; }

// What every thread shares: the free slots threads handed over, and every block ever carved.
struct TSharedPool {
  std::mutex lock;
  TFreeList free[kClasses];
  void* blocks = nullptr;  // linked through their first word; held, so no leak checker flags them

  // A new block of that many bytes, linked in. Call with the lock held.
  char* NewBlock(std::size_t bytes) {
    void* block = ::operator new(bytes);
    *static_cast<void**>(block) = blocks;
    blocks = block;
    return static_cast<char*>(block);
  }
};

TSharedPool& Shared() {
  // Built on first use and never destroyed: nodes may be released by destructors that run
  // after this file's statics are gone.
  alignas(TSharedPool) static unsigned char storage[sizeof(TSharedPool)];
  static TSharedPool* const pool = new (storage) TSharedPool();
  return *pool;
}

// One size's slots kept by a thread: released ones, then the uncarved rest of its newest block.
struct TThreadClass {
  TFreeList free;
  char* cursor = nullptr;
  char* end = nullptr;
  unsigned blocks = 0;
};

enum class TThreadState : unsigned char { Unregistered, Registered, Ended };

// Plain data, so the hot paths reach it without an initialisation check.
struct TThreadCache {
  TThreadClass classes[kClasses];
  TThreadState state = TThreadState::Unregistered;
};

thread_local constinit TThreadCache tCache;

// Hands everything the thread keeps to the shared lists; releases after this go there directly.
void EndThreadCache() noexcept {
  TSharedPool& shared = Shared();
  std::lock_guard guard(shared.lock);
  for (std::size_t index = 1; index < kClasses; ++index) {
    TThreadClass& own = tCache.classes[index];
    Splice(shared.free[index], own.free);
    for (; own.cursor != own.end; own.cursor += SlotBytes(index)) {
      Unpoison(own.cursor, SlotBytes(index));  // Push takes live memory
      Push(shared.free[index], own.cursor, SlotBytes(index));
    }
  }
  tCache.state = TThreadState::Ended;
}

struct TThreadCacheOwner {
  bool armed = false;
  ~TThreadCacheOwner() {
    if (armed) EndThreadCache();
  }
};

thread_local TThreadCacheOwner tOwner;

void Register() {
  tOwner.armed = true;  // its first use arranges its destructor at the thread's end
  tCache.state = TThreadState::Registered;
}

// After the thread's end (destructors of other thread or static objects): the shared lists.
void* AllocateShared(std::size_t index) {
  const std::size_t slot = SlotBytes(index);
  TSharedPool& shared = Shared();
  std::lock_guard guard(shared.lock);
  TFreeList& list = shared.free[index];
  if (!list.head) {
    char* block = shared.NewBlock(kFirstBlockBytes);
    for (char* at = block + kBlockHeader; at + slot <= block + kFirstBlockBytes; at += slot) {
      Push(list, at, slot);
    }
  }
  return Pop(list, slot);
}

[[gnu::noinline]] void* AllocateSlow(std::size_t index) {
  if (tCache.state == TThreadState::Unregistered) Register();
  if (tCache.state == TThreadState::Ended) return AllocateShared(index);
  const std::size_t slot = SlotBytes(index);
  TThreadClass& own = tCache.classes[index];
  const std::size_t bytes = std::min(kLargestBlockBytes, kFirstBlockBytes << std::min(own.blocks, 4u));
  char* block;
  {
    TSharedPool& shared = Shared();
    std::lock_guard guard(shared.lock);
    if (shared.free[index].head) {
      Splice(own.free, shared.free[index]);
      return Pop(own.free, slot);
    }
    block = shared.NewBlock(bytes);
  }
  ++own.blocks;
  own.cursor = block + kBlockHeader;
  own.end = own.cursor + (bytes - kBlockHeader) / slot * slot;
  Poison(own.cursor, static_cast<std::size_t>(own.end - own.cursor));
  void* memory = own.cursor;
  own.cursor += slot;
  Unpoison(memory, slot);
  return memory;
}

[[gnu::noinline]] void HandOver(std::size_t index) noexcept {
  TSharedPool& shared = Shared();
  std::lock_guard guard(shared.lock);
  Splice(shared.free[index], tCache.classes[index].free);
}

// Sizes past the pooled ones, a thread not yet registered or already ended.
[[gnu::noinline]] void ReleaseOther(void* node, std::size_t size) noexcept {
  if (!node) return;
  if (size > kLargestPooled) return ::operator delete(node);
  const std::size_t index = (std::max<std::size_t>(size, 1) + kGranule - 1) / kGranule;
  if (tCache.state == TThreadState::Unregistered) Register();
  if (tCache.state == TThreadState::Ended) {
    TSharedPool& shared = Shared();
    std::lock_guard guard(shared.lock);
    Push(shared.free[index], node, SlotBytes(index));
    return;
  }
  TFreeList& own = tCache.classes[index].free;
  Push(own, node, SlotBytes(index));
  if (own.count > kKeptPerThread) HandOver(index);
}

}  // namespace

void* AllocateNode(std::size_t size) {
  if (size - 1 >= kLargestPooled) [[unlikely]] {
    return size ? ::operator new(size) : AllocateNode(1);
  }
  const std::size_t index = (size + kGranule - 1) / kGranule;
  TThreadClass& own = tCache.classes[index];
  if (own.free.head) return Pop(own.free, SlotBytes(index));
  if (own.cursor != own.end) {
    void* memory = own.cursor;
    own.cursor += SlotBytes(index);
    Unpoison(memory, SlotBytes(index));
    return memory;
  }
  return AllocateSlow(index);
}

void ReleaseNode(void* node, std::size_t size) noexcept {
  if (size - 1 >= kLargestPooled || !node || tCache.state != TThreadState::Registered) [[unlikely]] {
    return ReleaseOther(node, size);
  }
  const std::size_t index = (size + kGranule - 1) / kGranule;
  TFreeList& own = tCache.classes[index].free;
  Push(own, node, SlotBytes(index));
  if (own.count > kKeptPerThread) [[unlikely]]
    HandOver(index);
}

}  // namespace tessaro::xml
