#pragma once
// The blitter's description of a pixel layout: bits per pixel, a kind and
// four channel masks. Integer layouts hold a pixel in 1 to 4 bytes read as a
// little-endian value the masks apply to; luminance layouts keep the grey
// value in the blue slot. Half and float layouts store one element per
// channel, and their single-bit masks give the channel's element index.

#include <cstdint>

enum PixelFormatKind : uint32_t
{
    kPixelFormatLuminance = 0x08000000u,
    kPixelFormatRGB = 0x10000000u,
    kPixelFormatFloat = 0x20000000u,
    kPixelFormatHalf = 0x40000000u,
    kPixelFormatInteger = 0x80000000u,
};

struct PixelFormat
{
    uint32_t flags = 0;  // bits 0-15: bits per pixel; the kind bits above
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;  // the grey value of a luminance layout
    uint32_t alphaMask = 0;
    uint8_t blueBits = 0, greenBits = 0, redBits = 0, alphaBits = 0;
    uint8_t blueTop = 0, greenTop = 0, redTop = 0, alphaTop = 0;  // 0xFF for an empty mask

    int BitsPerPixel() const { return int(flags & 0xFFFF); }
    int BytesPerPixel() const { return int((flags >> 3) & 0x1FFF); }
    bool Has(uint32_t kind) const { return (flags & kind) != 0; }
};

// Bits from the lowest to the highest set bit, and the highest set bit; 0 and 0xFF for 0.
void ComputeMaskBits(uint32_t mask, uint8_t& bits, uint8_t& top);

// A colour layout (kPixelFormatRGB is added to kind) with its derived bytes.
PixelFormat MakePixelFormat(int bitsPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                            uint32_t alphaMask, uint32_t kind);

// Equal flags and masks; the derived bytes are not compared.
bool PixelFormatsEqual(const PixelFormat& a, const PixelFormat& b);

// The layout of a texture format; the all-zero layout for formats the blitter
// cannot handle (compressed and unassigned ones).
PixelFormat GetTextureFormatPixelFormat(int textureFormat);

// The seven integer layouts with dedicated row routines, in search order.
enum StandardPixelFormat
{
    kStandardL8 = 0,
    kStandardRGB332,
    kStandardRGB565,
    kStandardBGR24,
    kStandardARGB1555,
    kStandardARGB4444,
    kStandardBGRA32,
    kStandardPixelFormatCount
};

const PixelFormat& GetStandardPixelFormat(int index);
// The first standard layout equal to format, or -1.
int FindStandardPixelFormat(const PixelFormat& format);
