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
    kTexFormatASTC_RGB_12x12 = 53,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_12x12 = 59,
};

// The block-compressed codes: 10 to 12, 30 to 36 and 38 to 59.
bool IsCompressedTextureFormat(int format);

// Formats this texture code can hold in memory: 1 to 5, 13, DXT1 and DXT5.
bool IsSupportedTextureFormat(int format);

// Bytes per pixel of an uncompressed format with a layout (1 to 9, 13, 14, 17), 0 otherwise.
int GetBytesPerPixel(int format);

// Bytes of one mip level. Block formats count whole blocks; PVRTC, ETC, EAC and
// ETC2 count bits per pixel with their minimum sizes. 0 for formats without a layout.
size_t ComputeTextureImageSize(int width, int height, int format);

// Bytes of one row of an uncompressed format.
size_t ComputeTextureRowSize(int width, int format);
