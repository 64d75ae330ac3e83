#pragma once
// The layer's enumerations and small value records. Pixel and vertex format
// numbers are the ones the engine's tables use.

#include <cstdint>

namespace mtl
{
enum PixelFormat : uint32_t
{
    kPixelFormatInvalid = 0,
    kPixelFormatA8Unorm = 1,
    kPixelFormatR8Unorm = 10,
    kPixelFormatR8UnormSRGB = 11,
    kPixelFormatR16Unorm = 20,
    kPixelFormatR16Float = 25,
    kPixelFormatB5G6R5Unorm = 40,
    kPixelFormatA1BGR5Unorm = 41,
    kPixelFormatABGR4Unorm = 42,
    kPixelFormatR32Uint = 53,
    kPixelFormatR32Float = 55,
    kPixelFormatRG16Float = 65,
    kPixelFormatRGBA8Unorm = 70,
    kPixelFormatRGBA8UnormSRGB = 71,
    kPixelFormatBGRA8Unorm = 80,
    kPixelFormatBGRA8UnormSRGB = 81,
    kPixelFormatRGB10A2Unorm = 90,
    kPixelFormatRG11B10Float = 92,
    kPixelFormatRG32Uint = 103,
    kPixelFormatRG32Float = 105,
    kPixelFormatRGBA16Float = 115,
    kPixelFormatRGBA32Uint = 123,
    kPixelFormatRGBA32Float = 125,
    kPixelFormatPVRTC_RGB_2BPP = 160,
    kPixelFormatPVRTC_RGB_2BPP_sRGB = 161,
    kPixelFormatPVRTC_RGB_4BPP = 162,
    kPixelFormatPVRTC_RGB_4BPP_sRGB = 163,
    kPixelFormatPVRTC_RGBA_2BPP = 164,
    kPixelFormatPVRTC_RGBA_2BPP_sRGB = 165,
    kPixelFormatPVRTC_RGBA_4BPP = 166,
    kPixelFormatPVRTC_RGBA_4BPP_sRGB = 167,
    kPixelFormatEAC_R11Unorm = 170,
    kPixelFormatEAC_R11Snorm = 172,
    kPixelFormatEAC_RG11Unorm = 174,
    kPixelFormatEAC_RG11Snorm = 176,
    kPixelFormatEAC_RGBA8 = 178,
    kPixelFormatEAC_RGBA8_sRGB = 179,
    kPixelFormatETC2_RGB8 = 180,
    kPixelFormatETC2_RGB8_sRGB = 181,
    kPixelFormatETC2_RGB8A1 = 182,
    kPixelFormatETC2_RGB8A1_sRGB = 183,
    kPixelFormatDepth32Float = 252,
    kPixelFormatStencil8 = 253,
};

// Bytes of one pixel of an uncompressed format; 0 for block-compressed and unknown ones.
uint32_t BytesPerPixel(uint32_t format);
bool IsDepthFormat(uint32_t format);
bool IsStencilFormat(uint32_t format);

// How a format stores its pixels: blocks of width x height pixels of bytes each, at least
// minimumBlocks of them across and down a level. An uncompressed format has blocks of one pixel.
struct FormatBlock
{
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t bytes = 0;
    uint32_t minimumBlocks = 1;
};

// False for unknown formats.
bool GetFormatBlock(uint32_t format, FormatBlock& block);
bool IsCompressedFormat(uint32_t format);
// PVRTC levels go in whole, with no row or image stride.
bool IsPVRTCFormat(uint32_t format);
// Blocks across (or down) a level of that many pixels.
uint64_t BlockCount(uint64_t pixels, uint32_t blockSide, uint32_t minimumBlocks);
// Bytes of one image (a level's slice) of the size; 0 for unknown formats.
uint64_t ImageBytesOf(uint32_t format, uint64_t width, uint64_t height);
// Bytes of one row of blocks of the width; 0 for unknown formats.
uint64_t RowBytesOf(uint32_t format, uint64_t width);

enum VertexFormat : uint32_t
{
    kVertexFormatInvalid = 0,
    kVertexFormatUChar2 = 1,
    kVertexFormatUChar3 = 2,
    kVertexFormatUChar4 = 3,
    kVertexFormatUChar4Normalized = 9,
    kVertexFormatHalf2 = 25,
    kVertexFormatHalf3 = 26,
    kVertexFormatHalf4 = 27,
    kVertexFormatFloat = 28,
    kVertexFormatFloat2 = 29,
    kVertexFormatFloat3 = 30,
    kVertexFormatFloat4 = 31,
};

// Bytes one vertex attribute of the format reads; 0 for Invalid.
uint32_t VertexFormatSize(uint32_t format);

enum VertexStepFunction : uint32_t
{
    kVertexStepFunctionConstant = 0,
    kVertexStepFunctionPerVertex = 1,
};

enum TextureType : uint32_t
{
    kTextureType2D = 2,
    kTextureType2DMultisample = 4,
    kTextureTypeCube = 5,
    kTextureType3D = 7,
};

enum LoadAction : uint32_t
{
    kLoadActionDontCare = 0,
    kLoadActionLoad = 1,
    kLoadActionClear = 2,
};

enum StoreAction : uint32_t
{
    kStoreActionDontCare = 0,
    kStoreActionStore = 1,
    kStoreActionMultisampleResolve = 2,
};

enum PrimitiveType : uint32_t
{
    kPrimitiveTypePoint = 0,
    kPrimitiveTypeLine = 1,
    kPrimitiveTypeLineStrip = 2,
    kPrimitiveTypeTriangle = 3,
    kPrimitiveTypeTriangleStrip = 4,
};

enum IndexType : uint32_t
{
    kIndexTypeUInt16 = 0,
    kIndexTypeUInt32 = 1,
};

enum CompareFunction : uint32_t
{
    kCompareFunctionNever = 0,
    kCompareFunctionLess = 1,
    kCompareFunctionEqual = 2,
    kCompareFunctionLessEqual = 3,
    kCompareFunctionGreater = 4,
    kCompareFunctionNotEqual = 5,
    kCompareFunctionGreaterEqual = 6,
    kCompareFunctionAlways = 7,
};

enum StencilOperation : uint32_t
{
    kStencilOperationKeep = 0,
    kStencilOperationZero = 1,
    kStencilOperationReplace = 2,
    kStencilOperationIncrementClamp = 3,
    kStencilOperationDecrementClamp = 4,
    kStencilOperationInvert = 5,
    kStencilOperationIncrementWrap = 6,
    kStencilOperationDecrementWrap = 7,
};

enum BlendFactor : uint32_t
{
    kBlendFactorZero = 0,
    kBlendFactorOne = 1,
    kBlendFactorSourceColor = 2,
    kBlendFactorOneMinusSourceColor = 3,
    kBlendFactorSourceAlpha = 4,
    kBlendFactorOneMinusSourceAlpha = 5,
    kBlendFactorDestinationColor = 6,
    kBlendFactorOneMinusDestinationColor = 7,
    kBlendFactorDestinationAlpha = 8,
    kBlendFactorOneMinusDestinationAlpha = 9,
    kBlendFactorSourceAlphaSaturated = 10,
};

enum BlendOperation : uint32_t
{
    kBlendOperationAdd = 0,
    kBlendOperationSubtract = 1,
    kBlendOperationReverseSubtract = 2,
    kBlendOperationMin = 3,
    kBlendOperationMax = 4,
};

// Bit 0 alpha, 1 blue, 2 green, 3 red.
enum ColorWriteMask : uint32_t
{
    kColorWriteMaskNone = 0,
    kColorWriteMaskAlpha = 1,
    kColorWriteMaskBlue = 2,
    kColorWriteMaskGreen = 4,
    kColorWriteMaskRed = 8,
    kColorWriteMaskAll = 15,
};

enum CullMode : uint32_t
{
    kCullModeNone = 0,
    kCullModeFront = 1,
    kCullModeBack = 2,
};

enum Winding : uint32_t
{
    kWindingClockwise = 0,
    kWindingCounterClockwise = 1,
};

enum TriangleFillMode : uint32_t
{
    kTriangleFillModeFill = 0,
    kTriangleFillModeLines = 1,
};

enum SamplerMinMagFilter : uint32_t
{
    kSamplerMinMagFilterNearest = 0,
    kSamplerMinMagFilterLinear = 1,
};

enum SamplerMipFilter : uint32_t
{
    kSamplerMipFilterNotMipmapped = 0,
    kSamplerMipFilterNearest = 1,
    kSamplerMipFilterLinear = 2,
};

enum SamplerAddressMode : uint32_t
{
    kSamplerAddressModeClampToEdge = 0,
    kSamplerAddressModeRepeat = 2,
};

enum CommandBufferStatus : uint32_t
{
    kCommandBufferStatusNotEnqueued = 0,
    kCommandBufferStatusCommitted = 2,
    kCommandBufferStatusCompleted = 4,
};

struct ClearColor
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
};

struct Viewport
{
    double originX = 0.0;
    double originY = 0.0;
    double width = 0.0;
    double height = 0.0;
    double znear = 0.0;
    double zfar = 1.0;
};

struct ScissorRect
{
    uint64_t x = 0;
    uint64_t y = 0;
    uint64_t width = 0;
    uint64_t height = 0;
};

struct Origin
{
    uint64_t x = 0;
    uint64_t y = 0;
    uint64_t z = 0;
};

struct Size
{
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t depth = 0;
};

struct Region
{
    Origin origin;
    Size size;

    static Region Make2D(uint64_t x, uint64_t y, uint64_t width, uint64_t height)
    {
        return Region{Origin{x, y, 0}, Size{width, height, 1}};
    }
};
}  // namespace mtl
