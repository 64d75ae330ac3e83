/*
 * Converts pixels between byte, half and float surfaces and decides how a blit involving half or
 * float data is carried out. BlitFloatSurface picks the route from the two formats and from
 * whether scaling is wanted. The Convert and Copy functions work unscaled, matching channels by
 * their masks; integer layouts without a direct path go through a BGRA32 scratch surface and
 * BlitSurface. Scaling is done on float data, so integer pixels are converted before it on the way
 * in and after it on the way out.
 */
#include "Runtime/Textures/Image/FloatBlitter.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Textures/Image/Blitter.h"
#include "Runtime/Textures/Image/HalfFloat.h"
#include "Runtime/Textures/Image/ImageScaling.h"
#include "Runtime/Textures/Image/PixelSurface.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace floatblitter_detail
{
// Kept as bits to fix the exact multiplier; 255 times this float rounds to 1.0.
const uint32_t kOneOver255Bits = 0x3B808081u;

bool IsFloatKind(const PixelFormat& f)
{
    return f.Has(kPixelFormatHalf) || f.Has(kPixelFormatFloat);
}

// The integer layouts read and written directly: whole-byte channels.
bool IsDirectByteLayout(const PixelFormat& f)
{
    for (int textureFormat : { kTexFormatBGRA32, kTexFormatARGB32, kTexFormatBGR24, kTexFormatRGB24 })
        if (PixelFormatsEqual(f, GetTextureFormatPixelFormat(textureFormat)))
            return true;
    return false;
}

// Red, green, blue and alpha masks in that order.
void ChannelMasks(const PixelFormat& f, uint32_t masks[4])
{
    masks[0] = f.redMask;
    masks[1] = f.greenMask;
    masks[2] = f.blueMask;
    masks[3] = f.alphaMask;
}

// The mask must not be 0, for which __builtin_clz is undefined; the loops below test for that
// first. In a byte layout the result divided by 8 is the byte offset, so 0xFF00 gives 15 and byte
// 1. In half and float layouts it is used as the element number, so a mask of 4 means element 2.
int TopBit(uint32_t mask)
{
    return 31 - __builtin_clz(mask);
}

// Element size in bytes and the pixel step of a half or float surface.
int ElementBytes(const PixelFormat& f)
{
    return f.Has(kPixelFormatHalf) ? 2 : 4;
}

// The pixel size, not row bytes / width: rows of sub-views and padded rows
// are longer than their pixels, and stepping by that quotient reads past them.
int FloatPixelStep(const PixelSurface& s)
{
    return s.format.BytesPerPixel();
}

// Copying through memcpy keeps the read valid when p is not aligned for the element type.
float ReadElement(const uint8_t* p, bool half)
{
    if (half)
    {
        uint16_t h;
        std::memcpy(&h, p, 2);
        return HalfToFloat(h);
    }
    float f;
    std::memcpy(&f, p, 4);
    return f;
}

void WriteElement(uint8_t* p, bool half, float value)
{
    if (half)
    {
        const uint16_t h = FloatToHalf(value);
        std::memcpy(p, &h, 2);
    }
    else
        std::memcpy(p, &value, 4);
}

uint8_t FloatToByte(float v)
{
    if (!(v >= 0.0f))
        return 0;  // negative or NaN
    // Large values and infinity must be caught before the cast, which is undefined for results
    // that do not fit.
    if (v > 1.0f)
        return 255;
    // Adding 0.5 rounds to nearest: 0.5 becomes 128, and 1.0 gives 255.5, which is cut to 255.
    return uint8_t(v * 255.0f + 0.5f);
}

PixelFormat BGRA32Layout()
{
    return GetTextureFormatPixelFormat(kTexFormatBGRA32);
}

// Reads one byte per channel, so the source must have whole-byte channels; other layouts have to
// be converted beforehand.
void ConvertBytesToFloat(const PixelSurface& destination, const PixelSurface& source)
{
    float oneOver255;
    std::memcpy(&oneOver255, &kOneOver255Bits, 4);
    uint32_t from[4], to[4];
    ChannelMasks(source.format, from);
    ChannelMasks(destination.format, to);
    const bool half = destination.format.Has(kPixelFormatHalf);
    const int element = ElementBytes(destination.format);
    const int sourceStep = source.format.BytesPerPixel(), destinationStep = FloatPixelStep(destination);
    const int width = std::min(destination.width, source.width), height = std::min(destination.height, source.height);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* in = source.pixels + ptrdiff_t(y) * source.rowBytes;
        uint8_t* out = destination.pixels + ptrdiff_t(y) * destination.rowBytes;
        for (int x = 0; x < width; ++x, in += sourceStep, out += destinationStep)
            for (int k = 0; k < 4; ++k)
            {
                if (to[k] == 0)
                    continue;
                // A channel the source lacks reads as 255 and is stored as 1.0, which makes a
                // source without alpha opaque.
                const uint8_t byte = from[k] != 0 ? in[TopBit(from[k]) / 8] : 255;
                WriteElement(out + TopBit(to[k]) * element, half, float(byte) * oneOver255);
            }
    }
}

