/*
 * Keeps the terrain instances in one static table of slots and hands them out as handles that pack
 * slot number and generation. Creating fills the first free slot, resolving checks both parts of
 * the handle, and destroying raises the slot's generation so that old handles stop matching. Slots
 * are reused but never removed.
 */
#include "Runtime/Terrain/TerrainInstanceHandles.h"

#include <vector>

#include "Runtime/Terrain/TerrainInstance.h"

namespace terraininstancehandles_detail
{
struct Slot
{
    TerrainInstance* instance = nullptr;
    uint32_t generation = 1;
};

std::vector<Slot>& Slots()
{
    static std::vector<Slot> slots;
    return slots;
}

void* MakeHandle(size_t index, uint32_t generation)
{
    // Index 0 with generation 1 gives 0x0000000100000001. The + 1 keeps the handle from being 0,
    // and the generation needs the upper half of a 64-bit pointer.
    return reinterpret_cast<void*>((uint64_t(generation) << 32) | uint64_t(index + 1));
}

Slot* SlotOf(void* handle)
{
    const uint64_t value = reinterpret_cast<uint64_t>(handle);
    const uint64_t index = (value & 0xFFFFFFFFu);
    if (index == 0 || index > Slots().size())
        return nullptr;
    Slot& slot = Slots()[index - 1];
    return slot.instance != nullptr && slot.generation == uint32_t(value >> 32) ? &slot : nullptr;
}
}  // namespace terraininstancehandles_detail

using namespace terraininstancehandles_detail;

void* CreateTerrainInstanceHandle(GameObject* gameObject)
{
    std::vector<Slot>& slots = Slots();
    size_t index = 0;
    while (index < slots.size() && slots[index].instance != nullptr)
        ++index;
    if (index == slots.size())
        slots.push_back(Slot());
    slots[index].instance = new TerrainInstance(gameObject);
    return MakeHandle(index, slots[index].generation);
}

TerrainInstance* ResolveTerrainInstanceHandle(void* handle)
{
    Slot* slot = SlotOf(handle);
    return slot != nullptr ? slot->instance : nullptr;
}

bool DestroyTerrainInstanceHandle(void* handle)
{
    if (handle == nullptr)
        return true;
    Slot* slot = SlotOf(handle);
    if (slot == nullptr)
        return false;
    TerrainInstance* instance = slot->instance;
    instance->OnDisable();
    // Neighbours are raw pointers, so every other instance must drop this one before it is
    // deleted.
    for (Slot& other : Slots())
        if (other.instance != nullptr && other.instance != instance)
            other.instance->ForgetNeighbor(instance);
    slot->instance = nullptr;
    ++slot->generation;
    delete instance;
    return true;
}

void* HandleOfTerrainInstance(const TerrainInstance* instance)
{
    std::vector<Slot>& slots = Slots();
    // The null test keeps a null argument from matching a free slot.
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].instance == instance && instance != nullptr)
            return MakeHandle(i, slots[i].generation);
    return nullptr;
}

int GetLiveTerrainInstanceCount()
{
    int count = 0;
    for (const Slot& slot : Slots())
        count += slot.instance != nullptr ? 1 : 0;
    return count;
}
