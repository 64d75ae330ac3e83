#pragma once
// SlotPool: fixed-size slots aligned to cache lines, carved in order from chunks that come from the
// memory manager, so that objects made one after another lie side by side and a pass over them
// walks adjacent lines. Thread-safe. A freed slot is the next one its chunk hands out; a chunk
// whose last slot is freed goes back to the memory manager, except one kept for the next slots.
// A pool added to the memory manager also takes back its slots freed through the manager (with any
// label). Under AddressSanitizer free slots are poisoned.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/MemoryLabels.h"
#include "Runtime/Core/Mutex.h"

class SlotPool
{
public:
    static constexpr size_t kSlotAlignment = 64;
    static constexpr size_t kChunkSize = 64 * 1024;

    // The slot size is rounded up to the alignment; it must leave room for a slot in a chunk.
    SlotPool(size_t slotSize, MemoryLabel label);
    // Gives back every chunk: slots still handed out become invalid.
    ~SlotPool();
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    // Null when the memory manager refuses a chunk.
    void* Allocate();
    // Gives the slot back when it is one of this pool's; false (and nothing done) otherwise.
    // Null does nothing and answers true.
    bool TryDeallocate(void* slot);

    size_t GetSlotSize() const { return m_SlotSize; }
    size_t GetSlotsPerChunk() const { return m_SlotsPerChunk; }
    int GetChunkCount() const;
    int GetLiveSlotCount() const;

private:
    struct Chunk;

    Chunk* NewChunk();
    void FreeChunk(Chunk* chunk);
    Chunk* FindChunkOfSlot(const void* slot) const;
    void LinkAvailable(Chunk* chunk);
    void UnlinkAvailable(Chunk* chunk);

    const size_t m_SlotSize;
    const size_t m_SlotsPerChunk;
    const MemoryLabel m_Label;
    mutable Mutex m_Mutex;
    // Every chunk, by address, to find a freed slot's chunk.
    std::vector<Chunk*> m_Chunks;
    // The chunks with a free slot; the first serves the next allocation.
    Chunk* m_Available = nullptr;
    Chunk* m_SpareChunk = nullptr;
    int m_LiveSlots = 0;
    // The span every chunk made so far lies in, read without the lock to turn foreign blocks away.
    std::atomic<uintptr_t> m_SpanStart{UINTPTR_MAX};
    std::atomic<uintptr_t> m_SpanEnd{0};
};
