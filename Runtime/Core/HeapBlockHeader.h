#pragma once
// The header the heap allocators keep just below each block: a 32-bit word
// with the requested size shifted left by one (bit 0 set when alignment
// padding lies below), and below it a 32-bit pad word when bit 0 is set.
//
// A block of size S and alignment A is carved from a raw region of
// S + A - 1 + 4 bytes; the block starts at raw + 4 + pad, a multiple of A.

#include <cstddef>
#include <cstdint>

class HeapBlockHeader
{
public:
    // The size word has 31 bits for the size.
    static constexpr size_t kMaxBlockSize = 0x7FFFFFFF;
    static constexpr size_t kMaxAlignment = size_t(1) << 30;
    static constexpr size_t kSizeWordBytes = 4;

    // The raw region size for a block; false when the block is too large
    // for the size word or the alignment is not a usable power of two.
    static bool GetRawSize(size_t size, size_t alignment, size_t* rawSize);

    // Writes the header into a raw region and returns the block.
    static void* Place(void* raw, size_t size, size_t alignment);

    static uint32_t ComputePad(const void* raw, size_t alignment);
    static size_t GetSize(const void* block);
    // 0 when the block has no pad word.
    static uint32_t GetPad(const void* block);
    static void* GetRawStart(const void* block);
};
