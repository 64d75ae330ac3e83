/*
 * Moves raw bytes, bulk blocks and sliced records through the command ring. The stream holds no
 * lengths, so a write has to be met by a read with the same size, alignment and slicing.
 * WriteBulkData chooses between a streamed and an inline form, while the slice pair carries a
 * record across a ring that could not take it whole.
 */
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"

#include <algorithm>

namespace gfxstream
{
void WriteBytes(CommandRingBuffer& stream, const void* data, uint32_t size)
{
    // An empty block reserves nothing, and ReadBytes skips it in the same way.
    if (size == 0)
        return;
    void* target = stream.WriteValue(size, 1);
    if (target != nullptr)
        memcpy(target, data, size);
}

void WriteBulkData(CommandRingBuffer& stream, const void* data, uint32_t size, bool inDisplayList)
{
    if (UsesStreamingForm(stream.GetBufferSize(), size, inDisplayList))
    {
        WriteStreamed(stream, data, size);
        return;
    }
    stream.WriteSubmitData();
    // A size of 5 becomes 8, and the three extra bytes are zeroed below.
    const uint32_t rounded = (size + 3u) & ~3u;
    if (rounded != 0)
    {
        uint8_t* target = static_cast<uint8_t*>(stream.WriteValue(rounded, 4));
        if (target != nullptr)
        {
            memcpy(target, data, size);
            memset(target + size, 0, rounded - size);
        }
    }
    stream.WriteSubmitData();
}

void WriteRecordInSlices(CommandRingBuffer& stream, const void* record, uint32_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    for (uint32_t offset = 0; offset < size; offset += kGfxRecordSliceSize)
    {
        // The last slice carries the remainder.
        const uint32_t slice = std::min<uint32_t>(size - offset, kGfxRecordSliceSize);
        void* target = stream.WriteValue(slice, 8);
        if (target != nullptr)
            memcpy(target, bytes + offset, slice);
    }
}

void ReadRecordInSlices(CommandRingBuffer& stream, void* record, uint32_t size)
{
    uint8_t* bytes = static_cast<uint8_t*>(record);
    for (uint32_t offset = 0; offset < size; offset += kGfxRecordSliceSize)
    {
        const uint32_t slice = std::min<uint32_t>(size - offset, kGfxRecordSliceSize);
        // Pointers read earlier are no longer valid after this.
        stream.ReadReleaseData();
        const void* source = stream.ReadValue(slice, 8);
        if (source != nullptr)
            memcpy(bytes + offset, source, slice);
    }
}

const uint8_t* ReadBytes(CommandRingBuffer& stream, uint32_t size)
{
    if (size == 0)
        return nullptr;
    // The result points into the ring, so it must be used or copied before the next release.
    return static_cast<const uint8_t*>(stream.ReadValue(size, 1));
}
}
