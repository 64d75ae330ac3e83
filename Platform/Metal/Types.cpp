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
    default: return 0;
    }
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
