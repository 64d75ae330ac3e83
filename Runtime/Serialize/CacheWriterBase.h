#pragma once
// A block sink for the block writer: memory handed out one block at a time.
// The block writer locks block after block, then reports the total byte count.

#include <cstddef>
#include <cstdint>
#include <string>

class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;

    // The writer learns how many bytes were written in total.
    virtual bool FinishWriting(size_t size) = 0;
    // Whether the sink is backed by a file; the memory sinks answer false.
    virtual bool IsFileBacked() const { return false; }
    // Makes a block writable; [start, end) are its bytes. Both null when the sink
    // cannot provide the block (the block writer then fails).
    virtual void LockBlock(int32_t block, uint8_t*& start, uint8_t*& end) = 0;
    virtual void UnlockBlock(int32_t block) = 0;
    virtual int32_t GetBlockSize() const = 0;
    virtual std::string GetPathName() const = 0;
    virtual size_t GetWrittenLength() const = 0;
    // The base logs and answers null.
    virtual void* GetAddressOfMemory();
};
