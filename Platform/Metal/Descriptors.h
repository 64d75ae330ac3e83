/*
 * Typed wrappers over the Metal objects that describe vertex input, pipelines, depth and stencil
 * state, render passes, samplers and textures. The caller makes one with a static New, fills it
 * through the setters, then passes it on or stores it in a parent descriptor. Since the parent
 * keeps a copy, a child has to be complete before it is stored: later changes to it don't reach
 * the parent. The wrappers add no data members, so their state lives in the object behind the
 * Handle. Enumerated values travel as plain uint32_t, so the compiler can't catch a format passed
 * where a compare function belongs.
 */
#pragma once
// The descriptor classes. A descriptor is made from its class, which the
// device looks up by name in the framework bundle (Bundle.h): a nil class
// makes a nil descriptor, whose setters do nothing and whose getters answer
// zero. Sub-descriptors are copied when they are stored into another one.

#include <cstdint>
#include <string>

#include "Platform/Metal/Ref.h"
#include "Platform/Metal/Types.h"

namespace mtl
{
// Declarations are enough here because these types appear only in references and return types.
// Code that calls GetTexture needs the full Texture definition.
class Class;
class Function;
class Texture;

class VertexAttributeDescriptor : public Handle
{
public:
    using Handle::Handle;
    static VertexAttributeDescriptor New(const Class& cls);
    void SetFormat(uint32_t format);
    // Bytes from the start of the vertex, not of the buffer. With a position of three floats at
    // offset 0, a normal packed behind it starts at 12.
    void SetOffset(uint64_t offset);
    // Selects the vertex buffer and also the layout: the stride comes from the layout stored at
    // this same index.
    void SetBufferIndex(uint64_t index);
    uint32_t Format() const;
    uint64_t Offset() const;
    uint64_t BufferIndex() const;
};

class VertexBufferLayoutDescriptor : public Handle
{
public:
    using Handle::Handle;
    static VertexBufferLayoutDescriptor New(const Class& cls);
    void SetStride(uint64_t stride);
    void SetStepFunction(uint32_t function);
    // Counts the instances that share one element when stepping per instance. At a rate of 2,
    // instances 0 and 1 read element 0, and instances 2 and 3 read element 1.
    void SetStepRate(uint64_t rate);
    uint64_t Stride() const;
    uint32_t StepFunction() const;
    uint64_t StepRate() const;
};

class VertexDescriptor : public Handle
{
public:
    using Handle::Handle;
    static VertexDescriptor New(const Class& cls);
    // Copies the attribute (nil clears it).
    void SetAttribute(int index, const VertexAttributeDescriptor& attribute);
    // The index is a buffer index, not an attribute index: all attributes with buffer index 1
    // share layout 1.
    void SetLayout(int index, const VertexBufferLayoutDescriptor& layout);
    uint32_t AttributeFormat(int index) const;
    uint64_t AttributeOffset(int index) const;
    uint64_t AttributeBufferIndex(int index) const;
    uint64_t LayoutStride(int index) const;
    uint32_t LayoutStepFunction(int index) const;
    uint64_t LayoutStepRate(int index) const;
};

// Blending computes source * source factor, combined by the operation with destination *
// destination factor. For source 0.8 with alpha 0.25 over destination 0.4, using source alpha and
// one minus source alpha with add, that is 0.2 + 0.3 = 0.5.
class RenderPipelineColorAttachmentDescriptor : public Handle
{
public:
    using Handle::Handle;
    static RenderPipelineColorAttachmentDescriptor New(const Class& cls);
    void SetPixelFormat(uint32_t format);
    // While this is off, the factors and operations have no effect, but the write mask still
    // applies.
    void SetBlendingEnabled(bool enabled);
    void SetSourceRGBBlendFactor(uint32_t factor);
    void SetDestinationRGBBlendFactor(uint32_t factor);
    void SetSourceAlphaBlendFactor(uint32_t factor);
    void SetDestinationAlphaBlendFactor(uint32_t factor);
    void SetRGBBlendOperation(uint32_t operation);
    void SetAlphaBlendOperation(uint32_t operation);
    void SetWriteMask(uint32_t mask);
    uint32_t PixelFormat() const;
    bool BlendingEnabled() const;
    uint32_t SourceRGBBlendFactor() const;
    uint32_t DestinationRGBBlendFactor() const;
    uint32_t SourceAlphaBlendFactor() const;
    uint32_t DestinationAlphaBlendFactor() const;
    uint32_t RGBBlendOperation() const;
    uint32_t AlphaBlendOperation() const;
    uint32_t WriteMask() const;
};

class RenderPipelineDescriptor : public Handle
{
public:
    using Handle::Handle;
    static RenderPipelineDescriptor New(const Class& cls);
    void SetVertexFunction(const Function& function);
    void SetFragmentFunction(const Function& function);
    // Copies the descriptor (nil: the pipeline takes no vertex descriptor).
    void SetVertexDescriptor(const VertexDescriptor& descriptor);
    // The index has to match the render pass's colour attachment, and the pixel formats at that
    // index must agree.
    void SetColorAttachment(int index, const RenderPipelineColorAttachmentDescriptor& attachment);
    // A combined depth and stencil format has to be given both here and to
    // SetStencilAttachmentPixelFormat.
    void SetDepthAttachmentPixelFormat(uint32_t format);
    void SetStencilAttachmentPixelFormat(uint32_t format);
    // Must equal the sample count of the textures attached to the pass.
    void SetSampleCount(uint64_t count);
    void SetLabel(const std::string& label);
    uint32_t ColorAttachmentPixelFormat(int index) const;
    bool ColorAttachmentBlendingEnabled(int index) const;
    uint32_t ColorAttachmentWriteMask(int index) const;
    uint32_t DepthAttachmentPixelFormat() const;
    uint32_t StencilAttachmentPixelFormat() const;
    uint64_t SampleCount() const;
    std::string Label() const;
};

// The three operations cover separate outcomes: the stencil test fails, it passes but the depth
// test fails, or both pass.
class StencilDescriptor : public Handle
{
public:
    using Handle::Handle;
    static StencilDescriptor New(const Class& cls);
    void SetStencilCompareFunction(uint32_t function);
    void SetStencilFailureOperation(uint32_t operation);
    void SetDepthFailureOperation(uint32_t operation);
    void SetDepthStencilPassOperation(uint32_t operation);
    // Applied to both the reference and the stored value before they are compared. With mask 0x0F,
    // stored 0x35 and reference 0x05 both become 0x05 and count as equal.
    void SetReadMask(uint32_t mask);
    void SetWriteMask(uint32_t mask);
    uint32_t StencilCompareFunction() const;
    uint32_t StencilFailureOperation() const;
    uint32_t DepthFailureOperation() const;
    uint32_t DepthStencilPassOperation() const;
    uint32_t ReadMask() const;
    uint32_t WriteMask() const;
};

class DepthStencilDescriptor : public Handle
{
public:
    using Handle::Handle;
    static DepthStencilDescriptor New(const Class& cls);
    void SetDepthCompareFunction(uint32_t function);
    void SetDepthWriteEnabled(bool enabled);
    // Copies the stencil descriptor; nil leaves that face without a stencil test.
    void SetFrontFaceStencil(const StencilDescriptor& stencil);
    // The faces are set independently. One StencilDescriptor can serve both, since each store
    // takes its own copy.
    void SetBackFaceStencil(const StencilDescriptor& stencil);
    void SetLabel(const std::string& label);
    uint32_t DepthCompareFunction() const;
    bool DepthWriteEnabled() const;
    bool HasFrontFaceStencil() const;
    bool HasBackFaceStencil() const;
    // Zero is ambiguous: it is Metal's "never" function, and also the answer of a nil descriptor.
    uint32_t FrontFaceStencilCompareFunction() const;
    uint32_t BackFaceStencilCompareFunction() const;
    std::string Label() const;
};

// The attachment descriptors of a render pass. Colour, depth and stencil
// attachments are made from their own classes; the clear value that fits the
// kind is the one that counts.
class RenderPassAttachmentDescriptor : public Handle
{
public:
    using Handle::Handle;
    void SetTexture(const Texture& texture);
    void SetLevel(uint64_t level);
    void SetSlice(uint64_t slice);
    void SetDepthPlane(uint64_t plane);
    // The clear value set on the derived class matters only when this action is clear.
    void SetLoadAction(uint32_t action);
    void SetStoreAction(uint32_t action);
    // Receives the resolved samples, and takes effect only with a store action that resolves.
    void SetResolveTexture(const Texture& texture);
    Texture GetTexture() const;
    Texture GetResolveTexture() const;
    uint64_t Level() const;
    uint64_t Slice() const;
    uint32_t LoadAction() const;
    uint32_t StoreAction() const;
};

// A separate type for each kind keeps a depth or stencil attachment from being passed to
// SetColorAttachment by mistake.
class RenderPassColorAttachmentDescriptor : public RenderPassAttachmentDescriptor
{
public:
    using RenderPassAttachmentDescriptor::RenderPassAttachmentDescriptor;
    static RenderPassColorAttachmentDescriptor New(const Class& cls);
    void SetClearColor(const ClearColor& color);
    ClearColor GetClearColor() const;
};

class RenderPassDepthAttachmentDescriptor : public RenderPassAttachmentDescriptor
{
public:
    using RenderPassAttachmentDescriptor::RenderPassAttachmentDescriptor;
    static RenderPassDepthAttachmentDescriptor New(const Class& cls);
    void SetClearDepth(double depth);
    double ClearDepth() const;
};

class RenderPassStencilAttachmentDescriptor : public RenderPassAttachmentDescriptor
{
public:
    using RenderPassAttachmentDescriptor::RenderPassAttachmentDescriptor;
    static RenderPassStencilAttachmentDescriptor New(const Class& cls);
    void SetClearStencil(uint32_t value);
    uint32_t ClearStencil() const;
};

class RenderPassDescriptor : public Handle
{
public:
    using Handle::Handle;
    static RenderPassDescriptor New(const Class& cls);
    void SetColorAttachment(int index, const RenderPassColorAttachmentDescriptor& attachment);
    void SetDepthAttachment(const RenderPassDepthAttachmentDescriptor& attachment);
    void SetStencilAttachment(const RenderPassStencilAttachmentDescriptor& attachment);
    // Copies of the stored attachments (nil on a nil pass descriptor).
    RenderPassColorAttachmentDescriptor ColorAttachment(int index) const;
    // Editing the returned copy leaves the pass unchanged; store it again with the matching
    // setter.
    RenderPassDepthAttachmentDescriptor DepthAttachment() const;
    RenderPassStencilAttachmentDescriptor StencilAttachment() const;
};

class SamplerDescriptor : public Handle
{
public:
    using Handle::Handle;
    static SamplerDescriptor New(const Class& cls);
    void SetMinFilter(uint32_t filter);
    void SetMagFilter(uint32_t filter);
    void SetMipFilter(uint32_t filter);
    void SetMaxAnisotropy(uint64_t anisotropy);
    void SetSAddressMode(uint32_t mode);
    void SetTAddressMode(uint32_t mode);
    // The R coordinate matters only for 3D textures.
    void SetRAddressMode(uint32_t mode);
    void SetLabel(const std::string& label);
    uint32_t MinFilter() const;
    uint32_t MagFilter() const;
    uint32_t MipFilter() const;
    uint64_t MaxAnisotropy() const;
    uint32_t SAddressMode() const;
    std::string Label() const;
};

class TextureDescriptor : public Handle
{
public:
    using Handle::Handle;
    static TextureDescriptor New(const Class& cls);
    // A 2D descriptor of the format and size, with a full mip chain when mipmapped.
    static TextureDescriptor Texture2D(const Class& cls, uint32_t format, uint64_t width, uint64_t height,
                                       bool mipmapped);
    void SetTextureType(uint32_t type);
    void SetPixelFormat(uint32_t format);
    void SetWidth(uint64_t width);
    void SetHeight(uint64_t height);
    void SetDepth(uint64_t depth);
    // A full chain halves the larger side down to 1: 256 by 64 gives 256, 128, 64, 32, 16, 8, 4,
    // 2, 1, which is 9 levels.
    void SetMipmapLevelCount(uint64_t count);
    // For cube arrays this counts cubes, not faces: a length of 2 holds 12 faces.
    void SetArrayLength(uint64_t length);
    // A count above one needs a multisample texture type and a single mip level.
    void SetSampleCount(uint64_t count);
    // A copy of this descriptor (nil for nil).
    TextureDescriptor Copy() const;
    uint32_t TextureType() const;
    uint32_t PixelFormat() const;
    uint64_t Width() const;
    uint64_t Height() const;
    uint64_t Depth() const;
    uint64_t MipmapLevelCount() const;
    uint64_t SampleCount() const;
};
}  // namespace mtl
