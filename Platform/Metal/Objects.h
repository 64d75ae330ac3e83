#pragma once
// The objects behind the handles, for the layer's own code and its backends.
// Everything here is plain data; the rules live in the handles' code.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Metal/Descriptions.h"
#include "Platform/Metal/Language/EntryInterface.h"
#include "Platform/Metal/Trace.h"

namespace msl
{
struct Module;
}

namespace mtl
{
class Backend;
class CommandBuffer;
class MetalLayer;

// The object of a handle of that kind (null for nil).
template <class T>
T* As(const Handle& handle)
{
    return static_cast<T*>(handle.GetObject());
}

// What a backend keeps for one object (GL names, say); freed with the object.
struct BackendResource
{
    virtual ~BackendResource() = default;
};

struct DeviceObject : Object
{
    std::unique_ptr<Backend> backend;
    Trace trace;
    std::vector<std::string> validationErrors;
    uint64_t nextSerial = 1;

    ~DeviceObject() override;
    void Validation(const std::string& message);
};

// Every resource knows its device and carries a serial for traces. A device
// outlives what it made (the engine keeps its device for the whole run): a
// strong reference back would keep every device alive through the command
// buffers its backend holds.
struct ResourceObject : Object
{
    DeviceObject* device = nullptr;
    uint64_t serial = 0;
    std::string label;
    std::unique_ptr<BackendResource> backendResource;

    DeviceObject& Device() const { return *device; }
};

struct BufferObject : ResourceObject
{
    uint8_t* contents = nullptr;
    uint64_t length = 0;

    ~BufferObject() override;
};

struct TextureObject : ResourceObject
{
    TextureDescription description;
    // The pixels the recording backend keeps: every slice of every level, tightly packed.
    std::vector<uint8_t> pixels;
    // A drawable's texture renders only; nothing samples it.
    bool framebufferOnly = false;

    uint64_t LevelWidth(uint64_t level) const;
    uint64_t LevelHeight(uint64_t level) const;
    uint64_t LevelDepth(uint64_t level) const;
    uint64_t SliceCount() const;
    // Where a level and slice start in pixels, and how many bytes it holds.
    uint64_t ImageOffset(uint64_t level, uint64_t slice) const;
    uint64_t ImageBytes(uint64_t level) const;
};

struct SamplerStateObject : ResourceObject
{
    SamplerDescription description;
};

struct LibraryObject : ResourceObject
{
    std::shared_ptr<const msl::Module> module;
    std::string source;
};

struct FunctionObject : ResourceObject
{
    std::shared_ptr<const msl::Module> module;
    int entryIndex = -1;
    std::string name;
    msl::EntryInterface entry;
};

struct RenderPipelineStateObject : ResourceObject
{
    RenderPipelineDescription description;
};

struct DepthStencilStateObject : ResourceObject
{
    DepthStencilDescription description;
};

struct VertexAttributeDescriptorObject : Object
{
    VertexAttributeDescription description;
};

struct VertexBufferLayoutDescriptorObject : Object
{
    VertexLayoutDescription description;
};

struct VertexDescriptorObject : Object
{
    VertexDescription description;
};

struct RenderPipelineColorAttachmentDescriptorObject : Object
{
    PipelineColorAttachmentDescription description;
};

struct RenderPipelineDescriptorObject : Object
{
    RenderPipelineDescription description;
};

struct StencilDescriptorObject : Object
{
    StencilDescription description;
};

struct DepthStencilDescriptorObject : Object
{
    DepthStencilDescription description;
};

enum class AttachmentKind
{
    Color,
    Depth,
    Stencil,
};

struct RenderPassAttachmentObject : Object
{
    AttachmentKind kind = AttachmentKind::Color;
    PassAttachmentDescription attachment;
    ClearColor clearColor{0.0, 0.0, 0.0, 1.0};
    double clearDepth = 1.0;
    uint32_t clearStencil = 0;
};

struct RenderPassDescriptorObject : Object
{
    RenderPassDescription description;
};

struct SamplerDescriptorObject : Object
{
    SamplerDescription description;
};

struct TextureDescriptorObject : Object
{
    TextureDescription description;
};

enum class CommandKind : uint8_t
{
    BeginRenderPass,
    EndRenderPass,
    SetRenderPipelineState,
    SetDepthStencilState,
    SetStencilReferenceValue,
    SetCullMode,
    SetFrontFacingWinding,
    SetDepthBias,
    SetTriangleFillMode,
    SetViewport,
    SetScissorRect,
    SetVertexBuffer,
    SetFragmentBuffer,
    SetVertexTexture,
    SetFragmentTexture,
    SetVertexSamplerState,
    SetFragmentSamplerState,
    DrawPrimitives,
    DrawIndexedPrimitives,
    BeginBlit,
    GenerateMipmaps,
    CopyTexture,
    EndBlit,
};

// One recorded command. The meaning of the numbers is the command's: see the
// encoder code that records it.
struct Command
{
    CommandKind kind = CommandKind::EndRenderPass;
    ObjectRef object;
    ObjectRef object2;
    uint64_t values[16] = {};
    double numbers[6] = {};
    // The render pass of a BeginRenderPass, copied.
    std::shared_ptr<RenderPassDescription> pass;
};

struct CommandQueueObject : ResourceObject
{
    // The commands of the longest buffer so far: new buffers reserve room for as many.
    size_t commandCapacity = 0;
};

struct DrawableObject : Object
{
    ObjectRef texture;
    MetalLayer* layer = nullptr;
    bool presented = false;
};

struct CommandBufferObject : ResourceObject
{
    ObjectRef queue;
    std::vector<Command> commands;
    uint32_t status = kCommandBufferStatusNotEnqueued;
    std::vector<std::function<void(CommandBuffer&)>> completedHandlers;
    std::vector<ObjectRef> drawablesToPresent;
    // The encoder being recorded, if any (the encoder holds the buffer, not the other way).
    Object* openEncoder = nullptr;
};

struct BufferBinding
{
    ObjectRef buffer;
    uint64_t offset = 0;
};

struct RenderCommandEncoderObject : ResourceObject
{
    ObjectRef commandBuffer;
    bool ended = false;
    // What draws are checked against.
    ObjectRef pipeline;
    BufferBinding vertexBuffers[kMaxBufferBindings];
    BufferBinding fragmentBuffers[kMaxBufferBindings];
    ObjectRef vertexTextures[kMaxTextureBindings];
    ObjectRef fragmentTextures[kMaxTextureBindings];
    ObjectRef vertexSamplers[kMaxSamplerBindings];
    ObjectRef fragmentSamplers[kMaxSamplerBindings];
    uint32_t colorFormats[kMaxColorAttachments] = {};
    uint32_t depthFormat = 0;
    uint32_t stencilFormat = 0;
    uint64_t sampleCount = 1;
    uint64_t targetWidth = 0;
    uint64_t targetHeight = 0;
};

struct BlitCommandEncoderObject : ResourceObject
{
    ObjectRef commandBuffer;
    bool ended = false;
};
}  // namespace mtl
