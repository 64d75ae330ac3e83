#pragma once
// The system heap as the heap allocators see it: every region carries a
// 16-byte header holding its size, so results keep the system's 16-byte
// alignment.

#include <cstddef>

class LowLevelAllocator
{
public:
    static constexpr size_t kHeaderSize = 16;

    // Null on failure or when the size plus the header does not fit a size_t.
    static void* Malloc(size_t size);
    // Zero-filled; null when count * size overflows.
    static void* Calloc(size_t count, size_t size);
    // Null on failure; the old region then stays valid. A null block allocates.
    static void* Realloc(void* block, size_t size);
    static void Free(void* block);

    // The size recorded for a region of this allocator.
    static size_t GetSize(const void* block);
};
