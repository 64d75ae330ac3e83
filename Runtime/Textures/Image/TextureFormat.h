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
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatR16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatRGBAHalf = 17,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGB_5x5 = 49,
    kTexFormatASTC_RGB_6x6 = 50,
    kTexFormatASTC_RGB_8x8 = 51,
    kTexFormatASTC_RGB_10x10 = 52,
    kTexFormatASTC_RGB_12x12 = 53,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_5x5 = 55,
    kTexFormatASTC_RGBA_6x6 = 56,
    kTexFormatASTC_RGBA_8x8 = 57,
    kTexFormatASTC_RGBA_10x10 = 58,
    kTexFormatASTC_RGBA_12x12 = 59,
};

// The slack an owned image allocates beyond its pixels.
inline constexpr int kImageSpareBytes = 16;

// The block-compressed codes: 10 to 12, 30 to 36 and 38 to 59.
bool IsCompressedTextureFormat(int format);

// Formats this texture code can hold in memory: 1 to 5, 13, DXT1 and DXT5.
bool IsSupportedTextureFormat(int format);

// Bytes per pixel of an uncompressed format with a layout (1 to 9, 13, 14, 17), 0 otherwise.
int GetBytesFromTextureFormat(int format);

// 1 to 14, 17, 30 to 36 and 38 to 59.
bool IsValidTextureFormat(int format);

// The formats an ImageBuffer holds pixels in, those the blitter can describe:
// 1 to 8, 13, 14 and 17.
bool IsImageTextureFormat(int format);

// 4 for the 4 x 4-block formats (10 to 12, 34 to 36, 41 to 47), 1 otherwise.
int GetTextureSizeAlignment(int format);

// The smallest mip dimension a format stores: 16 for PVRTC 2 bits per pixel,
// 8 for PVRTC 4 bits per pixel, 4 for the 4 x 4-block formats, 1 otherwise.
int GetMinimumTextureMipSizeForFormat(int format);

// Render-texture formats: the depth formats (1 and 3), and those filtered
// linearly only where the device supports it (1, 2, 3, 13 and 15).
bool IsDepthRTFormat(int renderTextureFormat);
bool IsFilterRestrictedRTFormat(int renderTextureFormat);

// Bytes of one mip level. Block formats count whole blocks; PVRTC, ETC, EAC and
// ETC2 count bits per pixel with their minimum sizes. 0 for formats without a layout.
size_t ComputeTextureImageSize(int width, int height, int format);

// Bytes of one row of an uncompressed format.
size_t ComputeTextureRowSize(int width, int format);

// ComputeTextureImageSize with 24-bit formats widened to 32 bits, as uploaded.
size_t ComputeTextureUploadSize(int width, int height, int format);

// floor(log2(largest side)) + 1; 1 for sizes below 1.
int CalculateMipMapCount3D(int width, int height, int depth);

// Bytes of the first levelCount levels of a mip chain; 0 for an empty size or
// no levels. Not wrapped at 32 bits.
size_t ComputeMipmapSize(int width, int height, int format, int levelCount);
// The whole chain down to 1 x 1.
size_t ComputeFullMipmapSize(int width, int height, int format);
