#pragma once
// Command queues, command buffers and their encoders. Encoders record into
// their command buffer; nothing runs before the buffer is committed. The
// layer checks the rules of use as calls come in: an encoder is used only
// until it ends, one encoder at a time, draws need a pipeline and the buffers
// and textures it reads, ranges stay inside their buffers. A call that breaks
// a rule is dropped and reported as a validation error of the device.

#include <cstdint>
#include <functional>
#include <string>

#include "Platform/Metal/Ref.h"
#include "Platform/Metal/Types.h"

namespace mtl
{
class Buffer;
class CommandBuffer;
class DepthStencilState;
class Drawable;
class RenderPassDescriptor;
class RenderPipelineState;
class SamplerState;
class Texture;

class RenderCommandEncoder : public Handle
{
public:
    using Handle::Handle;
    void SetRenderPipelineState(const RenderPipelineState& state);
    void SetDepthStencilState(const DepthStencilState& state);
    void SetStencilReferenceValue(uint32_t value);
    void SetCullMode(uint32_t mode);
    void SetFrontFacingWinding(uint32_t winding);
    void SetDepthBias(float bias, float slopeScale, float clamp);
    void SetTriangleFillMode(uint32_t mode);
    void SetViewport(const Viewport& viewport);
    void SetScissorRect(const ScissorRect& rect);
    void SetVertexBuffer(const Buffer& buffer, uint64_t offset, uint64_t index);
    void SetFragmentBuffer(const Buffer& buffer, uint64_t offset, uint64_t index);
    void SetVertexTexture(const Texture& texture, uint64_t index);
    void SetFragmentTexture(const Texture& texture, uint64_t index);
    void SetVertexSamplerState(const SamplerState& sampler, uint64_t index);
    void SetFragmentSamplerState(const SamplerState& sampler, uint64_t index);
    void DrawPrimitives(uint32_t primitiveType, uint64_t vertexStart, uint64_t vertexCount);
    void DrawIndexedPrimitives(uint32_t primitiveType, uint64_t indexCount, uint32_t indexType,
                               const Buffer& indexBuffer, uint64_t indexBufferOffset);
    void EndEncoding();
    void SetLabel(const std::string& label);
};

class BlitCommandEncoder : public Handle
{
public:
    using Handle::Handle;
    void GenerateMipmaps(const Texture& texture);
    void CopyFromTexture(const Texture& source, uint64_t sourceSlice, uint64_t sourceLevel, const Origin& sourceOrigin,
                         const Size& sourceSize, const Texture& destination, uint64_t destinationSlice,
                         uint64_t destinationLevel, const Origin& destinationOrigin);
    void EndEncoding();
};

class CommandBuffer : public Handle
{
public:
    using Handle::Handle;
    // Nil when another encoder of this buffer is still open or the buffer was committed.
    RenderCommandEncoder NewRenderCommandEncoder(const RenderPassDescriptor& pass);
    BlitCommandEncoder NewBlitCommandEncoder();
    // Shows the drawable once the buffer's work is done.
    void PresentDrawable(const Drawable& drawable);
    // Runs once the buffer has completed, on whatever thread completes it.
    void AddCompletedHandler(std::function<void(CommandBuffer&)> handler);
    void Commit();
    void WaitUntilCompleted();
    uint32_t Status() const;
    uint64_t Serial() const;
};

class CommandQueue : public Handle
{
public:
    using Handle::Handle;
    CommandBuffer NewCommandBuffer();
    uint64_t Serial() const;
};
}  // namespace mtl
