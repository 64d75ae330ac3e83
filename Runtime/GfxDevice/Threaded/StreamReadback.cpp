/*
 * Hands data from the reading side of a command stream back to the writing side, inside the
 * stream's own memory. ReadbackThroughStream submits a block marked as unanswered and yields until
 * its first word changes, while AnswerReadback copies the data behind that word and then stores
 * the count. The word is the whole handshake, so it must be written after the data.
 */
#include "Runtime/GfxDevice/Threaded/StreamReadback.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <thread>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/Jobs/CommandRingBuffer.h"

namespace
{
constexpr int32_t kUnanswered = -1;

uint32_t BlockSize(uint32_t chunkSize)
{
    // Adds the 4-byte count word and rounds up to a multiple of 4: a chunk of 10 gives 17 & ~3 =
    // 16.
    return (chunkSize + 4 + 3) & ~3u;
}

std::atomic<int32_t>& FirstWord(void* block)
{
    static_assert(sizeof(std::atomic<int32_t>) == 4, "the block's first word is 4 bytes");
    return *static_cast<std::atomic<int32_t>*>(block);
}
}

void ReadbackThroughStream(CommandRingBuffer& stream, uint32_t chunkSize, std::vector<uint8_t>& out)
{
    out.clear();
    gfxstream::Write(stream, int32_t(chunkSize));
    for (;;)
    {
        uint8_t* block = static_cast<uint8_t*>(stream.WriteValue(BlockSize(chunkSize), 4));
        if (block == nullptr)
            return;
        // Must precede the submit, or the wait could take leftover bytes for a count.
        new (block) std::atomic<int32_t>(kUnanswered);
        stream.WriteSubmitData();
        int32_t count = kUnanswered;
        while ((count = FirstWord(block).load(std::memory_order_acquire)) == kUnanswered)
            std::this_thread::yield();
        if (count > 0 && uint32_t(count) <= chunkSize)
            out.insert(out.end(), block + 4, block + 4 + count);
        if (count < 0 || uint32_t(count) < chunkSize)
            return;
    }
}

uint32_t AnswerReadback(CommandRingBuffer& stream, const void* data, uint32_t size)
{
    const int32_t chunkSize = gfxstream::Read<int32_t>(stream);
    if (chunkSize <= 0)
        return 0;
    uint8_t* block = static_cast<uint8_t*>(const_cast<void*>(stream.ReadValue(BlockSize(uint32_t(chunkSize)), 4)));
    if (block == nullptr)
        return 0;
    const uint32_t count = std::min(uint32_t(chunkSize), size);
    if (count > 0)
        memcpy(block + 4, data, count);
    FirstWord(block).store(int32_t(count), std::memory_order_release);
    stream.ReadReleaseData();
    return count;
}

uint8_t* CapabilityValueBytes(DeviceCaps& caps, uint32_t& outSize)
{
    uint8_t* first = reinterpret_cast<uint8_t*>(&caps.shaderLevel);
    // Runs from shaderLevel to the struct's end, so a field declared before shaderLevel is left
    // out.
    outSize = uint32_t(reinterpret_cast<uint8_t*>(&caps) + sizeof(DeviceCaps) - first);
    return first;
}
