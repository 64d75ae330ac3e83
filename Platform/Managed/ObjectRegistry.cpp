/*
 * Keeps a table of object pointers indexed by slot number, split into chunks that are allocated on
 * demand. Add takes a free number from the calling thread's cache and Remove puts one back, so the
 * shared mutex is needed only when the cache runs empty or full. Numbers move between caches and
 * the shared list in batches. When no numbers are left, objects go into a set under the mutex.
 * ForEach walks both the table and the set.
 */
#include "Platform/Managed/ObjectRegistry.h"

#include <atomic>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace managed {

namespace {
constexpr uint32_t kChunkBits = 16;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
// Rounded up: (16777215 + 65535) / 65536 gives 256 chunks.
constexpr uint32_t kChunkCount = (ObjectRegistry::kOverflowSlot + kChunkSize - 1) / kChunkSize;
constexpr uint32_t kCacheCapacity = 256;
constexpr uint32_t kRefillCount = 64;

using Chunk = std::atomic<Object*>;

// Constant-initialised and never destroyed, so releases during shutdown still find it.
constinit std::atomic<Chunk*> g_Chunks[kChunkCount]{};

struct SharedState {
    std::mutex mutex;
    std::vector<uint32_t> freeSlots;
    // Starts at 1 because Remove takes slot 0 to mean that nothing was registered.
    uint32_t limit = 1;  // the next slot number never handed out
    std::unordered_set<const Object*> overflow;
};

SharedState& Shared() {
    static SharedState* state = new SharedState();  // lives to the end of the process
    return *state;
}

// Free slot numbers of this thread: plain data, so reaching it costs no initialisation check.
struct SlotCache {
    uint32_t slots[kCacheCapacity];
    uint32_t count;
};
constinit thread_local SlotCache t_Cache{};

// Gives a finished thread's cached numbers back.
struct CacheReturner {
    // Empty, but calling it makes the thread construct t_Returner, and so run the destructor when
    // it ends.
    void Arm() {}
    ~CacheReturner() {
        SharedState& shared = Shared();
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.freeSlots.insert(shared.freeSlots.end(), t_Cache.slots, t_Cache.slots + t_Cache.count);
        t_Cache.count = 0;
    }
};
thread_local CacheReturner t_Returner;

// Slot 65541, for example, is entry 5 of chunk 1. The chunk must exist, which Refill ensures
// before it hands out the number.
Chunk& SlotOf(uint32_t slot) {
    return g_Chunks[slot >> kChunkBits].load(std::memory_order_acquire)[slot & (kChunkSize - 1)];
}

[[gnu::noinline]] bool Refill() {
    t_Returner.Arm();
    SharedState& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    // Reused numbers come first, which keeps the limit, and with it ForEach's walk, short.
    while (t_Cache.count < kRefillCount && !shared.freeSlots.empty()) {
        t_Cache.slots[t_Cache.count++] = shared.freeSlots.back();
        shared.freeSlots.pop_back();
    }
    while (t_Cache.count < kRefillCount && shared.limit < ObjectRegistry::kOverflowSlot) {
        uint32_t slot = shared.limit++;
        std::atomic<Chunk*>& chunk = g_Chunks[slot >> kChunkBits];
        // The release store pairs with the acquire load in SlotOf, so a thread that sees the chunk
        // also sees its zeroed entries.
        if (chunk.load(std::memory_order_relaxed) == nullptr) chunk.store(new Chunk[kChunkSize](), std::memory_order_release);
        t_Cache.slots[t_Cache.count++] = slot;
    }
    return t_Cache.count > 0;
}

[[gnu::noinline]] void ReturnHalfOfCache() {
    SharedState& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    // Keeping 128 of 256 leaves room both ways, so alternating Add and Remove calls do not take
    // the lock each time.
    uint32_t keep = kCacheCapacity / 2;
    shared.freeSlots.insert(shared.freeSlots.end(), t_Cache.slots + keep, t_Cache.slots + t_Cache.count);
    t_Cache.count = keep;
}

[[gnu::noinline]] uint32_t AddToOverflow(Object* object) {
    SharedState& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    // All objects here share one slot number, so Remove has to find them by address.
    shared.overflow.insert(object);
    return ObjectRegistry::kOverflowSlot;
}
}  // namespace

uint32_t ObjectRegistry::Add(Object* object) {
    if (t_Cache.count == 0 && !Refill()) return AddToOverflow(object);
    uint32_t slot = t_Cache.slots[--t_Cache.count];
    SlotOf(slot).store(object, std::memory_order_relaxed);
    return slot;
}

void ObjectRegistry::Remove(const Object* object, uint32_t slot) {
    if (slot == 0) return;
    if (slot == kOverflowSlot) {
        SharedState& shared = Shared();
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.overflow.erase(object);
        return;
    }
    SlotOf(slot).store(nullptr, std::memory_order_relaxed);
    if (t_Cache.count == kCacheCapacity) ReturnHalfOfCache();
    t_Cache.slots[t_Cache.count++] = slot;
}

uint32_t ObjectRegistry::GetSlotLimit() {
    SharedState& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    return shared.limit;
}

void ObjectRegistry::ForEach(void (*visit)(Object* object, void* context), void* context) {
    SharedState& shared = Shared();
    std::vector<Object*> overflow;
    uint32_t limit;
    {
        // The lock ends before any visit, because a visit that reaches this mutex again would
        // deadlock.
        std::lock_guard<std::mutex> lock(shared.mutex);
        limit = shared.limit;
        for (const Object* object : shared.overflow) overflow.push_back(const_cast<Object*>(object));
    }
    for (uint32_t slot = 1; slot < limit; ++slot)
        if (Object* object = SlotOf(slot).load(std::memory_order_relaxed)) visit(object, context);
    for (Object* object : overflow) visit(object, context);
}

}  // namespace managed
