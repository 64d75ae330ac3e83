/*
 * Answers size questions about pixel and vertex formats from fixed switch tables, keeping no state
 * between calls. GetFormatBlock is the centre: it holds the block-compressed layouts itself and
 * falls back on BytesPerPixel for the rest, which it treats as blocks of one pixel. ImageBytesOf
 * and RowBytesOf take that layout, turn pixels into blocks through BlockCount and multiply by the
 * bytes of a block. A format found in neither table yields false or 0.
 */
#include "Platform/Metal/Types.h"

namespace mtl
{
uint32_t BytesPerPixel(uint32_t format)
{
    switch (format)
    {
    case kPixelFormatA8Unorm:
    case kPixelFormatR8Unorm:
    case kPixelFormatR8UnormSRGB:
    case kPixelFormatStencil8: return 1;
    case kPixelFormatR16Unorm:
    case kPixelFormatR16Float:
    case kPixelFormatB5G6R5Unorm:
    case kPixelFormatA1BGR5Unorm:
    case kPixelFormatABGR4Unorm: return 2;
    case kPixelFormatR32Uint:
    case kPixelFormatR32Float:
    case kPixelFormatRG16Float:
    case kPixelFormatRGBA8Unorm:
    case kPixelFormatRGBA8UnormSRGB:
    case kPixelFormatBGRA8Unorm:
    case kPixelFormatBGRA8UnormSRGB:
    case kPixelFormatRGB10A2Unorm:
    case kPixelFormatRG11B10Float:
    case kPixelFormatDepth32Float: return 4;
    case kPixelFormatRG32Uint:
    case kPixelFormatRG32Float:
    case kPixelFormatRGBA16Float: return 8;
    case kPixelFormatRGBA32Uint:
    case kPixelFormatRGBA32Float: return 16;
    // Block-compressed formats end here too, so 0 alone does not mean the format is unknown;
    // GetFormatBlock looks for them before calling this.
    default: return 0;
    }
}

bool GetFormatBlock(uint32_t format, FormatBlock& block)
{
    switch (format)
    {
    // Both PVRTC rates use 8-byte blocks: 64 bits over 8x4 pixels is 2 bits per pixel, over 4x4 it
    // is 4. The last number demands two blocks each way.
    case kPixelFormatPVRTC_RGB_2BPP:
    case kPixelFormatPVRTC_RGB_2BPP_sRGB:
    case kPixelFormatPVRTC_RGBA_2BPP:
    case kPixelFormatPVRTC_RGBA_2BPP_sRGB: block = FormatBlock{8, 4, 8, 2}; return true;
    case kPixelFormatPVRTC_RGB_4BPP:
    case kPixelFormatPVRTC_RGB_4BPP_sRGB:
    case kPixelFormatPVRTC_RGBA_4BPP:
    case kPixelFormatPVRTC_RGBA_4BPP_sRGB: block = FormatBlock{4, 4, 8, 2}; return true;
    case kPixelFormatEAC_R11Unorm:
    case kPixelFormatEAC_R11Snorm:
    case kPixelFormatETC2_RGB8:
    case kPixelFormatETC2_RGB8_sRGB:
    case kPixelFormatETC2_RGB8A1:
    case kPixelFormatETC2_RGB8A1_sRGB: block = FormatBlock{4, 4, 8, 1}; return true;
    case kPixelFormatEAC_RG11Unorm:
    case kPixelFormatEAC_RG11Snorm:
    case kPixelFormatEAC_RGBA8:
    case kPixelFormatEAC_RGBA8_sRGB: block = FormatBlock{4, 4, 16, 1}; return true;
    default: break;
    }
    const uint32_t pixel = BytesPerPixel(format);
    // On failure the caller's block is left untouched.
    if (pixel == 0)
        return false;
    block = FormatBlock{1, 1, pixel, 1};
    return true;
}

bool IsCompressedFormat(uint32_t format)
{
    FormatBlock block;
    return GetFormatBlock(format, block) && block.width > 1;
}

bool IsPVRTCFormat(uint32_t format)
{
    // Relies on the PVRTC values being consecutive, 160 to 167; one added elsewhere would be
    // missed.
    return format >= kPixelFormatPVRTC_RGB_2BPP && format <= kPixelFormatPVRTC_RGBA_4BPP_sRGB;
}

uint64_t BlockCount(uint64_t pixels, uint32_t blockSide, uint32_t minimumBlocks)
{
    // Rounds up, so a partly filled block counts whole: 10 pixels in blocks of 4 give (10 + 3) / 4
    // = 3. Zero pixels still give minimumBlocks.
    const uint64_t blocks = (pixels + blockSide - 1) / blockSide;
    return blocks < minimumBlocks ? minimumBlocks : blocks;
}

uint64_t ImageBytesOf(uint32_t format, uint64_t width, uint64_t height)
{
    FormatBlock block;
    if (!GetFormatBlock(format, block))
        return 0;
    // A 4x4 level in PVRTC 2BPP covers 1 block each way, raised to 2, so it takes 2 * 2 * 8 = 32
    // bytes.
    return BlockCount(width, block.width, block.minimumBlocks) * BlockCount(height, block.height, block.minimumBlocks) *
           block.bytes;
}

uint64_t RowBytesOf(uint32_t format, uint64_t width)
{
    FormatBlock block;
    if (!GetFormatBlock(format, block))
        return 0;
    return BlockCount(width, block.width, block.minimumBlocks) * block.bytes;
}

bool IsDepthFormat(uint32_t format) { return format == kPixelFormatDepth32Float; }
bool IsStencilFormat(uint32_t format) { return format == kPixelFormatStencil8; }

uint32_t VertexFormatSize(uint32_t format)
{
    switch (format)
    {
    case kVertexFormatUChar2: return 2;
    case kVertexFormatUChar3: return 3;
    case kVertexFormatUChar4:
    case kVertexFormatUChar4Normalized: return 4;
    case kVertexFormatHalf2: return 4;
    case kVertexFormatHalf3: return 6;
    case kVertexFormatHalf4: return 8;
    case kVertexFormatFloat: return 4;
    case kVertexFormatFloat2: return 8;
    case kVertexFormatFloat3: return 12;
    case kVertexFormatFloat4: return 16;
    default: return 0;
    }
}
}  // namespace mtl
