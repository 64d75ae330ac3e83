#include "Runtime/Serialize/CacheReaderBase.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"

const void* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

bool ReadFileCache(CacheReaderBase& source, void* destination, uint64_t position, size_t size)
{
    if (size == 0)
        return true;
    uint8_t* output = static_cast<uint8_t*>(destination);
    uint64_t blockSize = static_cast<uint64_t>(source.GetCacheSize());
    if (blockSize == 0)
    {
        std::memset(output, 0, size);
        return false;
    }
    bool complete = true;
    uint64_t end = position + size;
    for (uint64_t block = position / blockSize; block <= (end - 1) / blockSize; ++block)
    {
        uint64_t blockBase = block * blockSize;
        uint64_t from = std::max(position, blockBase);
        uint64_t to = std::min(end, blockBase + blockSize);
        const uint8_t* start = nullptr;
        const uint8_t* blockEnd = nullptr;
        bool addressable = block <= static_cast<uint64_t>(INT32_MAX);
        if (addressable)
            source.LockCacheBlock(static_cast<int32_t>(block), start, blockEnd);
        uint64_t available = start != nullptr ? static_cast<uint64_t>(blockEnd - start) : 0;
        uint64_t copyEnd = std::min(to, blockBase + available);
        if (copyEnd > from)
            std::memcpy(output + (from - position), start + (from - blockBase), copyEnd - from);
        if (copyEnd < to)
        {
            uint64_t zeroFrom = std::max(from, copyEnd);
            std::memset(output + (zeroFrom - position), 0, to - zeroFrom);
            complete = false;
        }
        if (addressable)
            source.UnlockCacheBlock(static_cast<int32_t>(block));
    }
    return complete;
}
