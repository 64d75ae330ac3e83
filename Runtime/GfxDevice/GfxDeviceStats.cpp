/*
 * Turns draw calls into per-frame counts and estimates the memory the screen buffers take.
 * Counters sit in a nested struct, so reset and copy treat them as one value and leave the screen
 * values alone.
 */
#include "Runtime/GfxDevice/GfxDeviceStats.h"

#include <algorithm>

#include "Runtime/GfxDevice/PrimitiveType.h"

// Integer division drops incomplete primitives: 7 triangle-list indices count as 2.
int GetPrimitiveCount(int count, int primitiveType)
{
    switch (primitiveType)
    {
    case kPrimitiveTriangles: return count / 3;
    case kPrimitiveTriangleStrip: return count - 2;
    // Each quad counts as two triangles, so 8 indices give 4.
    case kPrimitiveQuads: return (count / 4) * 2;
    case kPrimitiveLines: return count / 2;
    case kPrimitiveLineStrip: return count - 1;
    case kPrimitivePoints: return count;
    default: return 0;
    }
}

void GfxDeviceStats::SetScreenParams(int width, int height, int backBufferBytes, int frontBufferBytes,
                                     int depthBytes, int samples)
{
    screenWidth = width;
    screenHeight = height;
    if (backBufferBytes >= 0)
        backBufferBytesPerPixel = backBufferBytes;
    if (frontBufferBytes >= 0)
        frontBufferBytesPerPixel = frontBufferBytes;
    if (depthBytes >= 0)
        depthBytesPerPixel = depthBytes;
    if (samples >= 0)
        antiAliasingSamples = samples;
    // Only back and depth grow with samples, and 0 samples counts as 1. The defaults give 4 + 1 x
    // (4 + 4) = 12 bytes, and 64 x 64 x 12 = 49152.
    const int perPixel = frontBufferBytesPerPixel
        + std::max(antiAliasingSamples, 1) * (backBufferBytesPerPixel + depthBytesPerPixel);
    screenMemoryBytes = screenWidth * screenHeight * perPixel;
}

void GfxDeviceStats::AddDraw(int primitiveType, int count, int vertexCount, int64_t drawTicks)
{
    const int primitives = GetPrimitiveCount(count, primitiveType);
    counters.drawTicks += drawTicks;
    counters.drawCalls += 1;
    counters.triangles += primitives;
    counters.primitives += primitives;
    counters.vertices += vertexCount;
}

void GfxDeviceStats::ResetCounters()
{
    // Assigning a fresh struct also resets any field added to Counters later.
    counters = Counters();
}

void GfxDeviceStats::CopyCountersFrom(const GfxDeviceStats& source)
{
    counters = source.counters;
    frameTime = source.frameTime;
    renderThreadTime = source.renderThreadTime;
}
