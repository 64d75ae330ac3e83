#pragma once
// The packed slots of script behaviours and of their script instances: behaviours made one after
// another, and their instances, lie side by side, so that an update pass over them walks adjacent
// cache lines instead of lines spread over the heap between game objects and transforms. Both
// kinds go back to their slots through the memory manager, with any label (or the global delete).

#include <cstddef>

class SlotPool;

// The slots MonoBehaviour objects are made in.
SlotPool& GetBehaviourSlots();

// The slots of script instances of that size (rounded up to a cache line), for instances up to
// kMaxPackedInstanceSize bytes; null for larger ones (and size 0), which the global heap holds.
constexpr size_t kMaxPackedInstanceSize = 512;
SlotPool* GetScriptInstanceSlots(size_t size);

// An ObjectMemorySource for a behaviour's script instance: a slot of GetScriptInstanceSlots, or
// null (the global heap).
void* AllocateScriptInstanceMemory(size_t size);
