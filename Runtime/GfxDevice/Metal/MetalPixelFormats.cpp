/*
 * Turns the engine's numeric format codes into Metal pixel formats by looking them up in two
 * constant tables. Texture formats are searched row by row, since their codes have gaps and
 * several share one Metal format; render-texture formats index their table directly. Depth and
 * stencil are answered separately because they live in two textures. A result of 0 means that
 * there is no Metal format, so callers must test for it before making a texture. Nothing here
 * keeps state.
 */
#include "Runtime/GfxDevice/Metal/MetalPixelFormats.h"

#include "Platform/Metal/Types.h"

namespace
{
// When uploadFormat differs from textureFormat, the pixels must be converted to uploadFormat
// before they are handed to Metal.
struct TextureFormatRow
{
    int textureFormat;
    uint32_t pixelFormat;
    int uploadFormat;
    bool hasSRGB;  // the next pixel format is the sRGB one
};

// Codes 3, 5, 8 and 4 all end as RGBA8Unorm with data in format 4, and code 2 shares ABGR4Unorm
// with 13. A row may set hasSRGB only if Metal numbers the sRGB variant directly after the plain
// format.
const TextureFormatRow kTextureFormats[] = {
    {1, mtl::kPixelFormatA8Unorm, 1, false},
    {2, mtl::kPixelFormatABGR4Unorm, 13, false},
    {13, mtl::kPixelFormatABGR4Unorm, 13, false},
    {3, mtl::kPixelFormatRGBA8Unorm, 4, true},
    {5, mtl::kPixelFormatRGBA8Unorm, 4, true},
    {8, mtl::kPixelFormatRGBA8Unorm, 4, true},
    {4, mtl::kPixelFormatRGBA8Unorm, 4, true},
    {6, mtl::kPixelFormatRGBA32Float, 6, false},
    {7, mtl::kPixelFormatB5G6R5Unorm, 7, false},
    {9, mtl::kPixelFormatR16Unorm, 9, false},
    {14, mtl::kPixelFormatBGRA8Unorm, 14, true},
    {17, mtl::kPixelFormatRGBA16Float, 17, false},
    {30, mtl::kPixelFormatPVRTC_RGB_2BPP, 30, true},
    {31, mtl::kPixelFormatPVRTC_RGBA_2BPP, 31, true},
    {32, mtl::kPixelFormatPVRTC_RGB_4BPP, 32, true},
    {33, mtl::kPixelFormatPVRTC_RGBA_4BPP, 33, true},
    {41, mtl::kPixelFormatEAC_R11Unorm, 41, false},
    {42, mtl::kPixelFormatEAC_R11Snorm, 42, false},
    {43, mtl::kPixelFormatEAC_RG11Unorm, 43, false},
    {44, mtl::kPixelFormatEAC_RG11Snorm, 44, false},
    {45, mtl::kPixelFormatETC2_RGB8, 45, true},
    {46, mtl::kPixelFormatETC2_RGB8A1, 46, true},
    {47, mtl::kPixelFormatEAC_RGBA8, 47, true},
};

// By render-texture format code 0 to 20: the format and its sRGB variant.
const uint32_t kColorSurfaceFormats[21][2] = {
    {mtl::kPixelFormatBGRA8Unorm, mtl::kPixelFormatBGRA8UnormSRGB},
    {0, 0},
    {mtl::kPixelFormatRGBA16Float, mtl::kPixelFormatRGBA16Float},
    {0, 0},
    {mtl::kPixelFormatB5G6R5Unorm, mtl::kPixelFormatB5G6R5Unorm},
    {mtl::kPixelFormatABGR4Unorm, mtl::kPixelFormatABGR4Unorm},
    {mtl::kPixelFormatA1BGR5Unorm, mtl::kPixelFormatA1BGR5Unorm},
    {mtl::kPixelFormatRGBA8Unorm, mtl::kPixelFormatRGBA8UnormSRGB},
    {mtl::kPixelFormatRGB10A2Unorm, mtl::kPixelFormatRGB10A2Unorm},
    {mtl::kPixelFormatRG11B10Float, mtl::kPixelFormatRG11B10Float},
    {0, 0},
    {mtl::kPixelFormatRGBA32Float, mtl::kPixelFormatRGBA32Float},
    {mtl::kPixelFormatRG32Float, mtl::kPixelFormatRG32Float},
    {mtl::kPixelFormatRG16Float, mtl::kPixelFormatRG16Float},
    {mtl::kPixelFormatR32Float, mtl::kPixelFormatR32Float},
    {mtl::kPixelFormatR16Float, mtl::kPixelFormatR16Float},
    {mtl::kPixelFormatR8Unorm, mtl::kPixelFormatR8UnormSRGB},
    {mtl::kPixelFormatRGBA32Uint, mtl::kPixelFormatRGBA32Uint},
    {mtl::kPixelFormatRG32Uint, mtl::kPixelFormatRG32Uint},
    {mtl::kPixelFormatR32Uint, mtl::kPixelFormatR32Uint},
    {mtl::kPixelFormatBGRA8Unorm, mtl::kPixelFormatBGRA8UnormSRGB},
};
}  // namespace

MetalTextureFormat GetMetalPixelFormat(int textureFormat, bool sRGB)
{
    // The sRGB request is dropped silently for rows without a variant. For example, format 5 with
    // sRGB gives RGBA8Unorm + 1, which is RGBA8UnormSRGB, while format 7 gives B5G6R5Unorm either
    // way.
    for (const TextureFormatRow& row : kTextureFormats)
        if (row.textureFormat == textureFormat)
            return MetalTextureFormat{row.pixelFormat + (sRGB && row.hasSRGB ? 1u : 0u), row.uploadFormat};
    // An unlisted code keeps its own number as upload format, so only the pixel format of 0 tells
    // that the lookup failed.
    return MetalTextureFormat{0, textureFormat};
}

uint32_t GetColorSurfacePixelFormat(int renderTextureFormat, bool sRGB)
{
    // The bounds match the table's 21 rows. Codes 1, 3 and 10 lie inside them but still give 0.
    if (renderTextureFormat < 0 || renderTextureFormat > 20)
        return 0;
    return kColorSurfaceFormats[renderTextureFormat][sRGB ? 1 : 0];
}

uint32_t GetDepthSurfacePixelFormat(int depthFormat) { return depthFormat != 0 ? uint32_t(mtl::kPixelFormatDepth32Float) : 0u; }

// Depth format 2 yields Depth32Float from the function above and Stencil8 here, one for each of
// the surface's two textures; format 1 yields depth alone.
uint32_t GetStencilSurfacePixelFormat(int depthFormat) { return depthFormat == 2 ? uint32_t(mtl::kPixelFormatStencil8) : 0u; }

int MetalPixelFormatToImageFormat(uint32_t pixelFormat)
{
    switch (pixelFormat)
    {
    case mtl::kPixelFormatRGBA16Float: return 17;
    case mtl::kPixelFormatRGBA8Unorm:
    case mtl::kPixelFormatRGBA8UnormSRGB: return 4;
    default: return 14;
    }
}
