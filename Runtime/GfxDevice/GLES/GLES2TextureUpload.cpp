/*
 * Sends texture data to OpenGL ES 2.0 and reads framebuffer pixels back into images. An upload
 * first picks the format to send, then binds the texture and takes the mip chain level by level:
 * PrepareLevel decodes, converts or passes on the pixels, and UploadLevel gives them to the GL.
 * The format table drives these choices, so format selection, preparation and the GL call must
 * agree on the same upload format. Whole-texture uploads also replace the texture's entry in the
 * memory tracking, which is written only after the last level has gone through.
 */
#include "Runtime/GfxDevice/GLES/GLES2TextureUpload.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace gles2upload_detail
{
const int32_t kSRGB = 0x8C40;
const int32_t kSRGBAlpha = 0x8C42;
const int32_t kHalfFloat = 0x8D61;
const int32_t kBGRA = 0x80E1;
const GLenum kTextureMaxLevel = 0x813D;
const GLenum kImplementationReadFormat = 0x8B9B;
const GLenum kImplementationReadType = 0x8B9A;

// The row index is the engine's format number, so rows can't be reordered. The last column is
// again a format number, not a GL value: row 8 has no GL format and names format 3 as its
// fallback. A fallback of 0 leaves the choice to ChooseUploadFormatGLES2, which then takes RGBA32.
const GLES2FormatRow kFormatRows[37] = {
    { 0, 0, 0, 0 },
    { GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0 },
    { GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0 },
    { GL_RGB, kSRGB, GL_UNSIGNED_BYTE, 0 },
    { GL_RGBA, kSRGBAlpha, GL_UNSIGNED_BYTE, 0 },
    { -1, -1, -1, 4 },
    { GL_RGBA, kSRGBAlpha, kHalfFloat, 4 },
    { GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0 },
    { -1, -1, -1, 3 },
    { -1, -1, -1, 1 },
    { 0x83F0, 0x8C4C, -1, 0 }, // DXT1
    { 0x83F2, 0x8C4E, -1, 0 }, // DXT3
    { 0x83F3, 0x8C4F, -1, 0 }, // DXT5
    { GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0 },
    { kBGRA, kBGRA, GL_UNSIGNED_BYTE, 0 },
    { -1, -1, -1, 0 }, { -1, -1, -1, 0 }, { -1, -1, -1, 0 }, { -1, -1, -1, 0 }, { -1, -1, -1, 0 },
    { -1, -1, -1, 0 }, { -1, -1, -1, 0 }, { -1, -1, -1, 0 }, { -1, -1, -1, 0 }, { -1, -1, -1, 0 },
    { -1, -1, -1, 0 }, { -1, -1, -1, 0 }, { -1, -1, -1, 0 }, { -1, -1, -1, 0 }, { -1, -1, -1, 0 },
    { 0x8C01, -1, -1, 0 }, // PVRTC RGB 2 bits
    { 0x8C03, -1, -1, 0 }, // PVRTC RGBA 2 bits
    { 0x8C00, -1, -1, 0 }, // PVRTC RGB 4 bits
    { 0x8C02, -1, -1, 0 }, // PVRTC RGBA 4 bits
    { 0x8D64, -1, -1, 0 }, // ETC1
    { 0x8C92, -1, -1, 0 }, // ATC RGB
    { 0x87EE, -1, -1, 0 }, // ATC RGBA, interpolated alpha
};
const GLES2FormatRow kEmptyRow = { 0, 0, 0, 0 };

bool IsSRGB(int colorSpace)
{
    return colorSpace == 1 || colorSpace == 2;
}

int GLFormatOf(int format, int colorSpace)
{
    const GLES2FormatRow& row = GetGLES2FormatRow(format);
    return IsSRGB(colorSpace) ? row.glFormatSRGB : row.glFormat;
}

void ReportUnsupportedFormat(int format)
{
    ErrorString(FormatString("Format not supported: %u!", unsigned(format)));
}

void ReportFailedDecode(int format)
{
    ErrorString(FormatString("Decompressing texture data failed! (format %d)", format));
}

// A scratch block for prepared level data, grown on demand and freed at the end of an upload.
class LevelBuffer
{
public:
    ~LevelBuffer() { FreeWithLabel(m_Data, kMemTexture); }
    // Growing frees the old block without copying it, so the contents are lost and earlier
    // pointers become invalid. The levels of a chain shrink, so the block made for the first
    // prepared level usually serves the rest.
    uint8_t* Get(size_t size)
    {
        if (size > m_Size)
        {
            FreeWithLabel(m_Data, kMemTexture);
            m_Data = static_cast<uint8_t*>(AllocateWithLabel(std::max<size_t>(size, 1), 16, kMemTexture));
            m_Size = size;
        }
        return m_Data;
    }

private:
    uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
};

// The level's data as the GL takes it: decoded, converted or unchanged. Null after a failed decode.
const uint8_t* PrepareLevel(LevelBuffer& buffer, const uint8_t* level, int width, int height, int format,
                            int uploadFormat, bool decompress)
{
    if (decompress)
    {
        // Block formats store at least one 4x4 block, so a 2x1 level is decoded as 4x4 pixels and
        // the buffer is sized for that, not for the level itself.
        const int paddedWidth = std::max(width, 4), paddedHeight = std::max(height, 4);
        uint8_t* decoded = buffer.Get(ComputeTextureImageSize(paddedWidth, paddedHeight, uploadFormat));
        if (!DecompressImage(format, width, height, level, paddedWidth, paddedHeight, decoded))
            return nullptr;
        // The decoder writes rows of the padded width; the GL reads rows of the level's width.
        if (paddedWidth != width)
            for (int y = 1; y < height; ++y)
                std::memmove(decoded + size_t(y) * size_t(width) * 4, decoded + size_t(y) * size_t(paddedWidth) * 4,
                             size_t(width) * 4);
        return decoded;
    }
    if (uploadFormat != format)
    {
        // The conversion goes through two image views, one over the caller's pixels and one over
        // the scratch block, each with the row size of its own format. The caller's pixels are
        // only the source of the blit.
        uint8_t* converted = buffer.Get(ComputeTextureImageSize(width, height, uploadFormat));
        ImageBuffer source(width, height, int(ComputeTextureRowSize(width, format)), format, const_cast<uint8_t*>(level));
        ImageBuffer destination(width, height, int(ComputeTextureRowSize(width, uploadFormat)), uploadFormat, converted);
        destination.BlitFrom(source, kBlitNone);
        return converted;
    }
    // No copy is made here, so the result points into the caller's data, while the other paths
    // return scratch memory that the next level overwrites.
    return level;
}

// One level through glCompressedTexImage2D or glTexImage2D; false when the format has no GL format.
bool UploadLevel(GLenum target, int level, const uint8_t* data, int width, int height, int uploadFormat,
                 bool compressed, int colorSpace)
{
    if (compressed)
    {
        int glFormat = 0, imageSize = 0;
        GetCompressedUploadInfo(uploadFormat, IsSRGB(colorSpace), width, height, glFormat, imageSize);
        // Missing formats are 0 or -1 in the table, so one test catches both. The PVRTC rows have
        // -1 in the sRGB column, so such a texture in an sRGB colour space ends here with false.
        if (glFormat <= 0)
            return false;
        GL().CompressedTexImage2D(target, level, GLenum(glFormat), width, height, 0, imageSize, data);
        return true;
    }
    const int glFormat = GLFormatOf(uploadFormat, colorSpace);
    if (glFormat <= 0)
        return false;
    // ES 2.0 wants the internal format to equal the pixel format, and this holds for the other
    // formats. BGRA data is the exception: it is stored as GL_RGBA and only the pixel format says
    // BGRA.
    const GLint internalFormat = uploadFormat == kTexFormatBGRA32 ? GL_RGBA : glFormat;
    GL().TexImage2D(target, level, internalFormat, width, height, 0, GLenum(glFormat),
                    GLenum(GetGLES2FormatRow(uploadFormat).glType), data);
    return true;
}

const float kNoBias = std::numeric_limits<float>::infinity();
}

