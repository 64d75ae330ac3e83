/*
 * Allocates fixed-size texture entries from a linked list of 4096-byte chunks. Each chunk threads
 * its free slots into a list through their first byte, so free slots need no extra memory. Two
 * hints remember the chunks last used for allocating and freeing, to avoid walking the list.
 * Chunks are given back only by FreeAll, which the destructor calls.
 */
#include "Runtime/GfxDevice/Metal/MetalTextureEntryPool.h"

#include <cstdint>
#include <new>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StaticInitializers.h"
#include "Runtime/GfxDevice/Metal/MetalTextureEntry.h"

struct MetalTextureEntryPool::Chunk
{
    // With 8-byte pointers, 255 entries of 16 bytes take 4080 bytes and the remaining fields 16,
    // filling 4096. Slot numbers therefore fit in one byte.
    alignas(16) uint8_t entries[kEntriesPerChunk * sizeof(MetalTextureEntry)];
    Chunk* next;
    uint8_t firstFree;
    uint8_t freeCount;
    uint8_t padding[6];

    static void CheckSize() { static_assert(sizeof(Chunk) == kChunkBytes, "a chunk is 4096 bytes"); }
    MetalTextureEntry* EntryAt(int index) { return reinterpret_cast<MetalTextureEntry*>(entries) + index; }
    bool Holds(const MetalTextureEntry* entry) const
    {
        const auto* at = reinterpret_cast<const uint8_t*>(entry);
        return at >= entries && at < entries + sizeof(entries);
    }
};

namespace
{
MetalTextureEntryPool* g_Pool = nullptr;

void DestroyPool()
{
    if (g_Pool != nullptr)
        DeleteObject(g_Pool, kMemGfxDevice);
    // Clearing the pointer lets a later Get build a new pool.
    g_Pool = nullptr;
}

const bool g_Registered = RegisterStaticInitAndCleanup(nullptr, nullptr, &DestroyPool, 0);
}  // namespace

MetalTextureEntryPool& MetalTextureEntryPool::Get()
{
    (void)g_Registered;
    if (g_Pool == nullptr)
        g_Pool = NewObject<MetalTextureEntryPool>(kMemGfxDevice);
    return *g_Pool;
}

MetalTextureEntryPool::~MetalTextureEntryPool() { FreeAll(); }

MetalTextureEntryPool::Chunk* MetalTextureEntryPool::AddChunk()
{
    auto* chunk = static_cast<Chunk*>(AllocateWithLabel(sizeof(Chunk), 16, kMemGfxDevice));
    // Slot i links to slot i + 1. The last link points past the end, so freeCount, not the link,
    // decides whether a slot is left.
    for (int i = 0; i < kEntriesPerChunk; ++i)
        chunk->entries[i * sizeof(MetalTextureEntry)] = uint8_t(i + 1);
    chunk->firstFree = 0;
    chunk->freeCount = kEntriesPerChunk;
    chunk->next = nullptr;
    Chunk** last = &m_First;
    while (*last != nullptr)
        last = &(*last)->next;
    *last = chunk;
    m_AllocationHint = m_FreeHint = chunk;
    return chunk;
}

MetalTextureEntry* MetalTextureEntryPool::Allocate()
{
    Chunk* chunk = m_AllocationHint != nullptr && m_AllocationHint->freeCount > 0 ? m_AllocationHint : nullptr;
    for (Chunk* c = m_First; chunk == nullptr && c != nullptr; c = c->next)
        if (c->freeCount > 0)
            chunk = m_AllocationHint = c;
    if (chunk == nullptr)
        chunk = AddChunk();
    const int index = chunk->firstFree;
    uint8_t* slot = chunk->entries + index * sizeof(MetalTextureEntry);
    // The link must be read before the entry is constructed, since construction overwrites that
    // byte.
    chunk->firstFree = *slot;
    --chunk->freeCount;
    return new (slot) MetalTextureEntry();
}

MetalTextureEntryPool::Chunk* MetalTextureEntryPool::ChunkHolding(const MetalTextureEntry* entry)
{
    if (m_FreeHint != nullptr && m_FreeHint->Holds(entry))
        return m_FreeHint;
    for (Chunk* c = m_First; c != nullptr; c = c->next)
        if (c->Holds(entry))
            return m_FreeHint = c;
    return nullptr;
}

void MetalTextureEntryPool::Free(MetalTextureEntry* entry)
{
    if (entry == nullptr)
        return;
    // A pointer that lies in none of the chunks is ignored.
    Chunk* chunk = ChunkHolding(entry);
    if (chunk == nullptr)
        return;
    // The texture handle must be released first, because the link byte is written over it. Freeing
    // slot 0 and then slot 2 makes firstFree 2 with a link to 0, so the next two allocations from
    // this chunk reuse 2, then 0.
    entry->~MetalTextureEntry();
    const auto index = uint8_t(entry - chunk->EntryAt(0));
    *reinterpret_cast<uint8_t*>(entry) = chunk->firstFree;
    chunk->firstFree = index;
    ++chunk->freeCount;
}

void MetalTextureEntryPool::FreeAll()
{
    for (Chunk* chunk = m_First; chunk != nullptr;)
    {
        // Free slots are marked by following the links, because running the destructor on one
        // would take its link byte for part of a texture handle. Entries still in use are
        // destroyed, which leaves pointers to them dangling.
        bool free[kEntriesPerChunk] = {};
        int index = chunk->firstFree;
        for (int i = 0; i < chunk->freeCount && index < kEntriesPerChunk; ++i)
        {
            free[index] = true;
            index = chunk->entries[index * sizeof(MetalTextureEntry)];
        }
        for (int i = 0; i < kEntriesPerChunk; ++i)
            if (!free[i])
                chunk->EntryAt(i)->~MetalTextureEntry();
        Chunk* next = chunk->next;
        FreeWithLabel(chunk, kMemGfxDevice);
        chunk = next;
    }
    m_First = m_AllocationHint = m_FreeHint = nullptr;
}

size_t MetalTextureEntryPool::ChunkCount() const
{
    size_t count = 0;
    for (Chunk* c = m_First; c != nullptr; c = c->next)
        ++count;
    return count;
}
