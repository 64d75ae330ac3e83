#pragma once
// The packed slots of script behaviours and of their script instances: behaviours made one after
// another, and their instances, lie side by side, so that an update pass over them walks adjacent
// cache lines instead of lines spread over the heap between game objects and transforms.
// Behaviours go back to their slots through the memory manager, with any label; instances through
// their memory source, since the global delete may not be the memory manager's.

#include <cstddef>

namespace managed
{
struct ObjectMemorySource;
}

class SlotPool;

// The slots MonoBehaviour objects are made in.
SlotPool& GetBehaviourSlots();

// The slots of script instances of that size (rounded up to a cache line), for instances up to
// kMaxPackedInstanceSize bytes; null for larger ones (and size 0), which the global heap holds.
constexpr size_t kMaxPackedInstanceSize = 512;
SlotPool* GetScriptInstanceSlots(size_t size);

// The memory source of a behaviour's script instance: a slot of GetScriptInstanceSlots (or the
// global heap for larger ones), freed back to its slots.
const managed::ObjectMemorySource& GetScriptInstanceMemory();
