/*
 * Turns engine texture data into GL uploads, using a table that gives each format one of three
 * treatments: handed over as it is, converted to another format, or passed as compressed blocks.
 * The whole-texture 2D and cube functions choose a path, check sizes and byte counts, bind the
 * texture, then walk the mip levels from largest to smallest through one of four loops.
 * Sub-rectangle and 3D uploads read the same table but branch on the row themselves. Checks come
 * before binding, so a refused upload leaves the GL untouched. Whole uploads end by setting the
 * highest mip level and replacing the texture's entry in the memory statistics.
 */
#include "Runtime/GfxDevice/GLES/GLES3TextureUpload.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GLES2TextureUpload.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace gles3upload_detail
{
// The S3TC, PVRTC, ATC and ASTC names of the extensions.
const int32_t kDXT1 = 0x83F0, kDXT3 = 0x83F2, kDXT5 = 0x83F3;
const int32_t kDXT1SRGB = 0x8C4C, kDXT3SRGB = 0x8C4E, kDXT5SRGB = 0x8C4F;
const int32_t kPVRTCRGB2 = 0x8C01, kPVRTCRGBA2 = 0x8C03, kPVRTCRGB4 = 0x8C00, kPVRTCRGBA4 = 0x8C02;
const int32_t kATCRGB = 0x8C92, kATCRGBA = 0x87EE;
const int32_t kASTC[6] = { 0x93B0, 0x93B2, 0x93B4, 0x93B7, 0x93BB, 0x93BD }; // 4x4 5x5 6x6 8x8 10x10 12x12
const int32_t kBGRA = 0x80E1;

// Pixel format and type describe the client data, the internal formats the GL storage. An sRGB
// value of 0 means there is no such variant, and the upload loops then use the linear format even
// if sRGB was asked for.
constexpr GLES3FormatRow Plain(int32_t internalFormat, int32_t sRGB, int32_t pixelFormat, int32_t type)
{
    return { kGLES3FormatPlain, internalFormat, sRGB, pixelFormat, type, 0 };
}
// Pixel format and type stay 0 because CompressedTexImage2D takes neither; the internal format
// alone describes the blocks.
constexpr GLES3FormatRow Compressed(int32_t internalFormat, int32_t sRGB = 0)
{
    return { kGLES3FormatCompressed, internalFormat, sRGB, 0, 0, 0 };
}
// The row has no GL formats of its own. Code that meets this kind must look up the row of
// fallbackFormat and take the internal format, pixel format and type from there.
constexpr GLES3FormatRow Converted(int32_t fallback)
{
    return { kGLES3FormatConverted, 0, 0, 0, 0, fallback };
}

struct FormatTable
{
    // Value-initialised, so indices the constructor does not fill, such as 0, 14 to 29 and 38 to
    // 40, keep kind 0 (kGLES3FormatNone) and are refused by the uploads.
    GLES3FormatRow rows[kTextureFormatCount] = {};

    FormatTable()
    {
        // Formats 1 and 9 use the unsized GL_ALPHA and GL_LUMINANCE_ALPHA, since core ES 3.0 has
        // no sized internal formats for them. For unsized formats the internal format and the
        // pixel format must be equal.
        rows[1] = Plain(GL_ALPHA, 0, GL_ALPHA, GL_UNSIGNED_BYTE);
        rows[2] = Plain(GL_RGBA4, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
        rows[3] = Plain(GL_RGB8, GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE);
        rows[4] = Plain(GL_RGBA8, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE);
        // The fallback must itself be a plain row, because the conversion code uses its GL formats
        // without looking at its kind. Both fallbacks, 4 here and 3 for format 8, are plain and
        // have sRGB variants.
        rows[5] = Converted(4);
        rows[6] = Plain(GL_RGBA16F, 0, GL_RGBA, GL_HALF_FLOAT);
        rows[7] = Plain(GL_RGB565, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
        rows[8] = Converted(3);
        rows[9] = Plain(GL_LUMINANCE_ALPHA, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE);
        rows[10] = Compressed(kDXT1, kDXT1SRGB);
        rows[11] = Compressed(kDXT3, kDXT3SRGB);
        rows[12] = Compressed(kDXT5, kDXT5SRGB);
        rows[13] = Plain(GL_RGBA4, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
        rows[30] = Compressed(kPVRTCRGB2);
        rows[31] = Compressed(kPVRTCRGBA2);
        rows[32] = Compressed(kPVRTCRGB4);
        rows[33] = Compressed(kPVRTCRGBA4);
        // ETC2 decoders also read ETC1 blocks, so format 34 shares its GL format with format 45.
        // Whether each is supported is still looked up under its own index.
        rows[34] = Compressed(GL_COMPRESSED_RGB8_ETC2);
        rows[35] = Compressed(kATCRGB);
        rows[36] = Compressed(kATCRGBA);
        // The BGRA extension for ES wants the same BGRA name as internal format and as pixel
        // format, unlike the sized formats above.
        rows[37] = Plain(kBGRA, 0, kBGRA, GL_UNSIGNED_BYTE);
        rows[41] = Compressed(GL_COMPRESSED_R11_EAC);
        rows[42] = Compressed(GL_COMPRESSED_SIGNED_R11_EAC);
        rows[43] = Compressed(GL_COMPRESSED_RG11_EAC);
        rows[44] = Compressed(GL_COMPRESSED_SIGNED_RG11_EAC);
        rows[45] = Compressed(GL_COMPRESSED_RGB8_ETC2);
        rows[46] = Compressed(GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2);
        rows[47] = Compressed(GL_COMPRESSED_RGBA8_ETC2_EAC);
        // Two runs of six formats share the ASTC block sizes in the order of kASTC: i = 3 fills
        // rows 51 and 57 with the 8x8 format. Reordering kASTC would change what these formats
        // mean.
        for (int i = 0; i < 6; ++i)
            rows[48 + i] = rows[54 + i] = Compressed(kASTC[i]);
    }
};

// Built on the first call rather than at program start, so a lookup from another static
// initialiser still finds a filled table. References to its rows stay valid until the program
// exits.
const FormatTable& Table()
{
    static const FormatTable table;
    return table;
}

const GLES3FormatRow kNoGLES3Row = {};
const float kNoBias = std::numeric_limits<float>::infinity();

// One path holds for a whole upload, all levels and faces included. Compressed rows split in two,
// kPathCompressed or kPathDecompressed, depending on what the device supports.
enum UploadPath
{
    kPathRefused,
    kPathDirect,
    kPathCompressed,
    kPathConverted,
    kPathDecompressed,
};

bool IsSRGBColorSpace(int colorSpace)
{
    return colorSpace == 1 || colorSpace == 2;
}

// Serves heights and depths as well as widths. The size halves and rounds down per level but never
// falls below 1: size 5 gives 5, 2, 1, and then 1 for each further level of a longer side.
int LevelWidth(int size, int level)
{
    return std::max(1, size >> level);
}

// Rounds up to whole 4-pixel blocks: 5 becomes 8 & ~3 = 8, while 8 becomes 11 & ~3 = 8 and so
// stays as it is.
int RoundUp4(int value)
{
    return (value + 3) & ~3;
}

// The range test comes first because the format indexes the capability array directly.
bool IsSupported(int format)
{
    return format >= 0 && format < kTextureFormatCount && GetDeviceCaps().textureFormatSupported[format];
}

// The path of a 2D or cube upload, with its warning; refused with an error for formats the table lacks.
UploadPath ChoosePath(int format)
{
    // Device support is asked only for compressed rows. Plain rows go to the GL without a look at
    // the capabilities, and converted rows always use their fallback.
    const GLES3FormatRow& row = GetGLES3FormatRow(format);
    if (row.kind == kGLES3FormatNone)
    {
        ErrorString(FormatString("Format not supported: %d!", format));
        return kPathRefused;
    }
    if (row.kind == kGLES3FormatCompressed && !IsSupported(format))
    {
        ConsolePrintf("WARNING: %s compressed texture format not supported, decompressing!\n",
                      GetCompressedFamilyName(format));
        return kPathDecompressed;
    }
    if (row.kind == kGLES3FormatConverted)
    {
        ConsolePrintf("WARNING: no native support for texture format %d, converting to %d!\n", format,
                      row.fallbackFormat);
        return kPathConverted;
    }
    return row.kind == kGLES3FormatCompressed ? kPathCompressed : kPathDirect;
}

bool ValidSize(int width, int height)
{
    const int limit = std::max(GetDeviceCaps().maxTextureSize, 1);
    return width > 0 && height > 0 && width <= std::max(limit, 16384) && height <= std::max(limit, 16384);
}

// Length of the full mip chain, set by the longer side: 256 x 64 goes through 256, 128, 64 and on
// down to 1, which makes 9 levels.
int MaxLevels(int width, int height)
{
    int levels = 1;
    for (int size = std::max(width, height); size > 1; size >>= 1)
        ++levels;
    return levels;
}

// Bytes of levels first .. first + count - 1 of a width x height texture.
uint64_t LevelBytes(int width, int height, int format, int first, int count)
{
    // With first = 0 and count = n this is also the byte offset of level n: for an 8 x 8 texture
    // and n = 2 it adds the 8 x 8 and 4 x 4 levels, and level 2 starts there. The sum is 64-bit so
    // that long chains of large levels do not overflow.
    uint64_t bytes = 0;
    for (int level = first; level < first + count; ++level)
        bytes += ComputeTextureImageSize(LevelWidth(width, level), LevelWidth(height, level), format);
    return bytes;
}

typedef std::vector<uint8_t, LabelledStlAllocator<uint8_t, kMemTexture>> ScratchBytes;

// Both sides are wrapped as images over the caller's memory, so the blit writes straight into
// destination, which must hold rows rows of the destination format. The const_cast is there only
// because ImageBuffer takes a writable pointer; source is just the blit's input.
void ConvertRows(uint8_t* destination, int destinationFormat, const uint8_t* source, int sourceFormat, int width,
                 int rows)
{
    ImageBuffer from(width, rows, int(ComputeTextureRowSize(width, sourceFormat)), sourceFormat,
                     const_cast<uint8_t*>(source));
    ImageBuffer to(width, rows, int(ComputeTextureRowSize(width, destinationFormat)), destinationFormat, destination);
    to.BlitFrom(from, kBlitNone);
}

// Levels lie one after another in source without gaps, so the size of each level is also the step
// to the next. The caller must have checked that all of them are present. Returns the bytes handed
// to the GL.
uint64_t UploadLevelsDirect(GLenum target, int format, bool sRGB, int width, int height, int levels,
                            const uint8_t* source)
{
    const GLES3FormatRow& row = GetGLES3FormatRow(format);
    const GLint internalFormat = sRGB && row.sRGBInternalFormat != 0 ? row.sRGBInternalFormat : row.internalFormat;
    uint64_t bytes = 0;
    for (int level = 0; level < levels; ++level)
    {
        const int w = LevelWidth(width, level), h = LevelWidth(height, level);
        GL().TexImage2D(target, level, internalFormat, w, h, 0, GLenum(row.pixelFormat), GLenum(row.pixelType), source);
        const size_t size = ComputeTextureImageSize(w, h, format);
        bytes += size;
        source += size;
    }
    return bytes;
}

uint64_t UploadLevelsCompressed(GLenum target, int format, bool sRGB, int width, int height, int levels,
                                const uint8_t* source)
{
    const GLES3FormatRow& row = GetGLES3FormatRow(format);
    const GLenum internalFormat = GLenum(sRGB && row.sRGBInternalFormat != 0 ? row.sRGBInternalFormat
                                                                            : row.internalFormat);
    uint64_t bytes = 0;
    for (int level = 0; level < levels; ++level)
    {
        const int w = LevelWidth(width, level), h = LevelWidth(height, level);
        const size_t size = ComputeTextureImageSize(w, h, format);
        // The GL checks the byte count against the size and format and rejects the level if they
        // disagree, so it must be the exact size of this level, not what remains in source.
        GL().CompressedTexImage2D(target, level, internalFormat, w, h, 0, GLsizei(size), source);
        bytes += size;
        source += size;
    }
    return bytes;
}

uint64_t UploadLevelsConverted(GLenum target, int format, int fallback, bool sRGB, int width, int height, int levels,
                               const uint8_t* source)
{
    // The GL formats come from the fallback's row, as the source format's own row holds zeros.
    const GLES3FormatRow& row = GetGLES3FormatRow(fallback);
    const GLint internalFormat = sRGB && row.sRGBInternalFormat != 0 ? row.sRGBInternalFormat : row.internalFormat;
    // Sized for the first level and reused, since no later level is larger. Each level is written
    // from the start of the buffer.
    ScratchBytes buffer(ComputeTextureImageSize(width, height, fallback), 0);
    uint64_t bytes = 0;
    for (int level = 0; level < levels; ++level)
    {
        const int w = LevelWidth(width, level), h = LevelWidth(height, level);
        ConvertRows(buffer.data(), fallback, source, format, w, h);
        GL().TexImage2D(target, level, internalFormat, w, h, 0, GLenum(row.pixelFormat), GLenum(row.pixelType),
                        buffer.data());
        // Two sizes are at work: the result counts bytes in the fallback format, which is what the
        // GL receives, while source advances by the size in the original format.
        bytes += ComputeTextureImageSize(w, h, fallback);
        source += ComputeTextureImageSize(w, h, format);
    }
    return bytes;
}

// Decodes one level into buffer as tightly packed RGBA rows of the level's own width.
bool DecodeLevel(int format, int w, int h, const uint8_t* source, uint8_t* buffer)
{
    // Buffer must hold w4 * h4 * 4 bytes, not w * h * 4, because the decoder writes whole blocks.
    // A 6 x 5 level needs 8 * 8 * 4 = 256 bytes.
    const int w4 = RoundUp4(w), h4 = RoundUp4(h);
    if (!DecompressImage(format, w, h, source, w4, h4, buffer))
        return false;
    // The decoder writes rows of the rounded-up width; the GL reads rows of the true width.
    if (w4 != w)
        for (int y = 1; y < h; ++y)
            std::memmove(buffer + size_t(y) * size_t(w) * 4, buffer + size_t(y) * size_t(w4) * 4, size_t(w) * 4);
    return true;
}

// False when a level does not decode: the upload ends there.
bool UploadLevelsDecompressed(GLenum target, int format, bool sRGB, int width, int height, int levels,
                              const uint8_t* source, uint64_t& bytes)
{
    const GLint internalFormat = sRGB ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    // Rounded up to whole blocks as DecodeLevel requires. This also covers the smallest levels: a
    // 1 x 1 level still decodes to 4 x 4 pixels, or 64 bytes.
    ScratchBytes buffer(ComputeTextureImageSize(RoundUp4(width), RoundUp4(height), kTexFormatRGBA32), 0);
    bytes = 0;
    for (int level = 0; level < levels; ++level)
    {
        const int w = LevelWidth(width, level), h = LevelWidth(height, level);
        if (!DecodeLevel(format, w, h, source, buffer.data()))
        {
            ErrorString(FormatString("Decompressing level %d failed!", level));
            return false;
        }
        GL().TexImage2D(target, level, internalFormat, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
        bytes += ComputeTextureImageSize(RoundUp4(w), RoundUp4(h), kTexFormatRGBA32);
        // The source advances by the compressed size of the true level dimensions, while the
        // buffer is filled anew from its start for every level.
        source += ComputeTextureImageSize(w, h, format);
    }
    return true;
}

// Returns false for a level that does not decode or for a refused path. After a decoding failure,
// bytes still holds the count of the levels already uploaded.
bool UploadLevels(UploadPath path, GLenum target, int format, bool sRGB, int width, int height, int levels,
                  const uint8_t* source, uint64_t& bytes)
{
    switch (path)
    {
    case kPathDirect: bytes = UploadLevelsDirect(target, format, sRGB, width, height, levels, source); return true;
    case kPathCompressed:
        bytes = UploadLevelsCompressed(target, format, sRGB, width, height, levels, source);
        return true;
    case kPathConverted:
        bytes = UploadLevelsConverted(target, format, GetGLES3FormatRow(format).fallbackFormat, sRGB, width, height,
                                      levels, source);
        return true;
    case kPathDecompressed:
        return UploadLevelsDecompressed(target, format, sRGB, width, height, levels, source, bytes);
    default: bytes = 0; return false;
    }
}

// Must run before any upload call, since those act on the bound texture. The GL name is found or
// created first so that there is something to bind. An unpack alignment of 1 makes the GL read
// rows without padding; with the default of 4, an RGB row of 3 pixels (9 bytes) would be read as
// 12 and the image would shear.
void BindForUpload(GfxDeviceGLES20& device, TextureID texture, TextureDimension dimension)
{
    FindOrCreateTextureNameGLES(texture);
    device.SetTexture(kShaderFragment, 0, 0, texture, dimension, kNoBias);
    GL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// The texture id is the key of the record. Removing the old one first means that uploading a
// texture again replaces its size in the statistics instead of adding to it.
void ReplaceMemoryRecord(TextureID texture, uint64_t bytes)
{
    MemoryManager::UnregisterAllocation(texture);
    MemoryManager::RegisterAllocation(texture, size_t(bytes), nullptr, "", __LINE__);
}

bool CheckUpload(const uint8_t* pixels, int width, int height, int format, int mipCount, int firstLevel,
                 uint64_t available, const char* what)
{
    if (pixels == nullptr || !ValidSize(width, height))
    {
        ErrorString(FormatString("%s: no pixels or a size of %d x %d", what, width, height));
        return false;
    }
    // Levels beyond 1 x 1 are refused, and at least one level must remain after skipping. A 256 x
    // 256 texture may have 9 levels, of which up to 8 can be skipped.
    if (mipCount < 1 || mipCount > MaxLevels(width, height) || firstLevel < 0 || firstLevel >= mipCount)
    {
        ErrorString(FormatString("%s: %d levels (skipping %d) do not fit a %d x %d texture", what, mipCount,
                                 firstLevel, width, height));
        return false;
    }
    // Skipped levels count too, because the data still starts at level 0 and the upload steps over
    // them. A sum of 0 means the format's size could not be computed, and is refused as well.
    const uint64_t needed = LevelBytes(width, height, format, 0, mipCount);
    if (needed == 0 || needed > available)
    {
        ErrorString(FormatString("%s: %llu bytes given, %llu needed", what, (unsigned long long)available,
                                 (unsigned long long)needed));
        return false;
    }
    return true;
}
}

using namespace gles3upload_detail;

const GLES3FormatRow& GetGLES3FormatRow(int format)
{
    return format >= 0 && format < kTextureFormatCount ? Table().rows[format] : kNoGLES3Row;
}

int32_t GetGLES3InternalFormat(int format, int colorSpace)
{
    const GLES3FormatRow& row = GetGLES3FormatRow(format);
    return IsSRGBColorSpace(colorSpace) && row.sRGBInternalFormat != 0 ? row.sRGBInternalFormat : row.internalFormat;
}

const char* GetCompressedFamilyName(int format)
{
    if (format >= 30 && format <= 33)
        return "PVRTC";
    if (format >= 10 && format <= 12)
        return "DXT";
    if (format == 34)
        return "ETC1";
    if (format == 35 || format == 36)
        return "ATC";
    if (format >= 45 && format <= 47)
        return "ETC2";
    if (format >= 41 && format <= 44)
        return "EAC";
    return "UNKNOWN";
}

void UploadTexture2DGLES3(GfxDeviceGLES20& device, TextureID texture, int dimension, const uint8_t* pixels,
                          int dataSize, int width, int height, int format, int mipCount, int skipLevels,
                          int colorSpace)
{
    // The path is chosen first, so a format missing from the table never reaches the size
    // computations. The clamp of dataSize to 0 keeps a negative count from turning into a huge
    // unsigned one that would pass the check.
    const UploadPath path = ChoosePath(format);
    if (path == kPathRefused
        || !CheckUpload(pixels, width, height, format, mipCount, skipLevels, uint64_t(std::max(dataSize, 0)),
                        "UploadTexture2D"))
        return;
    BindForUpload(device, texture, TextureDimension(dimension));
    // Skipping drops the largest levels: with 256 x 256, 9 levels and skipLevels = 2, source
    // points at the 64 x 64 level, which becomes GL level 0, and 7 levels are uploaded.
    const uint8_t* source = pixels + LevelBytes(width, height, format, 0, skipLevels);
    const int levels = mipCount - skipLevels;
    uint64_t bytes = 0;
    UploadLevels(path, GL_TEXTURE_2D, format, IsSRGBColorSpace(colorSpace), LevelWidth(width, skipLevels),
                 LevelWidth(height, skipLevels), levels, source, bytes);
    // Numbered after skipping, so 7 uploaded levels give 6. Without this the GL expects a chain
    // down to 1 x 1, and a texture with fewer levels would be incomplete under mipmap filtering.
    GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    ReplaceMemoryRecord(texture, bytes);
}

void UploadTextureCubeGLES3(GfxDeviceGLES20& device, TextureID texture, const uint8_t* pixels, int faceDataSize,
                            int size, int format, int mipCount, int colorSpace)
{
    const UploadPath path = ChoosePath(format);
    if (path == kPathRefused
        || !CheckUpload(pixels, size, size, format, mipCount, 0, uint64_t(std::max(faceDataSize, 0)),
                        "UploadTextureCube"))
        return;
    BindForUpload(device, texture, kTexDimCube);
    uint64_t total = 0;
    // The six face targets are consecutive in the GL, from +X, -X, +Y, -Y, +Z to -Z, and the faces
    // in pixels must follow that order.
    for (GLenum face = 0; face < 6; ++face)
    {
        uint64_t bytes = 0;
        // Faces are faceDataSize apart, even if their levels need less, so spare bytes at the end
        // of a face are stepped over. The size check before covered one face; pixels must hold six
        // of them.
        const bool uploaded = UploadLevels(path, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, format, IsSRGBColorSpace(colorSpace), size,
                                           size, mipCount, pixels + size_t(face) * size_t(faceDataSize), bytes);
        // Added before the test, so levels uploaded before a decoding failure still count in the
        // memory record.
        total += bytes;
        if (!uploaded)
            break;
    }
    GL().TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, mipCount - 1);
    ReplaceMemoryRecord(texture, total);
}

// Changes part of a level that already has storage, so the memory record stays as it is. The
// branches follow the same table and capabilities as a whole upload, which keeps the data in the
// format the storage was created with. No byte count is passed: pixels must hold the full
// rectangle.
void UploadTextureSubData2DGLES3(GfxDeviceGLES20& device, TextureID texture, const uint8_t* pixels, int mipLevel,
                                 int x, int y, int width, int height, int format)
{
    const GLES3FormatRow& row = GetGLES3FormatRow(format);
    if (row.kind == kGLES3FormatNone || pixels == nullptr || !ValidSize(width, height) || x < 0 || y < 0
        || mipLevel < 0 || mipLevel > 15)
    {
        ErrorString(FormatString("UploadTextureSubData2D: format %d, level %d, rectangle %d, %d, %d x %d refused",
                                 format, mipLevel, x, y, width, height));
        return;
    }
    BindForUpload(device, texture, kTexDim2D);
    // For ETC2 and EAC the GL takes only whole blocks: x and y must be multiples of 4, and so must
    // width and height unless the rectangle reaches the edge of the level.
    if (row.kind == kGLES3FormatCompressed && IsSupported(format))
    {
        GL().CompressedTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GLenum(row.internalFormat),
                                     GLsizei(ComputeTextureImageSize(width, height, format)), pixels);
        return;
    }
    // Only compressed formats the device lacks get here. Their storage was created as 32-bit RGBA
    // by the whole upload, so the rectangle is decoded to RGBA too.
    if (row.kind == kGLES3FormatCompressed)
    {
        ConsolePrintf("WARNING: %s compressed texture format not supported, decompressing!\n",
                      GetCompressedFamilyName(format));
        ScratchBytes buffer(ComputeTextureImageSize(RoundUp4(width), RoundUp4(height), kTexFormatRGBA32), 0);
        if (!DecodeLevel(format, width, height, pixels, buffer.data()))
        {
            ErrorString("Decompressing texture data failed!");
            return;
        }
        GL().TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
        return;
    }
    if (row.kind == kGLES3FormatConverted)
    {
        ConsolePrintf("WARNING: no native support for texture format %d, converting to %d!\n", format,
                      row.fallbackFormat);
        // TexSubImage2D needs a pixel format and type that match the fallback storage; the row of
        // the source format has 0 for both.
        const GLES3FormatRow& fallback = GetGLES3FormatRow(row.fallbackFormat);
        ScratchBytes buffer(ComputeTextureImageSize(width, height, row.fallbackFormat), 0);
        ConvertRows(buffer.data(), row.fallbackFormat, pixels, format, width, height);
        GL().TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GLenum(fallback.pixelFormat),
                           GLenum(fallback.pixelType), buffer.data());
        return;
    }
    GL().TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GLenum(row.pixelFormat), GLenum(row.pixelType),
                       pixels);
}

void UploadTexture3DGLES3(GfxDeviceGLES20& device, TextureID texture, const uint8_t* pixels, int width, int height,
                          int depth, int format, int mipCount)
{
    const GLES3FormatRow& row = GetGLES3FormatRow(format);
    if (row.kind == kGLES3FormatConverted)
        ConsolePrintf("WARNING: no native support for texture format %d, converting to %d!\n", format,
                      row.fallbackFormat);
    // Depth counts towards the number of levels, because it halves along with the other sides: 4 x
    // 4 x 16 allows 5 levels. No byte count is passed, so pixels must hold every slice of every
    // level.
    if (row.kind == kGLES3FormatNone || pixels == nullptr || !ValidSize(width, height) || depth <= 0
        || depth > 2048 || mipCount < 1 || mipCount > MaxLevels(std::max(width, depth), height))
    {
        ErrorString(FormatString("UploadTexture3D: format %d, %d x %d x %d with %d levels refused", format, width,
                                 height, depth, mipCount));
        return;
    }
    BindForUpload(device, texture, kTexDim3D);
    uint64_t bytes = 0;
    if (row.kind == kGLES3FormatCompressed)
        ErrorString("Compressed 3D textures are not supported!");
    else if (row.kind == kGLES3FormatConverted)
    {
        const int fallback = row.fallbackFormat;
        const GLES3FormatRow& target = GetGLES3FormatRow(fallback);
        // TexImage3D takes all slices of a level in one call, so the buffer holds the whole
        // converted first level. Later levels are no larger in any direction and reuse it.
        ScratchBytes buffer(size_t(height) * size_t(depth) * ComputeTextureRowSize(width, fallback), 0);
        for (int level = 0; level < mipCount; ++level)
        {
            const int w = LevelWidth(width, level), h = LevelWidth(height, level), d = LevelWidth(depth, level);
            // Slice sizes follow from the current level, so the slices lie close together in both
            // source and buffer. For 8 x 8 x 4 converted to format 4, level 1 has 2 slices of 4 x
            // 4 pixels, and the second starts at byte 4 * 16 = 64.
            const size_t sourceSlice = size_t(h) * ComputeTextureRowSize(w, format);
            const size_t destinationSlice = size_t(h) * ComputeTextureRowSize(w, fallback);
            for (int slice = 0; slice < d; ++slice)
                ConvertRows(buffer.data() + size_t(slice) * destinationSlice, fallback,
                            pixels + size_t(slice) * sourceSlice, format, w, h);
            GL().TexImage3D(GL_TEXTURE_3D, level, target.internalFormat, w, h, d, 0, GLenum(target.pixelFormat),
                            GLenum(target.pixelType), buffer.data());
            // Advances by the source format's size while the count grows by the fallback's, as the
            // two may differ per pixel.
            pixels += sourceSlice * size_t(d);
            bytes += destinationSlice * size_t(d);
        }
    }
    else
        for (int level = 0; level < mipCount; ++level)
        {
            const int w = LevelWidth(width, level), h = LevelWidth(height, level), d = LevelWidth(depth, level);
            GL().TexImage3D(GL_TEXTURE_3D, level, row.internalFormat, w, h, d, 0, GLenum(row.pixelFormat),
                            GLenum(row.pixelType), pixels);
            // Levels follow each other without gaps, each with all its slices, so this is both the
            // step to the next level and the amount added to the record.
            const size_t levelBytes = size_t(h) * size_t(d) * ComputeTextureRowSize(w, format);
            pixels += levelBytes;
            bytes += levelBytes;
        }
    GL().TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, mipCount - 1);
    ReplaceMemoryRecord(texture, bytes);
}
