#include "Runtime/Textures/Image/PixelFormat.h"

#include "Runtime/Textures/Image/TextureFormat.h"

namespace pixelformat_detail
{
PixelFormat Make(int bytes, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha, bool luminance = false)
{
    PixelFormat format;
    format.redMask = red;
    format.greenMask = green;
    format.blueMask = blue;
    format.alphaMask = alpha;
    format.bytesPerPixel = bytes;
    format.luminance = luminance;
    return format;
}

int TopBit(uint32_t mask)
{
    return 31 - __builtin_clz(mask);
}

uint32_t ReadPixel(const uint8_t* p, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= uint32_t(p[i]) << (8 * i);
    return value;
}

void WritePixel(uint8_t* p, int bytes, uint32_t value)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = uint8_t(value >> (8 * i));
}

struct ChannelShift
{
    int left = 0;
    int right = 0;
    uint32_t mask = 0;

    uint32_t Apply(uint32_t pixel) const { return ((pixel >> right) << left) & mask; }
};

// Moves the source channel's top bit onto the destination channel's top bit.
ChannelShift MakeShift(uint32_t sourceMask, uint32_t destinationMask)
{
    ChannelShift shift;
    if (sourceMask == 0 || destinationMask == 0)
        return shift;
    const int d = TopBit(destinationMask) - TopBit(sourceMask);
    shift.left = d >= 1 ? d : 0;
    shift.right = d >= 1 ? 0 : -d;
    shift.mask = destinationMask & ((sourceMask >> shift.right) << shift.left);
    return shift;
}

// Integer greyscale weights, as in the table of the luminance conversion.
uint32_t Luminance(uint32_t r8, uint32_t g8, uint32_t b8)
{
    return uint32_t(float(r8) * 0.299f) + uint32_t(float(g8) * 0.587f) + uint32_t(float(b8) * 0.114f);
}
}

using namespace pixelformat_detail;

PixelFormat GetTextureFormatPixelFormat(int textureFormat)
{
    switch (textureFormat)
    {
    case kTexFormatAlpha8: return Make(1, 0, 0, 0, 0xFF, true);
    case kTexFormatARGB4444: return Make(2, 0x0F00, 0x00F0, 0x000F, 0xF000);
    case kTexFormatRGB24: return Make(3, 0xFF, 0xFF00, 0xFF0000, 0);
    case kTexFormatRGBA32: return Make(4, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u);
    case kTexFormatARGB32: return Make(4, 0xFF00, 0xFF0000, 0xFF000000u, 0xFF);
    case kTexFormatRGB565: return Make(2, 0xF800, 0x07E0, 0x001F, 0);
    case kTexFormatBGR24: return Make(3, 0xFF0000, 0xFF00, 0xFF, 0);
    case kTexFormatRGBA4444: return Make(2, 0xF000, 0x0F00, 0x00F0, 0x000F);
    case kTexFormatBGRA32: return Make(4, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u);
    default: return PixelFormat();
    }
}

void ConvertPixelRow(uint8_t* destination, const PixelFormat& to, const uint8_t* source, const PixelFormat& from,
                     int count)
{
    const bool greySource = from.luminance;
    const ChannelShift alpha = MakeShift(from.alphaMask, to.alphaMask);
    const uint32_t alphaFill = from.alphaMask == 0 ? to.alphaMask : 0;
    if (to.luminance)
    {
        // Each colour channel to 8 bits, then the weights, then to the grey bits.
        const ChannelShift red8 = MakeShift(greySource ? from.blueMask : from.redMask, 0xFF);
        const ChannelShift green8 = MakeShift(greySource ? from.blueMask : from.greenMask, 0xFF);
        const ChannelShift blue8 = MakeShift(from.blueMask, 0xFF);
        const ChannelShift grey = MakeShift(0xFF, to.blueMask);
        for (int i = 0; i < count; ++i)
        {
            const uint32_t pixel = ReadPixel(source + i * from.bytesPerPixel, from.bytesPerPixel);
            const uint32_t lum = Luminance(red8.Apply(pixel), green8.Apply(pixel), blue8.Apply(pixel));
            WritePixel(destination + i * to.bytesPerPixel, to.bytesPerPixel,
                       grey.Apply(lum) | alpha.Apply(pixel) | alphaFill);
        }
        return;
    }
    const ChannelShift red = MakeShift(greySource ? from.blueMask : from.redMask, to.redMask);
    const ChannelShift green = MakeShift(greySource ? from.blueMask : from.greenMask, to.greenMask);
    const ChannelShift blue = MakeShift(from.blueMask, to.blueMask);
    for (int i = 0; i < count; ++i)
    {
        const uint32_t pixel = ReadPixel(source + i * from.bytesPerPixel, from.bytesPerPixel);
        const uint32_t out = red.Apply(pixel) | green.Apply(pixel) | blue.Apply(pixel) | alpha.Apply(pixel) | alphaFill;
        WritePixel(destination + i * to.bytesPerPixel, to.bytesPerPixel, out);
    }
}
