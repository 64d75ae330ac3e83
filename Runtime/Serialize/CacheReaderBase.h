#pragma once
// A block source for the block reader: the bytes of a file or of memory, handed
// out one fixed-size block at a time. Blocks start at multiples of the block size.

#include <cstddef>
#include <cstdint>
#include <string>

class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() = default;

    // Copies bytes at an absolute position around the blocks. Bytes that cannot be
    // read are zero-filled; the result is false then.
    virtual bool DirectRead(void* destination, uint64_t position, size_t size) = 0;
    // [start, end) are the block's readable bytes; both null for a block outside the source.
    virtual void LockCacheBlock(int32_t block, const uint8_t*& start, const uint8_t*& end) = 0;
    virtual void UnlockCacheBlock(int32_t block) = 0;
    virtual int32_t GetCacheSize() const = 0;
    // Names the source in messages.
    virtual std::string GetPathName() const = 0;
    virtual uint64_t GetFileLength() const = 0;
    // The source's bytes when they lie in one piece of memory; the base logs and answers null.
    virtual const void* GetAddressOfMemory();
};

// Reads any byte range of a source through its blocks; bytes outside the source
// are zero-filled and the result is false.
bool ReadFileCache(CacheReaderBase& source, void* destination, uint64_t position, size_t size);
