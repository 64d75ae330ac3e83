/*
 * The default member initializers describe a descriptor nobody has configured yet, so a freshly
 * made record is already a complete description. Descriptors.cpp relies on that when a slot is set
 * from an empty handle: it assigns a new record and so returns the slot to these defaults. The
 * fixed arrays take their sizes from the limits below, and the code that indexes them checks
 * against the same constants. Textures and shader functions are held through ObjectRef, so copying
 * a record copies the reference, not the object.
 */
#pragma once
// The plain records behind the descriptor objects, copied by value wherever a
// descriptor is handed over (into another descriptor, into a state object,
// into a recorded command).

#include <cstdint>
#include <string>

#include "Platform/Metal/Ref.h"
#include "Platform/Metal/Types.h"

namespace mtl
{
// Array sizes, so the last usable index is one less: color attachments run from 0 to 7.
constexpr int kMaxColorAttachments = 8;
constexpr int kMaxVertexAttributes = 31;
constexpr int kMaxBufferBindings = 31;
constexpr int kMaxTextureBindings = 31;
constexpr int kMaxSamplerBindings = 16;

struct VertexAttributeDescription
{
    uint32_t format = kVertexFormatInvalid;
    uint64_t offset = 0;
    // Selects the entry of layouts that supplies the stride. With offset 12, bufferIndex 1 and
    // layouts[1].stride 32, per-vertex stepping reads vertex 3 at 3 * 32 + 12 = 108 bytes past the
    // bound start of buffer 1.
    uint64_t bufferIndex = 0;
};

struct VertexLayoutDescription
{
    uint64_t stride = 0;
    uint32_t stepFunction = kVertexStepFunctionPerVertex;
    uint64_t stepRate = 1;
};

struct VertexDescription
{
    VertexAttributeDescription attributes[kMaxVertexAttributes];
    VertexLayoutDescription layouts[kMaxBufferBindings];
};

struct PipelineColorAttachmentDescription
{
    uint32_t pixelFormat = kPixelFormatInvalid;
    bool blendingEnabled = false;
    // The default factors and operations pass the source through: source 0.5 over destination 0.2
    // gives 0.5 * 1 + 0.2 * 0 = 0.5.
    uint32_t sourceRGBBlendFactor = kBlendFactorOne;
    uint32_t destinationRGBBlendFactor = kBlendFactorZero;
    uint32_t sourceAlphaBlendFactor = kBlendFactorOne;
    uint32_t destinationAlphaBlendFactor = kBlendFactorZero;
    uint32_t rgbBlendOperation = kBlendOperationAdd;
    uint32_t alphaBlendOperation = kBlendOperationAdd;
    uint32_t writeMask = kColorWriteMaskAll;
};

struct RenderPipelineDescription
{
    PipelineColorAttachmentDescription colors[kMaxColorAttachments];
    uint32_t depthAttachmentPixelFormat = kPixelFormatInvalid;
    uint32_t stencilAttachmentPixelFormat = kPixelFormatInvalid;
    uint64_t sampleCount = 1;
    ObjectRef vertexFunction;
    ObjectRef fragmentFunction;
    // Kept beside the layout because a default vertexDescriptor cannot be told from one that was
    // set but left empty.
    bool hasVertexDescriptor = false;
    VertexDescription vertexDescriptor;
    std::string label;
};

struct StencilDescription
{
    uint32_t compareFunction = kCompareFunctionAlways;
    uint32_t stencilFailureOperation = kStencilOperationKeep;
    uint32_t depthFailureOperation = kStencilOperationKeep;
    uint32_t depthStencilPassOperation = kStencilOperationKeep;
    uint32_t readMask = 0xFF;
    uint32_t writeMask = 0xFF;
};

struct DepthStencilDescription
{
    uint32_t depthCompareFunction = kCompareFunctionAlways;
    bool depthWriteEnabled = false;
    bool hasFrontFaceStencil = false;
    bool hasBackFaceStencil = false;
    StencilDescription frontFaceStencil;
    StencilDescription backFaceStencil;
    std::string label;
};

struct PassAttachmentDescription
{
    ObjectRef texture;
    uint64_t level = 0;
    uint64_t slice = 0;
    uint64_t depthPlane = 0;
    // The defaults neither load old contents nor promise to keep the result; a pass that needs
    // either must set the actions.
    uint32_t loadAction = kLoadActionDontCare;
    uint32_t storeAction = kStoreActionDontCare;
    ObjectRef resolveTexture;
    uint64_t resolveLevel = 0;
    uint64_t resolveSlice = 0;
};

struct PassColorAttachmentDescription : PassAttachmentDescription
{
    ClearColor clearColor{0.0, 0.0, 0.0, 1.0};
};

struct PassDepthAttachmentDescription : PassAttachmentDescription
{
    double clearDepth = 1.0;
};

struct PassStencilAttachmentDescription : PassAttachmentDescription
{
    uint32_t clearStencil = 0;
};

struct RenderPassDescription
{
    PassColorAttachmentDescription colors[kMaxColorAttachments];
    PassDepthAttachmentDescription depth;
    PassStencilAttachmentDescription stencil;
};

struct SamplerDescription
{
    uint32_t minFilter = kSamplerMinMagFilterNearest;
    uint32_t magFilter = kSamplerMinMagFilterNearest;
    uint32_t mipFilter = kSamplerMipFilterNotMipmapped;
    uint64_t maxAnisotropy = 1;
    uint32_t sAddressMode = kSamplerAddressModeClampToEdge;
    uint32_t tAddressMode = kSamplerAddressModeClampToEdge;
    uint32_t rAddressMode = kSamplerAddressModeClampToEdge;
    std::string label;
};

struct TextureDescription
{
    uint32_t textureType = kTextureType2D;
    uint32_t pixelFormat = kPixelFormatRGBA8Unorm;
    uint64_t width = 1;
    uint64_t height = 1;
    uint64_t depth = 1;
    // Not tied to width and height: changing the size later leaves this count as it was.
    uint64_t mipmapLevelCount = 1;
    uint64_t arrayLength = 1;
    uint64_t sampleCount = 1;
};
}  // namespace mtl
