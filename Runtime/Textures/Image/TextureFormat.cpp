/*
 * Answers questions about numeric texture format codes with range tests and switches, and keeps no
 * state. The size functions build on one another: a whole chain is a sum of levels, each level
 * goes through ComputeTextureImageSize, and that falls back on GetBytesFromTextureFormat for codes
 * that are not block-compressed. A code without a layout therefore yields 0 bytes all the way up.
 */
#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>

bool IsCompressedTextureFormat(int format)
{
    return (format >= 10 && format <= 12) || (format >= 30 && format <= 36) || (format >= 38 && format <= 59);
}

// Narrower than having a pixel size: RGB565 has 2 bytes per pixel below but is not in this list.
bool IsSupportedTextureFormat(int format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatARGB4444:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGBA4444:
    case kTexFormatDXT1:
    case kTexFormatDXT5: return true;
    default: return false;
    }
}

int GetBytesFromTextureFormat(int format)
{
    switch (format)
    {
    case kTexFormatAlpha8: return 1;
    case kTexFormatARGB4444:
    case kTexFormatRGB565:
    case kTexFormatR16:
    case kTexFormatRGBA4444: return 2;
    case kTexFormatRGB24:
    case kTexFormatBGR24: return 3;
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatBGRA32: return 4;
    case kTexFormatRGBAHalf: return 8;
    case kTexFormatARGBFloat: return 16;
    default: return 0;
    }
}

size_t ComputeTextureImageSize(int width, int height, int format)
{
    // Tested before the minimum sizes below, which would otherwise charge a block for an empty
    // level.
    if (width <= 0 || height <= 0)
        return 0;
    const size_t w = size_t(width), h = size_t(height);
    // Sides round up to whole blocks: 5 x 5 pixels take 2 x 2 blocks, 32 bytes at 8 bytes a block.
    const size_t blocks = ((w + 3) / 4) * ((h + 3) / 4);
    // An ASTC block is 16 bytes whatever its footprint, so 10 x 10 pixels in 6 x 6 blocks take 2 x
    // 2 x 16 = 64 bytes.
    auto astc = [&](size_t side) { return ((w + side - 1) / side) * ((h + side - 1) / side) * 16; };
    switch (format)
    {
    case 10:
    case 35: return blocks * 8;
    case 11:
    case 12:
    case 36: return blocks * 16;
    case 30:
    // A 1 x 1 level still costs the 16 x 8 minimum: 256 bits, 32 bytes.
    case 31: return (std::max<size_t>(w, 16) * 2 * std::max<size_t>(h, 8) + 7) / 8;
    case 32:
    case 33: return (std::max<size_t>(w, 8) * 4 * std::max<size_t>(h, 8) + 7) / 8;
    case 34:
    case 41:
    case 42:
    case 45:
    case 46: return (std::max<size_t>(w, 4) * 4 * std::max<size_t>(h, 4) + 7) / 8;
    case 43:
    case 44:
    case 47: return (std::max<size_t>(w, 4) * 8 * std::max<size_t>(h, 4) + 7) / 8;
    case 38:
    case 39:
    case 40: return 0;
    case 48:
    case 54: return astc(4);
    case 49:
    case 55: return astc(5);
    case 50:
    case 56: return astc(6);
    case 51:
    case 57: return astc(8);
    case 52:
    case 58: return astc(10);
    case 53:
    case 59: return astc(12);
    default: return w * h * size_t(GetBytesFromTextureFormat(format));
    }
}

size_t ComputeTextureRowSize(int width, int format)
{
    return width > 0 ? size_t(width) * size_t(GetBytesFromTextureFormat(format)) : 0;
}

bool IsValidTextureFormat(int format)
{
    return (format >= 1 && format <= 14) || format == 17 || (format >= 30 && format <= 36)
        || (format >= 38 && format <= 59);
}

bool IsImageTextureFormat(int format)
{
    return (format >= 1 && format <= 8) || format == 13 || format == 14 || format == 17;
}

int GetTextureSizeAlignment(int format)
{
    const bool blocks4x4 = (format >= 10 && format <= 12) || (format >= 34 && format <= 36) || (format >= 41 && format <= 47);
    return blocks4x4 ? 4 : 1;
}

int GetMinimumTextureMipSizeForFormat(int format)
{
    // PVRTC is handled before the fallback, because GetTextureSizeAlignment answers 1 for it.
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return 16;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return 8;
    return GetTextureSizeAlignment(format);
}

bool IsDepthRTFormat(int renderTextureFormat)
{
    return renderTextureFormat == 1 || renderTextureFormat == 3;
}

bool IsFilterRestrictedRTFormat(int renderTextureFormat)
{
    switch (renderTextureFormat)
    {
    case 1:
    case 2:
    case 3:
    case 13:
    case 15: return true;
    default: return false;
    }
}

size_t ComputeTextureUploadSize(int width, int height, int format)
{
    // A 10 x 10 RGB24 level of 300 bytes counts as 400 here.
    const bool widened = format == kTexFormatRGB24 || format == kTexFormatBGR24;
    return ComputeTextureImageSize(width, height, widened ? kTexFormatARGB32 : format);
}

int CalculateMipMapCount3D(int width, int height, int depth)
{
    int count = 1;
    for (int size = std::max({ width, height, depth }); size > 1; size >>= 1)
        ++count;
    return count;
}

size_t ComputeMipmapSize(int width, int height, int format, int levelCount)
{
    if (width <= 0 || height <= 0 || levelCount <= 0)
        return 0;
    size_t total = 0;
    for (int level = 0; level < levelCount; ++level)
    {
        // Shifting an int by 32 or more is undefined. At 31 each positive side is already 0, which
        // the clamp below turns into 1.
        const int shift = std::min(level, 31);
        // Sides shrink separately and stop at 1: an 8 x 2 RGBA32 chain is 8 x 2, 4 x 1, 2 x 1 and
        // 1 x 1, 23 pixels or 92 bytes.
        total += ComputeTextureImageSize(std::max(1, width >> shift), std::max(1, height >> shift), format);
    }
    return total;
}

size_t ComputeFullMipmapSize(int width, int height, int format)
{
    return ComputeMipmapSize(width, height, format, CalculateMipMapCount3D(width, height, 1));
}
