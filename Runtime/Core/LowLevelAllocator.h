#pragma once
// The system heap as the heap allocators see it: every region carries a
// 16-byte header holding its size and a spare word the owner of the region
// may use (0 in a fresh region), so results keep the system's 16-byte
// alignment.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

class LowLevelAllocator
{
public:
    static constexpr size_t kHeaderSize = 16;

    // Null on failure or when the size plus the header does not fit a size_t.
    // Inline with Free: every heap block passes through them.
    static void* Malloc(size_t size)
    {
        if (size > SIZE_MAX - kHeaderSize)
            return nullptr;
        return Publish(std::malloc(size + kHeaderSize), size);
    }
    // Zero-filled; null when count * size overflows.
    static void* Calloc(size_t count, size_t size);
    // Null on failure; the old region then stays valid. A null block allocates.
    static void* Realloc(void* block, size_t size);
    static void Free(void* block)
    {
        if (block != nullptr)
            std::free(static_cast<char*>(block) - kHeaderSize);
    }

    // The size recorded for a region of this allocator.
    static size_t GetSize(const void* block);
    // Records another size, for a region the owner reuses for a smaller request.
    static void SetSize(void* block, size_t size) { WriteHeaderWord(block, 0, size); }

    // The spare word of the header; a reallocated region starts again at 0.
    static uint64_t GetSpareWord(const void* block)
    {
        uint64_t word;
        std::memcpy(&word, static_cast<const char*>(block) - kHeaderSize + 8, sizeof(word));
        return word;
    }
    static void SetSpareWord(void* block, uint64_t word) { WriteHeaderWord(block, 8, word); }

private:
    static void WriteHeaderWord(void* block, size_t offset, uint64_t word)
    {
        std::memcpy(static_cast<char*>(block) - kHeaderSize + offset, &word, sizeof(word));
    }

    // Records the size in the region's header; returns the block after it.
    static void* Publish(void* region, size_t size)
    {
        if (region == nullptr)
            return nullptr;
        uint64_t header[2] = {size, 0};
        std::memcpy(region, header, sizeof(header));
        return static_cast<char*>(region) + kHeaderSize;
    }
};