using namespace gles2upload_detail;

uint32_t FindOrCreateTextureNameGLES(TextureID texture)
{
    GLuint name = GLuint(TextureNameMap::Lookup(texture));
    // The GL never generates the name 0, so 0 can stand for an ID without a name. Registering the
    // new name makes later uploads of the same ID reuse the same GL texture.
    if (name == 0)
    {
        GL().GenTextures(1, &name);
        TextureNameMap::Register(texture, name);
    }
    return name;
}

const GLES2FormatRow& GetGLES2FormatRow(int format)
{
    // The bound 37 is the length of kFormatRows and has to change with it. The empty row has
    // glFormat 0, so callers treat an unknown format as one without a GL format.
    return format >= 0 && format < 37 ? kFormatRows[format] : kEmptyRow;
}

// The table must name a GL format and the device must support it before the format is kept.
// Otherwise a compressed format switches from direct upload to decoding, so the two flags are
// never both true. Format 5 becomes its fallback 4; an unsupported format 10 has fallback 0 and is
// decoded to RGBA32.
int ChooseUploadFormatGLES2(int format, bool& outCompressedUpload, bool& outDecompress)
{
    outCompressedUpload = IsCompressedTextureFormat(format);
    outDecompress = false;
    // The range test comes first because it guards the index into the device's support array.
    const bool supported = format >= 0 && format < kTextureFormatCount && GetDeviceCaps().textureFormatSupported[format];
    if (GetGLES2FormatRow(format).glFormat > 0 && supported)
        return format;
    if (outCompressedUpload)
    {
        outCompressedUpload = false;
        outDecompress = true;
        if (format >= 30 && format <= 33)
            ConsolePrintf("WARNING: PVRTC texture format is not supported, decompressing texture\n");
        else if (format >= 10 && format <= 12)
            ConsolePrintf("WARNING: DXT texture format is not supported, decompressing texture\n");
        else if (format == 34)
            ConsolePrintf("WARNING: ETC texture format is not supported, decompressing texture\n");
        else if (format == 35 || format == 36)
            ConsolePrintf("WARNING: ATC texture format is not supported, decompressing texture\n");
    }
    const int fallback = GetGLES2FormatRow(format).fallbackFormat;
    return fallback > 0 ? fallback : kTexFormatRGBA32;
}

