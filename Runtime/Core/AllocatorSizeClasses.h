#pragma once
// The size classes of the allocators' per-thread caches: 16-byte steps up
// to 512 bytes, then four classes per power of two up to 32 KiB. A cached
// block of a class can hold any request of that class.

#include <cstddef>
#include <cstdint>

namespace allocatorsizeclasses
{
constexpr size_t kMaxCachedSize = 32 * 1024;
constexpr int kSmallClassCount = 32;
constexpr int kClassCount = kSmallClassCount + 6 * 4;

// The class of a request, or -1 when it is larger than any class.
inline int ClassOf(size_t size)
{
    if (size <= 512)
        return size == 0 ? 0 : static_cast<int>((size - 1) >> 4);
    if (size > kMaxCachedSize)
        return -1;
    int log = 63 - __builtin_clzll(size - 1); // 9 .. 14
    int step = log - 2;
    int quarter = static_cast<int>(((size - 1) >> step) & 3); // 0 .. 3 above 2^log
    return kSmallClassCount + (log - 9) * 4 + quarter;
}

constexpr size_t ComputeCapacity(int sizeClass)
{
    if (sizeClass < kSmallClassCount)
        return static_cast<size_t>(sizeClass + 1) << 4;
    int index = sizeClass - kSmallClassCount;
    int log = 9 + index / 4;
    int quarter = index % 4;
    return static_cast<size_t>(5 + quarter) << (log - 2);
}

struct CapacityTable
{
    size_t values[kClassCount];
    constexpr CapacityTable() : values()
    {
        for (int sizeClass = 0; sizeClass < kClassCount; ++sizeClass)
            values[sizeClass] = ComputeCapacity(sizeClass);
    }
};
inline constexpr CapacityTable kCapacities;

// The largest request of a class: what a block of the class must hold.
inline size_t CapacityOf(int sizeClass)
{
    return kCapacities.values[sizeClass];
}

// How many blocks a cache keeps of each class: no more than the given
// bytes' worth and the given count, and at least two.
struct CacheLimits
{
    uint32_t values[kClassCount];
    constexpr CacheLimits(size_t bytesPerClass, uint32_t mostPerClass) : values()
    {
        for (int sizeClass = 0; sizeClass < kClassCount; ++sizeClass)
        {
            size_t byBytes = bytesPerClass / ComputeCapacity(sizeClass);
            size_t limit = byBytes < mostPerClass ? byBytes : mostPerClass;
            values[sizeClass] = static_cast<uint32_t>(limit < 2 ? 2 : limit);
        }
    }
};

// The largest class whose capacity a block of this size covers, or -1.
inline int ClassCoveredBy(size_t blockSize)
{
    if (blockSize < 16)
        return -1;
    if (blockSize > kMaxCachedSize)
        return kClassCount - 1;
    int sizeClass = ClassOf(blockSize);
    return CapacityOf(sizeClass) <= blockSize ? sizeClass : sizeClass - 1;
}
}
