#pragma once
// What runs a device's work. The layer records every command buffer; its
// backend decides what a commit does and where texture pixels live.

#include <cstdint>
#include <string>

#include "Platform/Metal/Types.h"

namespace mtl
{
struct CommandBufferObject;
struct DrawableObject;
struct RenderPipelineStateObject;
struct SamplerStateObject;
struct TextureObject;
class MetalLayer;

class Backend
{
public:
    virtual ~Backend() = default;
    virtual std::string DeviceName() const = 0;
    // Whether the device keeps a trace of every call.
    virtual bool Traces() const { return false; }

    // A new texture's storage. The default keeps its pixels in memory.
    virtual void TextureCreated(TextureObject& texture);
    virtual void ReplaceRegion(TextureObject& texture, const Region& region, uint64_t level, uint64_t slice,
                               const uint8_t* bytes, uint64_t bytesPerRow, uint64_t bytesPerImage);
    virtual void GetBytes(TextureObject& texture, uint8_t* bytes, uint64_t bytesPerRow, uint64_t bytesPerImage,
                          const Region& region, uint64_t level, uint64_t slice);
    virtual void SamplerCreated(SamplerStateObject&) {}
    // Builds what the backend runs a pipeline with; false with the reason when it cannot.
    virtual bool PipelineCreated(RenderPipelineStateObject&, std::string&) { return true; }

    virtual void Commit(CommandBufferObject& commandBuffer) = 0;
    virtual void WaitUntilCompleted(CommandBufferObject& commandBuffer) = 0;
};

// Runs a committed buffer's completion: status, then its handlers in order.
void CompleteCommandBuffer(CommandBufferObject& commandBuffer);
}  // namespace mtl
