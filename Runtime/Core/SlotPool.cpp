/*
 * Hands out fixed-size slots from 64 KiB chunks, each opened by its own record. An allocation
 * takes from the first available chunk, a freed slot before a fresh one, and requests a new chunk
 * only when that list is empty. A free finds the chunk by binary search, threads the slot onto
 * that chunk's free list and relinks a chunk that was full. The mutex guards the lists and counts,
 * while the two span atomics are also read without it.
 */
#include "Runtime/Core/SlotPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/AddressPoisoning.h"
#include "Runtime/Core/MemoryManager.h"

// The first line of a chunk; its slots follow, in the order they are first handed out.
struct SlotPool::Chunk
{
    Chunk* previous = nullptr;
    Chunk* next = nullptr;
    void* freeHead = nullptr;
    // Slots from this index up have never been handed out and are on no free list.
    size_t carved = 0;
    size_t live = 0;
    bool available = false;

    char* Slot(size_t index, size_t slotSize) { return reinterpret_cast<char*>(this) + kSlotAlignment + index * slotSize; }
};

namespace slotpool_detail
{
void* NextFreeSlot(void* slot)
{
    void* next;
    std::memcpy(&next, slot, sizeof(next));
    return next;
}

void SetNextFreeSlot(void* slot, void* next)
{
    std::memcpy(slot, &next, sizeof(next));
}

size_t RoundToAlignment(size_t size)
{
    // Rounds up to a multiple of 64 and treats 0 as 1: 0 gives 64, 65 gives 128. With 128-byte
    // slots a chunk holds (65536 - 64) / 128 = 511.
    return (std::max<size_t>(size, 1) + SlotPool::kSlotAlignment - 1) & ~(SlotPool::kSlotAlignment - 1);
}
}  // namespace slotpool_detail

using namespace slotpool_detail;

SlotPool::SlotPool(size_t slotSize, MemoryLabel label)
    : m_SlotSize(RoundToAlignment(slotSize)),
      m_SlotsPerChunk(m_SlotSize <= kChunkSize - kSlotAlignment ? (kChunkSize - kSlotAlignment) / m_SlotSize : 0),
      m_Label(label)
{
    static_assert(sizeof(Chunk) <= kSlotAlignment, "the chunk record fits the line before the slots");
}

SlotPool::~SlotPool()
{
    for (Chunk* chunk : m_Chunks)
    {
        // The memory manager gets the whole range back, so no part of it may stay poisoned.
        UnpoisonAddressRange(chunk, kChunkSize);
        FreeWithLabel(chunk, m_Label);
    }
}

int SlotPool::GetChunkCount() const
{
    Mutex::AutoLock lock(m_Mutex);
    return static_cast<int>(m_Chunks.size());
}

int SlotPool::GetLiveSlotCount() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_LiveSlots;
}

void* SlotPool::Allocate()
{
    if (m_SlotsPerChunk == 0)
        return nullptr;
    Mutex::AutoLock lock(m_Mutex);
    Chunk* chunk = m_Available != nullptr ? m_Available : NewChunk();
    if (chunk == nullptr)
        return nullptr;
    void* slot;
    if (chunk->freeHead != nullptr)
    {
        slot = chunk->freeHead;
        // The link to the next free slot is stored inside the slot, so the poison must come off
        // before it is read.
        UnpoisonAddressRange(slot, m_SlotSize);
        chunk->freeHead = NextFreeSlot(slot);
    }
    else
    {
        slot = chunk->Slot(chunk->carved++, m_SlotSize);
        UnpoisonAddressRange(slot, m_SlotSize);
    }
    ++chunk->live;
    ++m_LiveSlots;
    // The spare now holds a live slot, so another chunk may take its place once emptied.
    if (chunk == m_SpareChunk)
        m_SpareChunk = nullptr;
    // A chunk with neither freed nor fresh slots leaves the list, which keeps the first entry
    // usable without a search.
    if (chunk->freeHead == nullptr && chunk->carved == m_SlotsPerChunk)
        UnlinkAvailable(chunk);
    return slot;
}

