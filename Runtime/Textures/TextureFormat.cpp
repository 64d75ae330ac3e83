/*
 * Answers storage questions about texture format codes: GetBytesPerPixel holds the uncompressed
 * sizes, and IsSupportedTextureFormat and ComputeTextureImageSize build on it, with DXT1 and DXT5
 * as cases of their own.
 */
#include "Runtime/Textures/TextureFormat.h"

bool IsCompressedTextureFormat(int format)
{
    return (format >= 10 && format <= 12) || (format >= 30 && format <= 36) || (format >= 38 && format <= 59);
}

bool IsSupportedTextureFormat(int format)
{
    return GetBytesPerPixel(format) != 0 || format == kTexFormatDXT1 || format == kTexFormatDXT5;
}

int GetBytesPerPixel(int format)
{
    switch (format)
    {
    case kTexFormatAlpha8: return 1;
    case kTexFormatARGB4444:
    case kTexFormatRGBA4444: return 2;
    case kTexFormatRGB24: return 3;
    case kTexFormatRGBA32:
    case kTexFormatARGB32: return 4;
    default: return 0;
    }
}

size_t ComputeTextureImageSize(int width, int height, int format)
{
    if (width <= 0 || height <= 0)
        return 0;
    if (format == kTexFormatDXT1 || format == kTexFormatDXT5)
    {
        const size_t blockBytes = format == kTexFormatDXT1 ? 8 : 16;
        // Partial blocks count as whole: 5 x 5 pixels need 2 x 2 blocks, 32 bytes in DXT1 and 64
        // in DXT5.
        return size_t((width + 3) / 4) * size_t((height + 3) / 4) * blockBytes;
    }
    return size_t(width) * size_t(height) * size_t(GetBytesPerPixel(format));
}