void ConvertFloatToBytes(const PixelSurface& destination, const PixelSurface& source)
{
    uint32_t from[4], to[4];
    ChannelMasks(source.format, from);
    ChannelMasks(destination.format, to);
    const bool half = source.format.Has(kPixelFormatHalf);
    const int element = ElementBytes(source.format);
    const int sourceStep = FloatPixelStep(source), destinationStep = destination.format.BytesPerPixel();
    const int width = std::min(destination.width, source.width), height = std::min(destination.height, source.height);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* in = source.pixels + ptrdiff_t(y) * source.rowBytes;
        uint8_t* out = destination.pixels + ptrdiff_t(y) * destination.rowBytes;
        for (int x = 0; x < width; ++x, in += sourceStep, out += destinationStep)
            for (int k = 0; k < 4; ++k)
            {
                if (to[k] == 0)
                    continue;
                // The element number scales with the element size on the reading side, while the
                // written side uses plain byte offsets. A channel missing from the source becomes
                // 255.
                out[TopBit(to[k]) / 8] = from[k] != 0 ? FloatToByte(ReadElement(in + TopBit(from[k]) * element, half)) : 255;
            }
    }
}

// Different sizes alone do not cause scaling: with another filter value the blit becomes an
// unscaled copy of the overlap.
bool Resizes(const PixelSurface& destination, const PixelSurface& source, int filter)
{
    const bool sizesDiffer = destination.width != source.width || destination.height != source.height;
    return sizesDiffer && (filter == kBlitPoint || filter == kBlitBilinear);
}
}

using namespace floatblitter_detail;

void ConvertIntegerToFloatSurface(const PixelSurface& destination, const PixelSurface& source)
{
    if (IsDirectByteLayout(source.format))
    {
        ConvertBytesToFloat(destination, source);
        return;
    }
    // The scratch has the source's size, so this blit needs no resampling, and the cut to the
    // overlap is left to ConvertBytesToFloat.
    OwnedPixelSurface bgra(source.width, source.height, BGRA32Layout());
    BlitSurface(bgra, source, kBlitNone);
    ConvertBytesToFloat(destination, bgra);
}

void ConvertFloatToIntegerSurface(const PixelSurface& destination, const PixelSurface& source)
{
    if (IsDirectByteLayout(destination.format))
    {
        ConvertFloatToBytes(destination, source);
        return;
    }
    // Only the overlap is converted, so only the overlap may be blitted on.
    OwnedPixelSurface bgra(std::min(destination.width, source.width), std::min(destination.height, source.height),
                           BGRA32Layout());
    ConvertFloatToBytes(bgra, source);
    BlitSurface(destination, bgra, kBlitNone);
}

