/*
 * Copies, converts or resamples one pixel surface into another, and also clips, flips and
 * allocates surfaces. BlitSurface is the hub: it turns the differences in format and size into
 * kind flags, then copies rows, passes non-integer formats to BlitFloatSurface, or lets a
 * PixelConverter choose a row routine. ConvertRows and ResampleRows step a BlitSpan down the rows
 * and call that routine once per row. BlitSurfaceAt narrows both surfaces to their overlap and
 * takes the same path. BlitSurface reports no result, so an empty surface or a missing routine
 * simply leaves the destination as it was.
 */
#include "Runtime/Textures/Image/Blitter.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Textures/Image/FloatBlitter.h"
#include "Runtime/Textures/Image/ImageScaling.h"
#include "Runtime/Textures/Image/PixelConverter.h"

namespace blitter_detail
{
// Set once the greyscale table is filled. The release store pairs with the acquire load, so a
// thread that reads true also sees the table's contents.
std::atomic<bool> g_WeightsReady { false };

void EnsureGreyscaleWeights()
{
    if (g_WeightsReady.load(std::memory_order_acquire))
        return;
    InitGreyscaleWeights();
    g_WeightsReady.store(true, std::memory_order_release);
}

// Copies the common top left area: 100x50 into 64x64 moves 64 pixels in each of 50 rows. Padding
// at the row ends is left alone, and memmove allows a source row to overlap its destination row.
void CopyRows(const PixelSurface& destination, const PixelSurface& source)
{
    const size_t bytes = size_t(std::min(source.width, destination.width)) * size_t(source.format.BytesPerPixel());
    const int rows = std::min(source.height, destination.height);
    for (int y = 0; y < rows; ++y)
        std::memmove(destination.pixels + ptrdiff_t(y) * destination.rowBytes,
                     source.pixels + ptrdiff_t(y) * source.rowBytes, bytes);
}

void ConvertRows(const PixelConverter& converter, const PixelSurface& destination, const PixelSurface& source)
{
    BlitSpan span;
    span.count = std::min(source.width, destination.width);
    const int rows = std::min(source.height, destination.height);
    for (int y = 0; y < rows; ++y)
    {
        span.destination = destination.pixels + ptrdiff_t(y) * destination.rowBytes;
        span.source = source.pixels + ptrdiff_t(y) * source.rowBytes;
        // There is no vertical blending here, so the next row is just the current one.
        span.nextSource = span.source;
        converter.routine(converter, span);
    }
}

void ResampleRows(const PixelConverter& converter, const PixelSurface& destination, const PixelSurface& source)
{
    // Read from the converter, not from the caller's filter, so that the position mapping matches
    // the routine Setup has chosen.
    const bool bilinear = (converter.kind & kConvertBilinear) != 0;
    const auto mapping = bilinear ? &ComputeBilinearMapping : &ComputePointMapping;
    uint32_t yStart;
    int32_t yStep;
    BlitSpan span;
    mapping(source.width, destination.width, span.xStart, span.xStep);
    mapping(source.height, destination.height, yStart, yStep);
    span.count = destination.width;
    uint32_t y = yStart;
    for (int row = 0; row < destination.height; ++row, y += uint32_t(yStep))
    {
        const int sourceRow = int(y >> 16);
        // The last row has no successor and is blended with itself, which avoids reading below the
        // image. For y = 0x18000 the rows are 1 and 2 with a fraction of 0x8000, one half each.
        const int nextRow = sourceRow + 1 < source.height ? sourceRow + 1 : sourceRow;
        span.destination = destination.pixels + ptrdiff_t(row) * destination.rowBytes;
        span.source = source.pixels + ptrdiff_t(sourceRow) * source.rowBytes;
        span.nextSource = source.pixels + ptrdiff_t(nextRow) * source.rowBytes;
        span.yFraction = y & 0xFFFF;
        converter.routine(converter, span);
    }
}

template <class Unit>
void SwapRows(uint8_t* top, uint8_t* bottom, size_t units)
{
    for (size_t i = 0; i < units; ++i)
    {
        // Both units are read before either is written. Going through memcpy means the rows need
        // not be aligned for Unit.
        Unit a, b;
        std::memcpy(&a, top + i * sizeof(Unit), sizeof(Unit));
        std::memcpy(&b, bottom + i * sizeof(Unit), sizeof(Unit));
        std::memcpy(top + i * sizeof(Unit), &b, sizeof(Unit));
        std::memcpy(bottom + i * sizeof(Unit), &a, sizeof(Unit));
    }
}

// Three single bytes have no padding, so SwapRows steps exactly one 24-bit pixel at a time.
struct Pixel3
{
    uint8_t bytes[3];
};
}

