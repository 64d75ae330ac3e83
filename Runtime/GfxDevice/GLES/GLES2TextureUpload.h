#pragma once
// Texture uploads of the OpenGL ES 2.0 device: whole 2D textures with their mip
// chain, sub-rectangles of one level, cube maps, and the readback of the bound
// framebuffer into an image. Formats map to GL formats through a fixed table; a
// format the GL cannot take is converted to a fallback format, and a compressed
// format without native support is decoded in software into RGBA pixels.

#include <cstdint>

#include "Runtime/GfxDevice/TextureID.h"

class GfxDeviceGLES20;
class ImageBuffer;

struct GLES2FormatRow
{
    int32_t glFormat;     // -1 or 0: none
    int32_t glFormatSRGB; // -1 or 0: none
    int32_t glType;
    int32_t fallbackFormat;
};

// The GL texture name of the ID, generated and recorded when it has none.
uint32_t FindOrCreateTextureNameGLES(TextureID texture);

// Rows for formats 0 to 36; every other format has an all-zero row.
const GLES2FormatRow& GetGLES2FormatRow(int format);

// The format to upload: the format itself when the GL takes it, else its
// fallback, else RGBA32. Compressed formats without support are decoded.
int ChooseUploadFormatGLES2(int format, bool& outCompressedUpload, bool& outDecompress);

// GL format and byte size of a natively compressed level.
void GetCompressedUploadInfo(int uploadFormat, bool sRGB, int width, int height, int& outGLFormat,
                             int& outImageSize);

void UploadTexture2DGLES2(GfxDeviceGLES20& device, TextureID texture, int dimension, const uint8_t* pixels,
                          int width, int height, int format, int mipCount, uint32_t uploadFlags, int skipLevels,
                          int colorSpace);
void UploadTextureSubData2DGLES2(GfxDeviceGLES20& device, TextureID texture, const uint8_t* pixels, int mipLevel,
                                 int x, int y, int width, int height, int format, int colorSpace);
void UploadTextureCubeGLES2(GfxDeviceGLES20& device, TextureID texture, const uint8_t* pixels, int faceDataSize,
                            int size, int format, int mipCount, uint32_t uploadFlags, int colorSpace);

// Reads a rectangle of the bound framebuffer into the image at (destX, destY).
// Image formats 1, 3, 4, 5 and 7 only; false for others and for a rectangle
// that does not fit the image.
bool ReadbackImageBufferGLES2(GfxDeviceGLES20& device, ImageBuffer& image, int x, int y, int width, int height,
                              int destX, int destY);