void GetCompressedUploadInfo(int uploadFormat, bool sRGB, int width, int height, int& outGLFormat, int& outImageSize)
{
    const GLES2FormatRow& row = GetGLES2FormatRow(uploadFormat);
    outGLFormat = sRGB ? row.glFormatSRGB : row.glFormat;
    // Partial blocks count as whole ones: a 5x5 level has 2 * 2 = 4 blocks, so 32 bytes at 8 bytes
    // a block and 64 at 16.
    const int blocks = ((width + 3) / 4) * ((height + 3) / 4);
    switch (uploadFormat)
    {
    case 10:
    case 35:
    case 34: outImageSize = blocks * 8; break;
    case 11:
    case 12:
    case 36: outImageSize = blocks * 16; break;
    case 30:
    // PVRTC has a minimum stored size, so small levels don't shrink below it. At 2 bits a pixel a
    // 4x4 level counts as 32 bits a row and 8 rows, which is 256 bits or 32 bytes.
    case 31: outImageSize = (std::max(width * 2, 32) * std::max(height, 8) + 7) / 8; break;
    case 32:
    case 33: outImageSize = (std::max(width * 4, 32) * std::max(height, 8) + 7) / 8; break;
    // The size is left as the caller set it, so callers should initialise it; UploadLevel starts
    // it at 0.
    default: break;
    }
}

