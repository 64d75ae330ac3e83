#pragma once
// The one pool every Metal texture entry comes from: chunks of 4096 bytes, each
// 255 entries, the next chunk, the index of its first free entry and its free
// count. A free entry's first byte holds the index of the next free entry.
// Allocating and freeing touch only a chunk's free list; chunks are kept until
// the pool is emptied at shutdown.

#include <cstddef>

struct MetalTextureEntry;

class MetalTextureEntryPool
{
public:
    enum
    {
        kChunkBytes = 4096,
        kEntriesPerChunk = 255,
    };

    // The pool every entry comes from (made on first use).
    static MetalTextureEntryPool& Get();

    // A new entry: no texture, zero sampler key.
    MetalTextureEntry* Allocate();
    // Releases the entry's texture and takes it back; null is ignored.
    void Free(MetalTextureEntry* entry);
    // Releases every entry still given out and frees every chunk.
    void FreeAll();

    size_t ChunkCount() const;

    ~MetalTextureEntryPool();

private:
    struct Chunk;
    Chunk* AddChunk();
    Chunk* ChunkHolding(const MetalTextureEntry* entry);

    Chunk* m_First = nullptr;
    Chunk* m_AllocationHint = nullptr;
    Chunk* m_FreeHint = nullptr;
};