using namespace blitter_detail;

void BlitSurface(const PixelSurface& destination, const PixelSurface& source, int filter)
{
    // Must come before any row routine runs, as conversions to grey read the table.
    EnsureGreyscaleWeights();
    if (destination.IsEmpty() || source.IsEmpty())
        return;
    const bool same = PixelFormatsEqual(source.format, destination.format);
    const bool resize = source.width != destination.width || source.height != destination.height;
    uint32_t kind = same ? 0u : uint32_t(kConvertFormat);
    // With any other filter a size difference sets no flag, and the blit covers just the area
    // common to both surfaces.
    if (resize && filter == kBlitBilinear)
        kind |= kConvertScale | kConvertBilinear;
    else if (resize && filter == kBlitPoint)
        kind |= kConvertScale;
    // 16.16 positions hold sizes below 32768 only.
    if ((kind & kConvertScale) != 0
        && std::max({ source.width, source.height, destination.width, destination.height }) > kMaxResampleSize)
        return;
    // Same format and no scaling, so the bytes can be copied as they are, float formats included.
    // A format without a pixel size is skipped.
    if (kind == 0)
    {
        if (source.format.BytesPerPixel() > 0)
            CopyRows(destination, source);
        return;
    }
    // One non-integer side is enough to leave the integer path. The original filter is passed on,
    // not the kind flags.
    if (!source.format.Has(kPixelFormatInteger) || !destination.format.Has(kPixelFormatInteger))
    {
        BlitFloatSurface(destination, source, filter);
        return;
    }
    // The bilinear routines work within one layout, so a blit that changes both format and size is
    // point sampled even when bilinear was asked for.
    if ((kind & kConvertFormat) != 0)
        kind &= ~uint32_t(kConvertBilinear);
    PixelConverter converter;
    converter.Setup(destination.format, source.format, kind);
    if (converter.routine == nullptr)
        return;
    // Tests the kind held by the converter after Setup, which is the one its routine belongs to.
    if ((converter.kind & kConvertScale) != 0)
        ResampleRows(converter, destination, source);
    else
        ConvertRows(converter, destination, source);
}

bool IntersectIntRects(const IntRect& a, const IntRect& b, IntRect& result)
{
    // 64-bit edges: a rectangle near the largest int must not wrap.
    const int64_t left = std::max<int64_t>(a.x, b.x), top = std::max<int64_t>(a.y, b.y);
    // Rectangles that only touch do not overlap: x 0 with width 10 against x 10 gives left 10 and
    // right 10, hence false. In that case the result is left unwritten.
    const int64_t right = std::min(int64_t(a.x) + a.width, int64_t(b.x) + b.width);
    const int64_t bottom = std::min(int64_t(a.y) + a.height, int64_t(b.y) + b.height);
    if (right <= left || bottom <= top)
        return false;
    result.x = int(left);
    result.y = int(top);
    result.width = int(right - left);
    result.height = int(bottom - top);
    return true;
}