void UploadTexture2DGLES2(GfxDeviceGLES20& device, TextureID texture, int dimension, const uint8_t* pixels,
                          int width, int height, int format, int mipCount, uint32_t, int skipLevels, int colorSpace)
{
    if (dimension != kTexDim2D)
    {
        ErrorString(FormatString("Incorrect texture dimension! (dimension = %d)", dimension));
        return;
    }
    bool compressed = false, decompress = false;
    const int uploadFormat = ChooseUploadFormatGLES2(format, compressed, decompress);
    // The old tracking entry goes first, since the texture may have been uploaded before. A failed
    // upload returns before the new entry is registered.
    MemoryManager::UnregisterAllocation(texture);
    FindOrCreateTextureNameGLES(texture);
    device.SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, kNoBias);
    // Source rows follow each other without padding. With the GL default of 4, an RGB row of 5
    // pixels, 15 bytes, would be read as 16 and each later row would shift.
    GL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);

    const DeviceCaps& caps = GetDeviceCaps();
    // At least the last level is kept: with 3 levels and a request to skip 5, skip becomes 2. A
    // mipCount of 0 gives skip 0 and leaves just below.
    const int skip = std::max(0, std::min(mipCount - 1, skipLevels));
    if (mipCount <= 0)
    {
        MemoryManager::RegisterAllocation(texture, 0, nullptr, "", __LINE__);
        return;
    }

    // Levels above the size limit are dropped; the rest are renumbered from GL level 0.
    int uploaded = 0;
    // This pass only counts the levels that will be sent, because the highest GL level is set
    // before the uploads.
    for (int i = skip, w = std::max(width >> skip, 1), h = std::max(height >> skip, 1); i < mipCount; ++i)
    {
        if (w <= caps.maxTextureSize && h <= caps.maxTextureSize)
            ++uploaded;
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
    if (caps.hasMaxMipLevel)
        GL().TexParameteri(GL_TEXTURE_2D, kTextureMaxLevel, std::max(uploaded - 1, 0));

    LevelBuffer buffer;
    size_t byteCount = 0;
    int dropped = 0;
    const uint8_t* source = pixels;
    // The loop starts at level 0 even when levels are skipped, because the source pointer has to
    // move past their data.
    for (int i = 0, w = width, h = height; i < mipCount; ++i)
    {
        const size_t levelSize = ComputeTextureImageSize(w, h, format);
        const bool tooLarge = w > caps.maxTextureSize || h > caps.maxTextureSize;
        if (i >= skip && tooLarge)
            ++dropped;
        if (i >= skip && !tooLarge)
        {
            const uint8_t* data = PrepareLevel(buffer, source, w, h, format, uploadFormat, decompress);
            if (data == nullptr)
            {
                ReportFailedDecode(format);
                return;
            }
            // Sizes never grow along the chain, so dropped levels all come before the kept ones
            // and GL levels run from 0 without gaps. With a limit of 2048 and a 4096 wide texture,
            // source level 1 goes to GL level 1 - 0 - 1 = 0.
            if (!UploadLevel(GL_TEXTURE_2D, i - skip - dropped, data, w, h, uploadFormat, compressed, colorSpace))
            {
                ReportUnsupportedFormat(uploadFormat);
                return;
            }
        }
        // Source data advances by the size in its original format, not the upload format. The
        // tracked byte count is therefore that of the whole source chain, including skipped and
        // dropped levels.
        source += levelSize;
        byteCount += levelSize;
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
    MemoryManager::RegisterAllocation(texture, byteCount, nullptr, "", __LINE__);
}

// Replaces a rectangle of a level that already exists; pixels holds only that rectangle, tightly
// packed. The format choice is the same as in the full upload, so the data matches the stored
// level. mipLevel goes to the GL unchanged, so it counts from the first level that was really
// uploaded.
void UploadTextureSubData2DGLES2(GfxDeviceGLES20& device, TextureID texture, const uint8_t* pixels, int mipLevel,
                                 int x, int y, int width, int height, int format, int colorSpace)
{
    bool compressed = false, decompress = false;
    const int uploadFormat = ChooseUploadFormatGLES2(format, compressed, decompress);
    if (TextureNameMap::Lookup(texture) == 0)
        return;
    if (compressed || decompress)
    {
        // Sub-rectangles of compressed levels have no upload path.
        ReportUnsupportedFormat(format);
        return;
    }
    device.SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, kNoBias);
    // glTexSubImage2D writes to the texture on the active unit, so unit 0 has to be active before
    // the call.
    device.SetActiveTextureUnit(0);
    GL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    LevelBuffer buffer;
    const uint8_t* data = PrepareLevel(buffer, pixels, width, height, format, uploadFormat, false);
    const int glFormat = GLFormatOf(uploadFormat, colorSpace);
    if (glFormat <= 0)
    {
        ReportUnsupportedFormat(uploadFormat);
        return;
    }
    GL().TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GLenum(glFormat),
                       GLenum(GetGLES2FormatRow(uploadFormat).glType), data);
}

