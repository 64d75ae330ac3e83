/*
 * Keeps a process-wide table of slots, each holding a strong or a weak reference, and hands out
 * numbers that name them. New fills a slot and encodes its index, generation and kind; the other
 * calls decode a handle with Find, which rejects a number that no longer fits its slot. One mutex
 * guards the slots and the free list, so a Slot pointer is good only while it is held: New can
 * grow the vector and move the slots.
 */
#include "Platform/Managed/GCHandle.h"

#include <mutex>
#include <vector>

#include "Platform/Managed/WeakRef.h"

namespace managed {

namespace {
// Handle bits: 1 weak flag, 24 slot index + 1, 7 generation (a freed slot's old handles go stale).
constexpr uint32_t kIndexBits = 24;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kGenerationMask = 0x7F;

struct Slot {
    Ref<Object> strong;
    WeakRef<Object> weak;
    uint32_t generation = 0;
    bool used = false;
    bool isWeak = false;
};

struct HandleTable {
    std::mutex mutex;
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable();  // lives to the end of the process
    return *table;
}

// The index is stored plus one, so no handle is 0. Slot 0 at generation 0 gives 2 when strong and
// 3 when weak; at generation 1 its strong handle is 0x02000002.
uint32_t Encode(uint32_t index, uint32_t generation, bool weak) {
    return ((generation & kGenerationMask) << (kIndexBits + 1)) | ((index + 1) << 1) | (weak ? 1u : 0u);
}

// The slot a live handle names, or null.
Slot* Find(HandleTable& table, uint32_t handle) {
    uint32_t indexPlusOne = (handle >> 1) & kIndexMask;
    if (indexPlusOne == 0 || indexPlusOne > table.slots.size()) return nullptr;
    Slot& slot = table.slots[indexPlusOne - 1];
    if (!slot.used || (slot.generation & kGenerationMask) != (handle >> (kIndexBits + 1)) || slot.isWeak != GCHandles::IsWeak(handle))
        return nullptr;
    return &slot;
}
}  // namespace

uint32_t GCHandles::New(Object* object, bool weak) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    uint32_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        // The highest index is kIndexMask - 1, whose stored value of index plus one just fills the
        // 24 bits.
        if (table.slots.size() >= kIndexMask) return 0;
        index = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    Slot& slot = table.slots[index];
    slot.used = true;
    slot.isWeak = weak;
    if (weak)
        slot.weak = WeakRef<Object>(object);
    else
        slot.strong = Ref<Object>(object);
    return Encode(index, slot.generation, weak);
}

void GCHandles::Free(uint32_t handle) {
    Ref<Object> released;  // released after the lock: a destructor may use handles
    WeakRef<Object> releasedWeak;
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    Slot* slot = Find(table, handle);
    if (slot == nullptr) return;
    released = std::move(slot->strong);
    releasedWeak = std::move(slot->weak);
    slot->used = false;
    // Find compares this count with the handle's, so the handle just freed no longer matches even
    // after New reuses the slot.
    ++slot->generation;
    table.freeSlots.push_back(static_cast<uint32_t>(slot - table.slots.data()));
}

Ref<Object> GCHandles::GetTarget(uint32_t handle) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    Slot* slot = Find(table, handle);
    if (slot == nullptr) return {};
    // The result is made before the lock goes, so a Free on another thread cannot drop the slot's
    // reference first.
    return slot->isWeak ? slot->weak.Lock() : slot->strong;
}

int32_t GCHandles::GetCount() {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    return static_cast<int32_t>(table.slots.size() - table.freeSlots.size());
}

void GCHandles::ForEachStrongTarget(void (*visit)(Object* target, void* context), void* context) {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    // The mutex is not recursive: visit must not call back into GCHandles.
    for (Slot& slot : table.slots)
        if (slot.used && !slot.isWeak && slot.strong.Get() != nullptr) visit(slot.strong.Get(), context);
}

}  // namespace managed
