/*
 * Hands out CPU-written index memory from a ring of three buffers, one per frame in turn.
 * BeginScratchFrame picks the record, ReserveScratchIndices makes room in it and returns the write
 * position, and the caller then advances used by what it wrote.
 */
#include "Runtime/GfxDevice/Metal/MetalScratch.h"

#include "Runtime/GfxDevice/Metal/MetalFrame.h"

namespace
{
MetalScratchRecord g_Records[3];
MetalScratchRecord* g_Current = &g_Records[0];

constexpr uint32_t kMaxScratchIndices = 64000;
constexpr uint64_t kFirstScratchBytes = 0x20000;
}  // namespace

void ReserveScratchSpace(MetalScratchRecord& record, uint64_t n)
{
    const uint64_t need = PadScratchSize(n) + record.used;
    if (need <= record.capacity)
        return;
    // Bytes already written are not copied to the new buffer. If creation fails, capacity stays 0
    // and a later call tries again.
    record.buffer = GetMetalFrameState().device.NewBuffer(need, 0);
    record.capacity = record.buffer ? need : 0;
    record.used = 0;
}

MetalScratchRecord& SelectScratchRecord(MetalScratchRecord records[3], int32_t frame, int32_t completedFrame)
{
    MetalScratchRecord& record = records[uint32_t(frame) % 3u];
    // Frame 7 takes record 1, last used by frame 4. If only frame 3 has completed, the GPU may
    // still read that buffer; zero capacity makes the next reservation of any size replace it.
    if (record.frame > completedFrame)
        record.capacity = 0;
    record.frame = frame;
    record.used = 0;
    return record;
}

void BeginScratchFrame(int32_t frame, int32_t completedFrame)
{
    g_Current = &SelectScratchRecord(g_Records, frame, completedFrame);
}

MetalScratchRecord& CurrentScratchRecord() { return *g_Current; }

uint8_t* ReserveScratchIndices(uint32_t count, uint64_t& outBytes)
{
    // A count of 70000 is cut to 64000 indices, or 128000 bytes, so callers must go by outBytes.
    outBytes = count <= kMaxScratchIndices ? 2ull * count : 2ull * kMaxScratchIndices;
    MetalScratchRecord& record = *g_Current;
    if (!record.buffer)
    {
        const uint64_t size = outBytes > kFirstScratchBytes ? outBytes : kFirstScratchBytes;
        record.buffer = GetMetalFrameState().device.NewBuffer(size, 0);
        record.capacity = record.buffer ? size : 0;
        record.used = 0;
    }
    // This may swap the buffer and reset used, so the write pointer is worked out only afterwards.
    ReserveScratchSpace(record, outBytes);
    auto* contents = static_cast<uint8_t*>(record.buffer.Contents());
    return contents != nullptr ? contents + record.used : nullptr;
}

void ReleaseScratchBuffers()
{
    for (MetalScratchRecord& record : g_Records)
        record = MetalScratchRecord();
    g_Current = &g_Records[0];
}

MetalScratchRecord& ScratchRecordAt(int index) { return g_Records[index]; }
