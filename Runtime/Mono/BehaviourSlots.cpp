/*
 * Builds the slot pools on first use and picks one by size. Behaviours share a single pool whose
 * slots fit one MonoBehaviour; script instances have one pool per multiple of the slot alignment.
 * Allocation finds its pool by arithmetic, while release is given just an address and so asks the
 * pools in turn.
 */
#include "Runtime/Mono/BehaviourSlots.h"

#include <new>

#include "Platform/Managed/Object.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/SlotPool.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace behaviourslots_detail
{
// One pool per slot size; with a 64-byte alignment this would be 512 / 64 = 8.
constexpr size_t kInstancePoolCount = kMaxPackedInstanceSize / SlotPool::kSlotAlignment;

// Pools live in static storage and are never destroyed: their slots may still be freed by static
// destructors at exit.
SlotPool* MakePool(void* storage, size_t slotSize, MemoryLabel label)
{
    SlotPool* pool = new (storage) SlotPool(slotSize, label);
    GetMemoryManager().AddSlotPool(pool);
    return pool;
}

struct InstancePools
{
    alignas(SlotPool) unsigned char storage[kInstancePoolCount][sizeof(SlotPool)];
    SlotPool* pools[kInstancePoolCount];

    InstancePools()
    {
        // One pool per line count; a pool takes no memory before its first slot.
        for (size_t i = 0; i < kInstancePoolCount; ++i)
            pools[i] = MakePool(storage[i], (i + 1) * SlotPool::kSlotAlignment, kMemNewDelete);
    }
};
}  // namespace behaviourslots_detail

using namespace behaviourslots_detail;

SlotPool& GetBehaviourSlots()
{
    alignas(SlotPool) static unsigned char storage[sizeof(SlotPool)];
    static SlotPool* const pool = MakePool(storage, sizeof(MonoBehaviour), kMemBaseObject);
    return *pool;
}

SlotPool* GetScriptInstanceSlots(size_t size)
{
    // Rejecting 0 also keeps size - 1 below from wrapping round to a huge index.
    if (size == 0 || size > kMaxPackedInstanceSize)
        return nullptr;
    alignas(InstancePools) static unsigned char storage[sizeof(InstancePools)];
    static InstancePools* const instancePools = new (storage) InstancePools();
    // Rounds up to a whole slot: with a 64-byte alignment, sizes 1 to 64 give index 0, 65 gives 1
    // and 512 gives 7, the last pool.
    return instancePools->pools[(size - 1) / SlotPool::kSlotAlignment];
}

namespace behaviourslots_detail
{
void* AllocateScriptInstance(size_t size)
{
    SlotPool* slots = GetScriptInstanceSlots(size);
    return slots != nullptr ? slots->Allocate() : nullptr;
}

// Returns false for memory that no pool owns, such as a larger instance from the global heap.
bool ReleaseScriptInstance(void* memory)
{
    for (size_t size = SlotPool::kSlotAlignment; size <= kMaxPackedInstanceSize; size += SlotPool::kSlotAlignment)
        if (GetScriptInstanceSlots(size)->TryDeallocate(memory))
            return true;
    return false;
}
}  // namespace behaviourslots_detail

const managed::ObjectMemorySource& GetScriptInstanceMemory()
{
    static constexpr managed::ObjectMemorySource source{&AllocateScriptInstance, &ReleaseScriptInstance};
    return source;
}
