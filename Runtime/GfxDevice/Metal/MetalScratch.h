#pragma once
// Per-frame GPU memory of the Metal device: a record (buffer, capacity, bytes
// used, the frame that selected it) is written by the CPU during its frame
// and read by the GPU until that frame completes. Three records take turns;
// a record whose frame has not completed when its turn comes back is given a
// fresh buffer instead of being reused.

#include <cstdint>

#include "Platform/Metal/Device.h"

struct MetalScratchRecord
{
    mtl::Buffer buffer;
    uint64_t capacity = 0;
    uint64_t used = 0;
    int32_t frame = 0;
};

// pad(n): n + 64 with bit 6 cleared; never below n.
inline uint64_t PadScratchSize(uint64_t n) { return (n + 64) & ~uint64_t(64); }

// Room for n more bytes after used (a larger buffer replaces a full one; used restarts at 0).
void ReserveScratchSpace(MetalScratchRecord& record, uint64_t n);
// The record of this frame among three; reset, with its buffer dropped when still in flight.
MetalScratchRecord& SelectScratchRecord(MetalScratchRecord records[3], int32_t frame, int32_t completedFrame);

// The module-wide ring of 16-bit index scratch space.
void BeginScratchFrame(int32_t frame, int32_t completedFrame);
MetalScratchRecord& CurrentScratchRecord();
// Space for count indices (at most 64000); the caller advances used itself.
uint8_t* ReserveScratchIndices(uint32_t count, uint64_t& outBytes);
void ReleaseScratchBuffers();
// The record index's three entries, for tests.
MetalScratchRecord& ScratchRecordAt(int index);
