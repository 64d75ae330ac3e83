#pragma once
// The header the heap allocators keep just below each block: a 32-bit word
// with the requested size shifted left by one (bit 0 set when alignment
// padding lies below), and below it a 32-bit pad word when bit 0 is set.
//
// A block of size S and alignment A is carved from a raw region of
// S + A - 1 + 4 bytes; the block starts at raw + 4 + pad, a multiple of A.
// The raw region must be at least 4-byte aligned, so that a pad word always
// lies inside it. These run on every heap allocation, hence inline.

#include <cstddef>
#include <cstdint>
#include <cstring>

class HeapBlockHeader
{
public:
    // The size word has 31 bits for the size.
    static constexpr size_t kMaxBlockSize = 0x7FFFFFFF;
    static constexpr size_t kMaxAlignment = size_t(1) << 30;
    static constexpr size_t kSizeWordBytes = 4;

    // The raw region size for a block; false when the block is too large
    // for the size word or the alignment is not a usable power of two.
    static bool GetRawSize(size_t size, size_t alignment, size_t* rawSize)
    {
        if (size > kMaxBlockSize || alignment == 0 || alignment > kMaxAlignment ||
            (alignment & (alignment - 1)) != 0)
            return false;
        *rawSize = size + alignment - 1 + kSizeWordBytes;
        return true;
    }

    static uint32_t ComputePad(const void* raw, size_t alignment)
    {
        uint32_t low = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(raw));
        uint32_t align = static_cast<uint32_t>(alignment);
        return (align - 1) - ((low + 3) & (align - 1));
    }

    // Writes the header into a raw region and returns the block.
    static void* Place(void* raw, size_t size, size_t alignment)
    {
        uint32_t pad = ComputePad(raw, alignment);
        char* block = static_cast<char*>(raw) + kSizeWordBytes + pad;
        uint32_t sizeWord = static_cast<uint32_t>(size) << 1;
        if (pad != 0)
        {
            sizeWord |= 1;
            WriteWord(block - 2 * kSizeWordBytes, pad);
        }
        WriteWord(block - kSizeWordBytes, sizeWord);
        return block;
    }

    // Place for a raw region that is itself 16-byte aligned (as the system
    // heap's are) and a block of alignment 16: the pad is always 12.
    static void* PlaceAligned16(void* raw, size_t size)
    {
        char* block = static_cast<char*>(raw) + 16;
        WriteWord(block - 2 * kSizeWordBytes, 12);
        WriteWord(block - kSizeWordBytes, (static_cast<uint32_t>(size) << 1) | 1);
        return block;
    }

    // True when the block sits 16 bytes into its raw region, as PlaceAligned16
    // puts it (a pad of 12); the size is handed back.
    static bool IsPlacedAligned16(const void* block, size_t* size)
    {
        const char* sizeWord = static_cast<const char*>(block) - kSizeWordBytes;
        uint32_t word = ReadWord(sizeWord);
        *size = word >> 1;
        return ReadWord(sizeWord - kSizeWordBytes) == 12 && (word & 1) != 0;
    }

    static size_t GetSize(const void* block) { return ReadWord(static_cast<const char*>(block) - kSizeWordBytes) >> 1; }

    // 0 when the block has no pad word.
    static uint32_t GetPad(const void* block)
    {
        const char* sizeWord = static_cast<const char*>(block) - kSizeWordBytes;
        if ((ReadWord(sizeWord) & 1) == 0)
            return 0;
        return ReadWord(sizeWord - kSizeWordBytes);
    }

    static void* GetRawStart(const void* block)
    {
        const char* start = static_cast<const char*>(block) - kSizeWordBytes - GetPad(block);
        return const_cast<char*>(start);
    }

private:
    static uint32_t ReadWord(const void* address)
    {
        uint32_t word;
        std::memcpy(&word, address, sizeof(word));
        return word;
    }

    static void WriteWord(void* address, uint32_t word) { std::memcpy(address, &word, sizeof(word)); }
};
