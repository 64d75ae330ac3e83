#pragma once
// Texture format codes, as stored in texture assets, and their storage sizes.

#include <cstddef>

enum TextureFormat
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatDXT1 = 10,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
};

// The block-compressed codes: 10 to 12, 30 to 36 and 38 to 59.
bool IsCompressedTextureFormat(int format);

// Formats this texture code can hold in memory: the uncompressed ones above and DXT1/DXT5.
bool IsSupportedTextureFormat(int format);

// Bytes per pixel of an uncompressed supported format, 0 otherwise.
int GetBytesPerPixel(int format);

// Bytes of one mip level; compressed formats store whole 4 x 4 blocks. 0 for unsupported formats.
size_t ComputeTextureImageSize(int width, int height, int format);
