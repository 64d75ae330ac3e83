/*
 * Lays out a block inside a raw region and finds the way back from the block pointer alone.
 * GetRawSize gives the bytes to request, Place writes the header words, and GetSize, GetPad and
 * GetRawStart decode them later. Those three need a pointer that Place returned, with the words
 * below it intact.
 */
#include "Runtime/Core/HeapBlockHeader.h"

#include <cstring>

namespace heapblock_detail
{
uint32_t ReadWord(const void* address)
{
    uint32_t word;
    std::memcpy(&word, address, sizeof(word));
    return word;
}

void WriteWord(void* address, uint32_t word)
{
    std::memcpy(address, &word, sizeof(word));
}

const char* SizeWordOf(const void* block)
{
    return static_cast<const char*>(block) - HeapBlockHeader::kSizeWordBytes;
}
}

bool HeapBlockHeader::GetRawSize(size_t size, size_t alignment, size_t* rawSize)
{
    // The largest accepted size and alignment add up to 0xC0000002, which still fits a 32-bit
    // size_t.
    if (size > kMaxBlockSize || alignment == 0 || alignment > kMaxAlignment || (alignment & (alignment - 1)) != 0)
        return false;
    *rawSize = size + alignment - 1 + kSizeWordBytes;
    return true;
}

uint32_t HeapBlockHeader::ComputePad(const void* raw, size_t alignment)
{
    uint32_t low = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(raw));
    uint32_t align = static_cast<uint32_t>(alignment);
    // With raw at 8 and alignment 16, this is 15 - 11 = 4, and the block starts at 8 + 4 + 4 = 16.
    return (align - 1) - ((low + 3) & (align - 1));
}

void* HeapBlockHeader::Place(void* raw, size_t size, size_t alignment)
{
    uint32_t pad = ComputePad(raw, alignment);
    char* block = static_cast<char*>(raw) + kSizeWordBytes + pad;
    uint32_t sizeWord = static_cast<uint32_t>(size) << 1;
    if (pad != 0)
    {
        sizeWord |= 1;
        heapblock_detail::WriteWord(block - 2 * kSizeWordBytes, pad);
    }
    heapblock_detail::WriteWord(block - kSizeWordBytes, sizeWord);
    return block;
}

size_t HeapBlockHeader::GetSize(const void* block)
{
    return heapblock_detail::ReadWord(heapblock_detail::SizeWordOf(block)) >> 1;
}

uint32_t HeapBlockHeader::GetPad(const void* block)
{
    const char* sizeWord = heapblock_detail::SizeWordOf(block);
    // Test the bit first: without padding, the word below the size word lies outside the raw
    // region.
    if ((heapblock_detail::ReadWord(sizeWord) & 1) == 0)
        return 0;
    return heapblock_detail::ReadWord(sizeWord - kSizeWordBytes);
}

void* HeapBlockHeader::GetRawStart(const void* block)
{
    const char* start = static_cast<const char*>(block) - kSizeWordBytes - GetPad(block);
    return const_cast<char*>(start);
}
