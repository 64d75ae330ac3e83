/*
 * Describes pixel layouts as flags and channel masks, from which the width and top bit of each
 * channel are derived. Texture formats are translated to such descriptions by a switch, while a
 * table built once holds the standard layouts. FindStandardPixelFormat links the two by comparing
 * descriptions, so a texture format counts as standard only if its flags and masks match exactly.
 */
#include "Runtime/Textures/Image/PixelFormat.h"

#include <bit>

#include "Runtime/Textures/Image/TextureFormat.h"

namespace pixelformat_detail
{
// Luminance layouts carry derived bytes for the grey and alpha slots only.
PixelFormat MakeLuminanceFormat(uint32_t luminanceMask, uint32_t alphaMask)
{
    PixelFormat format;
    // The grey mask goes in the blue slot, and code reading a luminance layout must look there;
    // the red and green masks keep their defaults.
    format.flags = 8 | kPixelFormatLuminance | kPixelFormatInteger;
    format.blueMask = luminanceMask;
    format.alphaMask = alphaMask;
    ComputeMaskBits(luminanceMask, format.blueBits, format.blueTop);
    ComputeMaskBits(alphaMask, format.alphaBits, format.alphaTop);
    return format;
}

PixelFormat MakeInteger(int bits, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
{
    return MakePixelFormat(bits, red, green, blue, alpha, kPixelFormatInteger);
}

// The table is indexed by the kStandard constants. A new constant needs its entry here, or its
// slot stays a default PixelFormat.
struct StandardFormats
{
    PixelFormat formats[kStandardPixelFormatCount];

    StandardFormats()
    {
        formats[kStandardL8] = MakeLuminanceFormat(0xFF, 0);
        formats[kStandardRGB332] = MakeInteger(8, 0xE0, 0x1C, 0x03, 0);
        formats[kStandardRGB565] = MakeInteger(16, 0xF800, 0x07E0, 0x001F, 0);
        formats[kStandardBGR24] = MakeInteger(24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        formats[kStandardARGB1555] = MakeInteger(16, 0x7C00, 0x03E0, 0x001F, 0x8000);
        formats[kStandardARGB4444] = MakeInteger(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
        formats[kStandardBGRA32] = MakeInteger(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u);
    }
};

const StandardFormats& GetStandardFormats()
{
    // Built on the first call; C++ guarantees a single initialisation even if several threads
    // arrive together.
    static const StandardFormats formats;
    return formats;
}
}

using namespace pixelformat_detail;

void ComputeMaskBits(uint32_t mask, uint8_t& bits, uint8_t& top)
{
    if (mask == 0)
    {
        // An absent channel has top 0xFF, because 0 would mean a channel whose highest bit is bit
        // 0.
        bits = 0;
        top = 0xFF;
        return;
    }
    // Mask 0x07E0 gives top 10 and, with its lowest set bit at 5, a width of 6. The width spans
    // lowest to highest set bit, so the mask should have no gaps.
    top = uint8_t(31 - std::countl_zero(mask));
    bits = uint8_t(top - std::countr_zero(mask) + 1);
}

PixelFormat MakePixelFormat(int bitsPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                            uint32_t alphaMask, uint32_t kind)
{
    PixelFormat format;
    // The bit count shares this word with the kind flags, so comparing flags also compares pixel
    // size.
    format.flags = uint32_t(bitsPerPixel) | kind | kPixelFormatRGB;
    format.redMask = redMask;
    format.greenMask = greenMask;
    format.blueMask = blueMask;
    format.alphaMask = alphaMask;
    ComputeMaskBits(redMask, format.redBits, format.redTop);
    ComputeMaskBits(greenMask, format.greenBits, format.greenTop);
    ComputeMaskBits(blueMask, format.blueBits, format.blueTop);
    ComputeMaskBits(alphaMask, format.alphaBits, format.alphaTop);
    return format;
}

bool PixelFormatsEqual(const PixelFormat& a, const PixelFormat& b)
{
    // The derived widths and top bits follow from the masks and need no comparison.
    return a.flags == b.flags && a.redMask == b.redMask && a.greenMask == b.greenMask && a.blueMask == b.blueMask
        && a.alphaMask == b.alphaMask;
}

PixelFormat GetTextureFormatPixelFormat(int textureFormat)
{
    switch (textureFormat)
    {
    // Alpha8 is a luminance layout with an empty grey mask, so it does not equal the standard L8.
    case kTexFormatAlpha8: return MakeLuminanceFormat(0, 0xFF);
    case kTexFormatARGB4444: return MakeInteger(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
    case kTexFormatRGB24: return MakeInteger(24, 0xFF, 0xFF00, 0xFF0000, 0);
    case kTexFormatRGBA32: return MakeInteger(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u);
    // Masks apply to the pixel read as a little-endian integer, so alpha, the first byte in
    // memory, is the lowest byte here.
    case kTexFormatARGB32: return MakeInteger(32, 0xFF00, 0xFF0000, 0xFF000000u, 0xFF);
    // A 32-bit mask cannot span a 128-bit pixel, so here and for RGBAHalf each channel gets a
    // single bit in channel order, not a bit range to shift by.
    case kTexFormatARGBFloat: return MakePixelFormat(128, 2, 4, 8, 1, kPixelFormatFloat);
    case kTexFormatRGB565: return MakeInteger(16, 0xF800, 0x07E0, 0x001F, 0);
    case kTexFormatBGR24: return MakeInteger(24, 0xFF0000, 0xFF00, 0xFF, 0);
    case kTexFormatRGBA4444: return MakeInteger(16, 0xF000, 0x0F00, 0x00F0, 0x000F);
    case kTexFormatBGRA32: return MakeInteger(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u);
    case kTexFormatRGBAHalf: return MakePixelFormat(64, 1, 2, 4, 8, kPixelFormatHalf);
    // Formats not listed yield a default PixelFormat.
    default: return PixelFormat();
    }
}

const PixelFormat& GetStandardPixelFormat(int index)
{
    // The index is not checked, so a -1 from FindStandardPixelFormat must not be passed on.
    return GetStandardFormats().formats[index];
}

int FindStandardPixelFormat(const PixelFormat& format)
{
    // Channel order matters: kTexFormatBGR24 matches kStandardBGR24, while kTexFormatRGB24 has red
    // in the lowest byte, matches no entry and gives -1.
    for (int i = 0; i < kStandardPixelFormatCount; ++i)
        if (PixelFormatsEqual(GetStandardPixelFormat(i), format))
            return i;
    return -1;
}