bool SlotPool::TryDeallocate(void* slot)
{
    if (slot == nullptr)
        return true;
    const uintptr_t address = reinterpret_cast<uintptr_t>(slot);
    // The span only widens, so an address outside it is turned away without the lock. One inside
    // may still be foreign and needs the search.
    if (address < m_SpanStart.load(std::memory_order_acquire) || address >= m_SpanEnd.load(std::memory_order_acquire))
        return false;
    Mutex::AutoLock lock(m_Mutex);
    Chunk* chunk = FindChunkOfSlot(slot);
    if (chunk == nullptr)
        return false;
    // The link must be written before the slot is poisoned.
    SetNextFreeSlot(slot, chunk->freeHead);
    chunk->freeHead = slot;
    PoisonAddressRange(slot, m_SlotSize);
    --chunk->live;
    --m_LiveSlots;
    if (!chunk->available)
        LinkAvailable(chunk);
    if (chunk->live == 0)
    {
        // Keeping one empty chunk saves a pool that swings around a chunk boundary from requesting
        // and freeing a chunk each time.
        if (m_SpareChunk == nullptr)
            m_SpareChunk = chunk;
        else
            FreeChunk(chunk);
    }
    return true;
}

SlotPool::Chunk* SlotPool::NewChunk()
{
    void* memory = AllocateWithLabel(kChunkSize, kSlotAlignment, m_Label, kAllocateOptionReturnNullIfOutOfMemory);
    if (memory == nullptr)
        return nullptr;
    Chunk* chunk = new (memory) Chunk();
    PoisonAddressRange(chunk->Slot(0, m_SlotSize), kChunkSize - kSlotAlignment);
    // Sorted order is required by the binary searches in FindChunkOfSlot and FreeChunk.
    m_Chunks.insert(std::upper_bound(m_Chunks.begin(), m_Chunks.end(), chunk), chunk);
    const uintptr_t start = reinterpret_cast<uintptr_t>(chunk);
    if (start < m_SpanStart.load(std::memory_order_relaxed))
        m_SpanStart.store(start, std::memory_order_release);
    if (start + kChunkSize > m_SpanEnd.load(std::memory_order_relaxed))
        m_SpanEnd.store(start + kChunkSize, std::memory_order_release);
    LinkAvailable(chunk);
    return chunk;
}

void SlotPool::FreeChunk(Chunk* chunk)
{
    UnlinkAvailable(chunk);
    m_Chunks.erase(std::lower_bound(m_Chunks.begin(), m_Chunks.end(), chunk));
    UnpoisonAddressRange(chunk, kChunkSize);
    FreeWithLabel(chunk, m_Label);
}

SlotPool::Chunk* SlotPool::FindChunkOfSlot(const void* slot) const
{
    // Finds the first chunk that starts above the address; the one before it is the only
    // candidate.
    auto after = std::upper_bound(m_Chunks.begin(), m_Chunks.end(), slot,
                                  [](const void* address, const Chunk* chunk) { return address < chunk; });
    if (after == m_Chunks.begin())
        return nullptr;
    Chunk* chunk = *(after - 1);
    const uintptr_t offset = reinterpret_cast<uintptr_t>(slot) - reinterpret_cast<uintptr_t>(chunk);
    if (offset < kSlotAlignment || offset >= kChunkSize)
        return nullptr;
    // With 128-byte slots, offset 320 gives index 2 and is accepted once three slots were carved;
    // offset 330 leaves a remainder of 10 and is refused.
    const size_t index = (offset - kSlotAlignment) / m_SlotSize;
    // Only the start of a slot handed out before is one.
    if ((offset - kSlotAlignment) % m_SlotSize != 0 || index >= chunk->carved)
        return nullptr;
    return chunk;
}

void SlotPool::LinkAvailable(Chunk* chunk)
{
    chunk->previous = nullptr;
    chunk->next = m_Available;
    if (m_Available != nullptr)
        m_Available->previous = chunk;
    m_Available = chunk;
    chunk->available = true;
}

void SlotPool::UnlinkAvailable(Chunk* chunk)
{
    // Makes a repeated unlink harmless to the list, since a chunk outside it has null links and
    // would otherwise reset the head.
    if (!chunk->available)
        return;
    if (chunk->previous != nullptr)
        chunk->previous->next = chunk->next;
    else
        m_Available = chunk->next;
    if (chunk->next != nullptr)
        chunk->next->previous = chunk->previous;
    chunk->previous = chunk->next = nullptr;
    chunk->available = false;
}
