/*
 * Maps destination pixels to source positions in 16.16 fixed point and uses that to resample
 * surfaces of four floats a pixel. The mapping functions return a start and a step; the scaler
 * adds the step for each pixel, taking the upper 16 bits as the source index and the lower 16 as
 * the blend weight. Destination sizes must not be zero, and source sizes must stay below 32768 for
 * the shift to fit an int.
 */
#include "Runtime/Textures/Image/ImageScaling.h"

#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Textures/Image/PixelSurface.h"

namespace imagescaling_detail
{

struct Float4
{
    float v[4];
};

// Copied bytewise, so the pixel address need not be aligned for floats.
Float4 LoadFloat4(const uint8_t* p)
{
    Float4 f;
    std::memcpy(f.v, p, sizeof(f.v));
    return f;
}
}

using namespace imagescaling_detail;

void ComputePointMapping(int sourceSize, int destinationSize, uint32_t& start, int32_t& step)
{
    step = int32_t((sourceSize << 16) / destinationSize);
    // Half a step in, at the middle of the span each pixel covers: 8 to 4 gives step 2.0 and start
    // 1.0, which picks pixels 1, 3, 5 and 7.
    start = uint32_t(step) >> 1;
}

void ComputeBilinearMapping(int sourceSize, int destinationSize, uint32_t& start, int32_t& step)
{
    if (destinationSize < sourceSize)
    {
        step = int32_t((sourceSize << 16) / destinationSize);
        // Moved back half a pixel because the weight blends towards the next pixel: 8 to 4 starts
        // at 0.5, an even mix of pixels 0 and 1.
        start = (uint32_t(step) >> 1) - 0x8000;
        return;
    }
    start = 0;
    // When not shrinking, the first and last pixels of both images line up: 2 to 3 gives positions
    // 0, 0.5 and 1. A single destination pixel would otherwise divide by zero.
    const int divisor = destinationSize > 1 ? destinationSize - 1 : 1;
    step = int32_t(((sourceSize << 16) - 0x10000) / divisor);
}

void ScaleFloatSurfaceBilinear(const PixelSurface& destination, const PixelSurface& source)
{
    if (!PixelFormatsEqual(destination.format, source.format))
    {
        ErrorString(kFloatBlitDifferentFormatsMessage);
        return;
    }
    // The loop below moves 16 bytes for each pixel, so other layouts must stop here.
    if ((source.format.flags & 0xFFF8) != 128)
    {
        ErrorString(kFloatBlitNotRGBAFloatMessage);
        return;
    }
    if (destination.IsEmpty() || source.IsEmpty())
        return;
    uint32_t xStart, yStart;
    int32_t xStep, yStep;
    ComputeBilinearMapping(source.width, destination.width, xStart, xStep);
    ComputeBilinearMapping(source.height, destination.height, yStart, yStep);
    const float unit = 1.0f / 65536.0f;
    uint32_t y = yStart;
    uint8_t* row = destination.pixels;
    for (int j = 0; j < destination.height; ++j, y += uint32_t(yStep), row += destination.rowBytes)
    {
        const int sourceRow = int(y >> 16);
        // The last row, like the last column below, is its own neighbour, which keeps reads inside
        // the source.
        const int nextRow = sourceRow + 1 < source.height ? sourceRow + 1 : sourceRow;
        const uint8_t* top = source.pixels + ptrdiff_t(sourceRow) * source.rowBytes;
        const uint8_t* bottom = source.pixels + ptrdiff_t(nextRow) * source.rowBytes;
        const float u = float(y & 0xFFFF) * unit;
        uint32_t x = xStart;
        for (int i = 0; i < destination.width; ++i, x += uint32_t(xStep))
        {
            const int c = int(x >> 16);
            const int right = c + 1 < source.width ? c + 1 : c;
            const float w = float(x & 0xFFFF) * unit;
            const Float4 a = LoadFloat4(top + c * 16), b = LoadFloat4(top + right * 16);
            const Float4 cc = LoadFloat4(bottom + c * 16), d = LoadFloat4(bottom + right * 16);
            Float4 out;
            for (int k = 0; k < 4; ++k)
                out.v[k] = (1.0f - u) * (a.v[k] * (1.0f - w) + b.v[k] * w) + u * (cc.v[k] * (1.0f - w) + d.v[k] * w);
            std::memcpy(row + i * 16, out.v, sizeof(out.v));
        }
    }
}

void ReportFloatScaleUnsupported(const PixelSurface& destination, const PixelSurface& source)
{
    // Chooses between the messages in the same order as the checks in ScaleFloatSurfaceBilinear: a
    // format mismatch is named first.
    ErrorString(PixelFormatsEqual(destination.format, source.format) ? kFloatBlitNotRGBAFloatMessage : kFloatBlitDifferentFormatsMessage);
}