void UploadTextureCubeGLES2(GfxDeviceGLES20& device, TextureID texture, const uint8_t* pixels, int faceDataSize,
                            int size, int format, int mipCount, uint32_t, int colorSpace)
{
    bool compressed = false, decompress = false;
    const int uploadFormat = ChooseUploadFormatGLES2(format, compressed, decompress);
    MemoryManager::UnregisterAllocation(texture);
    FindOrCreateTextureNameGLES(texture);
    device.SetTexture(kShaderFragment, 0, 0, texture, kTexDimCube, kNoBias);
    GL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);

    LevelBuffer buffer;
    size_t byteCount = 0;
    for (int face = 0; face < 6; ++face)
    {
        // Each face starts at its own multiple of faceDataSize rather than where the previous
        // chain ended, so faces may carry data beyond their mip levels. A negative face size
        // counts as 0.
        const uint8_t* source = pixels + size_t(face) * size_t(std::max(faceDataSize, 0));
        for (int level = 0, s = size; level < mipCount; ++level)
        {
            const uint8_t* data = PrepareLevel(buffer, source, s, s, format, uploadFormat, decompress);
            if (data == nullptr)
            {
                ReportFailedDecode(format);
                return;
            }
            // The six face targets are consecutive GL values in the order +X, -X, +Y, -Y, +Z, -Z,
            // so the data must come in that order. No level is skipped or dropped here, so source
            // and GL levels have the same number.
            if (!UploadLevel(GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face), level, data, s, s, uploadFormat,
                             compressed, colorSpace))
            {
                ReportUnsupportedFormat(uploadFormat);
                return;
            }
            const size_t levelSize = ComputeTextureImageSize(s, s, format);
            source += levelSize;
            byteCount += levelSize;
            s = std::max(s / 2, 1);
        }
    }
    MemoryManager::RegisterAllocation(texture, byteCount, nullptr, "", __LINE__);
}

bool ReadbackImageBufferGLES2(GfxDeviceGLES20& device, ImageBuffer& image, int x, int y, int width, int height,
                              int destX, int destY)
{
    int bytesPerPixel = 0;
    switch (image.GetFormat())
    {
    case kTexFormatAlpha8: bytesPerPixel = 1; break;
    case kTexFormatRGB24: bytesPerPixel = 3; break;
    case kTexFormatRGBA32:
    case kTexFormatARGB32: bytesPerPixel = 4; break;
    case kTexFormatRGB565: bytesPerPixel = 2; break;
    default: return false;
    }
    // All refusals happen before any GL state is touched, so they need no clean-up.
    if (!image.HasPixels() || width <= 0 || height <= 0 || destX < 0 || destY < 0
        || destX + width > image.GetWidth() || destY + height > image.GetHeight())
        return false;

    RenderTargetsGLES20& targets = device.GetRenderTargets();
    targets.Apply();
    // The binding is read after Apply, so it is that of the applied targets, and before the
    // resolved copy is made. DestroyResolvedCopy gets it back at the end, on both read paths.
    const GLuint previousFramebuffer = GLuint(GetGLInteger(GL_FRAMEBUFFER_BINDING));
    RenderColorSurfaceGLES20* copy = targets.CreateResolvedCopy();
    GL().PixelStorei(GL_PACK_ALIGNMENT, 1);

    uint8_t* destination = image.GetRow(destY) + size_t(destX) * size_t(bytesPerPixel);
    const GLES2FormatRow& row = GetGLES2FormatRow(image.GetFormat());
    // glReadPixels in ES 2.0 has no row length, so a direct read needs a rectangle as wide as the
    // image; with the bounds test above this also means destX is 0. Format and type must be the
    // pair the driver reports for reading.
    const bool direct = row.glFormat > 0 && row.glFormat == GetGLInteger(kImplementationReadFormat)
        && row.glType == GetGLInteger(kImplementationReadType) && image.GetWidth() == width;
    if (direct)
        GL().ReadPixels(x, y, width, height, GLenum(row.glFormat), GLenum(row.glType), destination);
    else
    {
        LevelBuffer buffer;
        uint8_t* rgba = buffer.Get(size_t(width) * size_t(height) * 4);
        // RGBA with unsigned bytes is the pair ES 2.0 accepts for ordinary colour framebuffers.
        // The target view starts at the destination pixel but keeps the image's row size, so the
        // blit steps over the pixels beside the rectangle.
        GL().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        ImageBuffer source(width, height, width * 4, kTexFormatRGBA32, rgba);
        ImageBuffer target(width, height, image.GetRowBytes(), image.GetFormat(), destination);
        target.BlitFrom(source, kBlitNone);
    }
    targets.DestroyResolvedCopy(previousFramebuffer, copy);
    return true;
}
