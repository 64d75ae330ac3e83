/*
 * Puts a 16-byte header in front of each region it takes from the C heap and hands out the address
 * just past it. Requests are checked for overflow before the header is added. Publish writes the
 * header, so a resized region gets its new size recorded there too.
 */
#include "Runtime/Core/LowLevelAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace lowlevel_detail
{
char* HeaderOf(void* block)
{
    return static_cast<char*>(block) - LowLevelAllocator::kHeaderSize;
}
}

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    // A zero size would divide by zero, so it skips the test; the product is then 0 and only the
    // header is requested.
    if (size != 0 && count > (SIZE_MAX - kHeaderSize) / size)
        return nullptr;
    // Cannot wrap after the test above: 3 items of 5 bytes give 15, and 31 bytes are requested.
    size_t total = count * size;
    void* region = std::calloc(1, total + kHeaderSize);
    return Publish(region, total);
}

void* LowLevelAllocator::Realloc(void* block, size_t size)
{
    if (block == nullptr)
        return Malloc(size);
    if (size > SIZE_MAX - kHeaderSize)
        return nullptr;
    // size + header is never 0, so realloc cannot free the region behind our back.
    void* region = std::realloc(lowlevel_detail::HeaderOf(block), size + kHeaderSize);
    // The header moved along with the data and still holds the old size, so it is written afresh;
    // a null region passes through as null.
    return Publish(region, size);
}

size_t LowLevelAllocator::GetSize(const void* block)
{
    // The block must be a non-null result of this allocator, since the size is read from the 16
    // bytes before it.
    uint64_t stored = 0;
    std::memcpy(&stored, static_cast<const char*>(block) - kHeaderSize, sizeof(stored));
    return static_cast<size_t>(stored);
}
