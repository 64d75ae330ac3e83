#pragma once
// The registry of live objects: every object made through the runtime has a slot, whose number
// sits in the upper bits of its header flags. The reachability walk enumerates it to find objects
// held from places it cannot see (C++ locals, coroutine frames, captured lambdas).
// Adding and removing is lock-free on the fast path (a per-thread cache of free slot numbers).
#include <cstdint>

namespace managed {

class Object;

class ObjectRegistry {
public:
    // The slot number given to the object (0 when the registry is full: the object is then kept
    // in an overflow set, found all the same).
    static uint32_t Add(Object* object);
    static void Remove(const Object* object, uint32_t slot);

    // One past the highest slot number handed out so far.
    static uint32_t GetSlotLimit();
    // Calls visit for every registered object. Only at a safe point (SafePoint.h).
    static void ForEach(void (*visit)(Object* object, void* context), void* context);

    // Slots numbered from 1; the number is shifted into the header by kObjectRegistryShift.
    static constexpr uint32_t kOverflowSlot = (1u << 24) - 1;
};

}  // namespace managed