// Negative positions clip the source. With x = -3, a source 10 wide and a destination 8 wide, the
// overlap is columns 0 to 6 and reading starts at source column 3.
void BlitSurfaceAt(const PixelSurface& destination, int x, int y, const PixelSurface& source)
{
    if (destination.IsEmpty() || source.IsEmpty())
        return;
    IntRect overlap;
    if (!IntersectIntRects({ 0, 0, destination.width, destination.height }, { x, y, source.width, source.height },
                           overlap))
        return;
    PixelSurface to = destination, from = source;
    // Equal sizes mean the blit below cannot scale. The row strides stay those of the full
    // surfaces, so stepping down still lands on the right rows.
    to.width = from.width = overlap.width;
    to.height = from.height = overlap.height;
    to.pixels += ptrdiff_t(overlap.y) * destination.rowBytes + ptrdiff_t(overlap.x) * destination.format.BytesPerPixel();
    const int64_t sourceX = int64_t(overlap.x) - x, sourceY = int64_t(overlap.y) - y;
    from.pixels += sourceY * source.rowBytes + sourceX * source.format.BytesPerPixel();
    BlitSurface(to, from, kBlitNone);
}

void FlipSurfaceVertically(const PixelSurface& surface)
{
    if (surface.IsEmpty() || surface.height == 1)
        return;
    const PixelFormat& f = surface.format;
    const size_t rowSize = size_t(surface.width) * size_t(f.BytesPerPixel());
    uint8_t* top = surface.pixels;
    uint8_t* bottom = surface.pixels + ptrdiff_t(surface.height - 1) * surface.rowBytes;
    void (*swap)(uint8_t*, uint8_t*, size_t) = nullptr;
    size_t units = 0;
    // Half and float rows are swapped by channel, so the unit count comes from the row's bytes;
    // integer rows are swapped by whole pixel.
    if (f.Has(kPixelFormatHalf))
        swap = &SwapRows<uint16_t>, units = rowSize / 2;
    else if (f.Has(kPixelFormatFloat))
        swap = &SwapRows<uint32_t>, units = rowSize / 4;
    else if (f.Has(kPixelFormatInteger))
    {
        switch (f.BytesPerPixel())
        {
        case 1: swap = &SwapRows<uint8_t>; break;
        case 2: swap = &SwapRows<uint16_t>; break;
        case 3: swap = &SwapRows<Pixel3>; break;
        case 4: swap = &SwapRows<uint32_t>; break;
        default: return;
        }
        units = size_t(surface.width);
    }
    else
        return;
    // The pointers meet in the middle: with 5 rows, 0 and 4 then 1 and 3 are exchanged, and row 2
    // stays put.
    for (; top < bottom; top += surface.rowBytes, bottom -= surface.rowBytes)
        swap(top, bottom, units);
}

OwnedPixelSurface::OwnedPixelSurface(int32_t width_, int32_t height_, const PixelFormat& format_)
{
    format = format_;
    const size_t bytes = size_t(format.BytesPerPixel());
    // An invalid size or format leaves the surface without pixels and with its default dimensions.
    if (width_ <= 0 || height_ <= 0 || bytes == 0)
        return;
    width = width_;
    height = height_;
    rowBytes = int32_t(size_t(width_) * bytes);
    // Rows are packed without padding, and the block is one pixel longer than the image. The
    // products are taken in size_t so that they do not overflow int. The pixels are not cleared
    // here.
    pixels = static_cast<uint8_t*>(
        AllocateWithLabel(size_t(width_) * size_t(height_) * bytes + bytes, kDefaultMemoryAlignment, kMemTexture));
    // Zeroed sizes keep a failed allocation from looking like a usable surface.
    if (pixels == nullptr)
        width = height = rowBytes = 0;
}

OwnedPixelSurface::~OwnedPixelSurface()
{
    // The label must be the one used for the allocation. This also runs when no pixels were
    // allocated.
    FreeWithLabel(pixels, kMemTexture);
}
