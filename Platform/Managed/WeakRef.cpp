/*
 * Lets weak references find out whether their object is still alive, through one shared block per
 * object. A registry maps objects to blocks, and its mutex guards both the map and each block's
 * target. Clearing the target detaches the block, which lives on until its last holder releases
 * it.
 */
#include "Platform/Managed/WeakRef.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "Platform/Managed/ObjectAccess.h"

namespace managed::detail {

struct WeakBlock {
    // Starts at one for the registry's entry; AcquireWeakBlock adds the caller's own.
    std::atomic<int32_t> references{1};
    const Object* target = nullptr;
};

namespace {
struct WeakRegistry {
    std::mutex mutex;
    std::unordered_map<const Object*, WeakBlock*> blocks;  // each entry holds one block reference
};

WeakRegistry& Registry() {
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static WeakRegistry* registry = new WeakRegistry();
    return *registry;
}
}  // namespace

WeakBlock* AcquireWeakBlock(const Object* object) {
    if (object == nullptr) return nullptr;
    WeakRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    WeakBlock*& block = registry.blocks[object];
    if (block == nullptr) {
        block = new WeakBlock();
        block->target = object;
        ObjectAccess::Flags(object).fetch_or(kObjectHasWeak, std::memory_order_relaxed);
    }
    RetainWeakBlock(block);
    return block;
}

void RetainWeakBlock(WeakBlock* block) { block->references.fetch_add(1, std::memory_order_relaxed); }

void ReleaseWeakBlock(WeakBlock* block) {
    if (block->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block;
}

Object* LockWeakBlock(WeakBlock* block) {
    // ClearWeakTarget needs the same mutex, so the target cannot be cleared between reading it and
    // TryAddRef.
    std::lock_guard<std::mutex> lock(Registry().mutex);
    const Object* target = block->target;
    if (target == nullptr || !target->TryAddRef()) return nullptr;
    return const_cast<Object*>(target);
}

void ClearWeakTarget(const Object* object) {
    WeakBlock* block = nullptr;
    {
        WeakRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto found = registry.blocks.find(object);
        if (found == registry.blocks.end()) return;
        block = found->second;
        block->target = nullptr;
        registry.blocks.erase(found);
    }
    ReleaseWeakBlock(block);
}

}  // namespace managed::detail
