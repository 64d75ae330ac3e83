#pragma once
// Texture uploads of the OpenGL ES 3.0 device: whole 2D textures, sub-rectangles
// of one level, cube maps and 3D textures. Formats come from one table of GL
// formats with sRGB variants; formats 5 and 8 are converted to a fallback,
// and compressed formats the GL lacks are decoded in software and uploaded as
// 32-bit RGBA. Uploads whose format, sizes, level counts or byte counts do not
// make sense are refused with an error.

#include <cstdint>

#include "Runtime/GfxDevice/TextureID.h"

class GfxDeviceGLES20;

enum GLES3FormatKind
{
    kGLES3FormatNone = 0,
    kGLES3FormatPlain = 1,
    kGLES3FormatConverted = 2,
    kGLES3FormatCompressed = 3,
};

struct GLES3FormatRow
{
    int32_t kind;
    int32_t internalFormat;
    int32_t sRGBInternalFormat; // 0: none
    int32_t pixelFormat;
    int32_t pixelType;
    int32_t fallbackFormat;
};

// The row of a texture format 0 to 59; all 0 for others.
const GLES3FormatRow& GetGLES3FormatRow(int format);
// The internal format an upload uses: the sRGB variant for colour spaces 1 and 2 where there is one.
int32_t GetGLES3InternalFormat(int format, int colorSpace);
// "PVRTC", "DXT", "ETC1", "ATC", "ETC2", "EAC" or "UNKNOWN".
const char* GetCompressedFamilyName(int format);

// dataSize is the bytes available at pixels; an upload that needs more is refused.
void UploadTexture2DGLES3(GfxDeviceGLES20& device, TextureID texture, int dimension, const uint8_t* pixels,
                          int dataSize, int width, int height, int format, int mipCount, int skipLevels,
                          int colorSpace);
void UploadTextureSubData2DGLES3(GfxDeviceGLES20& device, TextureID texture, const uint8_t* pixels, int mipLevel,
                                 int x, int y, int width, int height, int format);
// faceDataSize is the bytes of each face's levels, one face after another.
void UploadTextureCubeGLES3(GfxDeviceGLES20& device, TextureID texture, const uint8_t* pixels, int faceDataSize,
                            int size, int format, int mipCount, int colorSpace);
void UploadTexture3DGLES3(GfxDeviceGLES20& device, TextureID texture, const uint8_t* pixels, int width, int height,
                          int depth, int format, int mipCount);