void CopyFloatSurface(const PixelSurface& destination, const PixelSurface& source)
{
    uint32_t from[4], to[4];
    ChannelMasks(source.format, from);
    ChannelMasks(destination.format, to);
    const bool halfIn = source.format.Has(kPixelFormatHalf), halfOut = destination.format.Has(kPixelFormatHalf);
    const int inElement = ElementBytes(source.format), outElement = ElementBytes(destination.format);
    const int sourceStep = FloatPixelStep(source), destinationStep = FloatPixelStep(destination);
    const int width = std::min(destination.width, source.width), height = std::min(destination.height, source.height);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* in = source.pixels + ptrdiff_t(y) * source.rowBytes;
        uint8_t* out = destination.pixels + ptrdiff_t(y) * destination.rowBytes;
        for (int x = 0; x < width; ++x, in += sourceStep, out += destinationStep)
            for (int k = 0; k < 4; ++k)
            {
                if (to[k] == 0)
                    continue;
                uint8_t* target = out + TopBit(to[k]) * outElement;
                // Equal element types are copied bit for bit, which spares half data a trip
                // through float; a conversion happens just for mixed pairs.
                if (from[k] == 0)
                    WriteElement(target, halfOut, 1.0f);
                else if (halfIn == halfOut)
                    std::memcpy(target, in + TopBit(from[k]) * inElement, size_t(outElement));
                else
                    WriteElement(target, halfOut, ReadElement(in + TopBit(from[k]) * inElement, halfIn));
            }
    }
}

// At least one side must be half or float, because the converters read that side's masks as
// element numbers. Scaling requests for an unsupported pair report an error instead of converting.
// Both filters scale bilinearly here, kBlitPoint included.
void BlitFloatSurface(const PixelSurface& destination, const PixelSurface& source, int filter)
{
    const uint32_t anyKind = kPixelFormatInteger | kPixelFormatHalf | kPixelFormatFloat;
    if (!destination.format.Has(anyKind) || !source.format.Has(anyKind))
        return;
    const bool resize = Resizes(destination, source, filter);
    if (source.format.Has(kPixelFormatInteger))
    {
        if (!resize)
            ConvertIntegerToFloatSurface(destination, source);
        else if (destination.format.Has(kPixelFormatFloat))
        {
            // Converted at the source's size first, because the scaler is given float data on both
            // sides.
            OwnedPixelSurface scratch(source.width, source.height, destination.format);
            ConvertIntegerToFloatSurface(scratch, source);
            ScaleFloatSurfaceBilinear(destination, scratch);
        }
        else
            ErrorString(kFloatBlitNotRGBAFloatMessage);
        return;
    }
    if (destination.format.Has(kPixelFormatInteger))
    {
        if (!resize)
            ConvertFloatToIntegerSurface(destination, source);
        else if (source.format.Has(kPixelFormatHalf))
            ErrorString(kFloatBlitNotRGBAFloatMessage);
        else
        {
            // Scaled first and converted last, so the blending works on float values and rounding
            // to bytes comes after it.
            OwnedPixelSurface scratch(destination.width, destination.height, source.format);
            ScaleFloatSurfaceBilinear(scratch, source);
            ConvertFloatToIntegerSurface(destination, scratch);
        }
        return;
    }
    if (!resize)
    {
        CopyFloatSurface(destination, source);
        return;
    }
    // Both sides are half or float by now. Just a float pair can be scaled; two half surfaces and
    // a mixed pair get different error reports.
    const bool halfIn = source.format.Has(kPixelFormatHalf), halfOut = destination.format.Has(kPixelFormatHalf);
    if (halfIn && halfOut)
        ReportFloatScaleUnsupported(destination, source);
    else if (halfIn != halfOut)
        ErrorString(kFloatBlitDifferentFormatsMessage);
    else
        ScaleFloatSurfaceBilinear(destination, source);
}
