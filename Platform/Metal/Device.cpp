/*
 * Turns calls on a device handle into objects that are numbered and, when the trace is enabled,
 * can be matched to their trace entries. A maker first resolves the handle and returns a nil
 * result for a nil device or descriptor, then checks the input, builds the object, and gives it
 * the next serial from the counter kept in the device object. Bad buffer lengths and texture
 * descriptors go to the device's validation list, while library and pipeline failures go to the
 * caller's error. Textures, samplers and pipelines are also shown to the backend before they are
 * handed out, so that it can attach its own resource.
 */
#include "Platform/Metal/Device.h"

#include <cstdlib>
#include <cstring>

#include "Platform/Metal/Backend.h"
#include "Platform/Metal/Language/Program.h"
#include "Platform/Metal/Objects.h"

namespace mtl
{
namespace
{
DeviceObject* AsDevice(const Handle& handle) { return As<DeviceObject>(handle); }


// Takes the next serial from the device, so serials rise in order of creation. Call it only once
// the input has passed its checks: a refused request must not use up a number. The caller gets a
// bare pointer and has to wrap it with ObjectRef::Adopt.
template <class T>
T* NewResource(DeviceObject& device, const Handle&)
{
    auto* object = new T();
    object->device = &device;
    object->serial = device.nextSerial++;
    return object;
}

std::string TypeText(const msl::Type& type) { return msl::TypeName(type); }

// The largest side Metal makes a texture with.
constexpr uint64_t kMaxTextureSide = 16384;

// Counts the levels from the largest side down to 1, halving and rounding down. For 256 x 64 x 1
// the largest side is 256, which takes 8 halvings, so the count is 9; a side of 5 goes 5, 2, 1 and
// gives 3.
uint64_t FullMipCount(uint64_t width, uint64_t height, uint64_t depth)
{
    uint64_t largest = width > height ? width : height;
    largest = largest > depth ? largest : depth;
    uint64_t count = 1;
    for (; largest > 1; largest >>= 1)
        ++count;
    return count;
}

// Metal's rules for a texture descriptor.
bool TextureDescriptionFits(const TextureDescription& d)
{
    // Needed for the call alone: a false return marks a pixel format without a known layout, and
    // such a descriptor is refused.
    FormatBlock block;
    if (!GetFormatBlock(d.pixelFormat, block) || d.width == 0 || d.height == 0 || d.depth == 0 ||
        d.arrayLength != 1 || d.width > kMaxTextureSide || d.height > kMaxTextureSide || d.depth > kMaxTextureSide ||
        d.mipmapLevelCount == 0 || d.mipmapLevelCount > FullMipCount(d.width, d.height, d.depth) ||
        d.sampleCount == 0 || d.sampleCount > 4)
        return false;
    // The checks above hold for all types; these add what each shape needs. A cube must have
    // square faces, a multisample texture has a single level and no compressed format, and a 3D
    // texture cannot hold depth or stencil.
    switch (d.textureType)
    {
    case kTextureType2D: return d.depth == 1 && d.sampleCount == 1;
    case kTextureType2DMultisample:
        return d.depth == 1 && d.mipmapLevelCount == 1 && !IsCompressedFormat(d.pixelFormat);
    case kTextureTypeCube: return d.depth == 1 && d.width == d.height && d.sampleCount == 1;
    case kTextureType3D: return d.sampleCount == 1 && !IsDepthFormat(d.pixelFormat) && !IsStencilFormat(d.pixelFormat);
    default: return false;
    }
}

// Metal's rules for a pipeline: the functions' kinds, every vertex input in
// the vertex descriptor, every fragment input written by the vertex function.
bool CheckPipeline(const RenderPipelineDescription& d, std::string& reason)
{
    auto* vertex = static_cast<FunctionObject*>(d.vertexFunction.Get());
    auto* fragment = static_cast<FunctionObject*>(d.fragmentFunction.Get());
    // Has to come first, since the messages and loops below read the vertex function's name and
    // entry.
    if (vertex == nullptr)
    {
        reason = "No vertex function was set.";
        return false;
    }
    if (vertex->entry.stage != msl::Stage::Vertex)
    {
        reason = "The vertex function '" + vertex->name + "' is not a vertex function.";
        return false;
    }
    if (fragment != nullptr && fragment->entry.stage != msl::Stage::Fragment)
    {
        reason = "The fragment function '" + fragment->name + "' is not a fragment function.";
        return false;
    }
    // Walks the inputs the shader declares, not the descriptor's entries, so attributes described
    // but not read by the function do no harm.
    for (const auto& attribute : vertex->entry.attributes)
    {
        const int location = attribute.first;
        if (!d.hasVertexDescriptor || d.vertexDescriptor.attributes[location].format == kVertexFormatInvalid)
        {
            reason = "Vertex attribute " + std::to_string(location) + " of '" + vertex->name +
                     "' is not defined in the vertex descriptor.";
            return false;
        }
        const uint64_t buffer = d.vertexDescriptor.attributes[location].bufferIndex;
        const VertexLayoutDescription& layout = d.vertexDescriptor.layouts[buffer];
        // A stride of 0 is refused for per-vertex stepping, where all vertices would read the same
        // bytes. With another step function a stride of 0 passes.
        if (buffer >= kMaxBufferBindings ||
            (layout.stepFunction == kVertexStepFunctionPerVertex && layout.stride == 0))
        {
            reason = "Vertex attribute " + std::to_string(location) + " reads buffer " + std::to_string(buffer) +
                     ", whose layout has no stride.";
            return false;
        }
    }
    // A pipeline without a fragment function is accepted, and there are then no inputs to match.
    if (fragment == nullptr)
        return true;
    // Name and type must both agree in the same output: an input float4 'color' is not satisfied
    // by an output float3 'color'. Vertex outputs that the fragment function does not read are
    // ignored.
    for (const auto& input : fragment->entry.varyings)
    {
        bool written = false;
        for (const auto& output : vertex->entry.varyings)
            if (output.name == input.name && output.type == input.type)
                written = true;
        if (!written)
        {
            reason = "Fragment input '" + input.name + "' (" + TypeText(input.type) +
                     ") mismatches the vertex function's outputs or is not written by it.";
            return false;
        }
    }
    return true;
}
}  // namespace

Device Device::Create(std::unique_ptr<Backend> backend)
{
    // Traces() must be asked before the move, because afterwards the local backend pointer is
    // null. The device owns the backend from here on.
    auto* object = new DeviceObject();
    object->trace.SetEnabled(backend->Traces());
    object->backend = std::move(backend);
    return Device(ObjectRef::Adopt(object));
}

std::string Device::Name() const
{
    DeviceObject* device = AsDevice(*this);
    return device ? device->backend->DeviceName() : std::string();
}

Backend* Device::GetBackend() const
{
    DeviceObject* device = AsDevice(*this);
    return device ? device->backend.get() : nullptr;
}

Trace* Device::GetTrace() const
{
    DeviceObject* device = AsDevice(*this);
    return device ? &device->trace : nullptr;
}

// Returns the device's live list and not a copy, so ClearValidationErrors empties what an earlier
// caller still refers to. A nil device gets a shared empty list, which keeps the reference valid.
const std::vector<std::string>& Device::ValidationErrors() const
{
    static const std::vector<std::string> kNone;
    DeviceObject* device = AsDevice(*this);
    return device ? device->validationErrors : kNone;
}

void Device::ClearValidationErrors() const
{
    if (DeviceObject* device = AsDevice(*this))
        device->validationErrors.clear();
}

Buffer Device::NewBuffer(uint64_t length, uint32_t options) const
{
    return NewBuffer(nullptr, length, options);
}

// Copies the caller's bytes, which need not outlive the call, or fills with zeros when bytes is
// null. The same null test picks the name written to the trace, so the two public overloads stay
// distinguishable there.
Buffer Device::NewBuffer(const void* bytes, uint64_t length, uint32_t) const
{
    DeviceObject* device = AsDevice(*this);
    if (device == nullptr)
        return Buffer();
    if (length == 0)
    {
        device->Validation("a buffer of length 0");
        return Buffer();
    }
    auto* buffer = NewResource<BufferObject>(*device, *this);
    // Whole 16-byte words, so that readers of words never pass the end.
    buffer->contents = static_cast<uint8_t*>(std::aligned_alloc(16, (length + 15) / 16 * 16));
    // Keeps the length asked for, not the rounded allocation: a request for 20 bytes allocates 32
    // but still reports 20. Range checks elsewhere compare against this value.
    buffer->length = length;
    if (bytes != nullptr)
        std::memcpy(buffer->contents, bytes, length);
    else
        std::memset(buffer->contents, 0, length);
    device->trace.Add(bytes != nullptr ? "newBufferWithBytes:length:options:" : "newBufferWithLength:options:", 0,
                      buffer->serial, length);
    return Buffer(ObjectRef::Adopt(buffer));
}

Texture Device::NewTexture(const TextureDescriptor& descriptor) const
{
    DeviceObject* device = AsDevice(*this);
    auto* source = As<TextureDescriptorObject>(descriptor);
    if (device == nullptr || source == nullptr)
        return Texture();
    const TextureDescription& d = source->description;
    if (!TextureDescriptionFits(d))
    {
        device->Validation("a texture descriptor Metal refuses (format " + std::to_string(d.pixelFormat) + ", " +
                           std::to_string(d.width) + " x " + std::to_string(d.height) + ", " +
                           std::to_string(d.sampleCount) + " samples)");
        return Texture();
    }
    auto* texture = NewResource<TextureObject>(*device, *this);
    texture->description = d;
    // The backend is called after the description is filled in, since it has the texture object
    // alone to work from.
    device->backend->TextureCreated(*texture);
    device->trace.Add("newTextureWithDescriptor:", 0, texture->serial, d.width, d.height, d.pixelFormat);
    return Texture(ObjectRef::Adopt(texture));
}

SamplerState Device::NewSamplerState(const SamplerDescriptor& descriptor) const
{
    DeviceObject* device = AsDevice(*this);
    auto* source = As<SamplerDescriptorObject>(descriptor);
    if (device == nullptr || source == nullptr)
        return SamplerState();
    auto* sampler = NewResource<SamplerStateObject>(*device, *this);
    // Copied by value, so changing the descriptor later does not alter a sampler already made.
    sampler->description = source->description;
    sampler->label = source->description.label;
    device->backend->SamplerCreated(*sampler);
    device->trace.Add("newSamplerStateWithDescriptor:", 0, sampler->serial);
    return SamplerState(ObjectRef::Adopt(sampler));
}

Library Device::NewLibrary(const std::string& source, Error* error) const
{
    DeviceObject* device = AsDevice(*this);
    if (device == nullptr)
        return Library();
    auto module = std::make_shared<msl::Module>();
    msl::Diagnostic diagnostic;
    const bool compiled = msl::CompileProgram(source, *module, diagnostic);
    // Records the serial the library is about to get, before it exists; a failed compile records
    // 0. Nothing between this line and NewResource may take a serial, or the trace would name the
    // wrong object.
    device->trace.Add("newLibraryWithSource:options:error:", 0, compiled ? device->nextSerial : 0);
    if (!compiled)
    {
        // The error is optional. A caller that passes null still learns of the failure from the
        // nil library.
        if (error != nullptr)
            *error = Error("Compilation failed", diagnostic.Format());
        return Library();
    }
    auto* library = NewResource<LibraryObject>(*device, *this);
    library->module = std::move(module);
    library->source = source;
    return Library(ObjectRef::Adopt(library));
}

RenderPipelineState Device::NewRenderPipelineState(const RenderPipelineDescriptor& descriptor, Error* error) const
{
    DeviceObject* device = AsDevice(*this);
    auto* source = As<RenderPipelineDescriptorObject>(descriptor);
    if (device == nullptr || source == nullptr)
        return RenderPipelineState();
    std::string reason;
    bool made = CheckPipeline(source->description, reason);
    auto* pipeline = new RenderPipelineStateObject();
    // Adopted at once, so the failure return below needs no cleanup of its own. NewResource is not
    // used here because it would spend a serial before the outcome is known.
    ObjectRef adopted = ObjectRef::Adopt(pipeline);
    pipeline->device = device;
    pipeline->description = source->description;
    pipeline->label = source->description.label;
    // The backend is asked only when the description passed the checks. Either step can fill in
    // reason, which becomes the text of the error.
    if (made)
        made = device->backend->PipelineCreated(*pipeline, reason);
    if (!made)
    {
        device->trace.Add("newRenderPipelineStateWithDescriptor:error:", 0, 0);
        if (error != nullptr)
            *error = Error("Render pipeline state creation failed", reason);
        return RenderPipelineState();
    }
    // Taken on success only, so a failed pipeline leaves no gap in the numbering; its trace entry
    // carries 0 instead.
    pipeline->serial = device->nextSerial++;
    device->trace.Add("newRenderPipelineStateWithDescriptor:error:", 0, pipeline->serial);
    return RenderPipelineState(std::move(adopted));
}

DepthStencilState Device::NewDepthStencilState(const DepthStencilDescriptor& descriptor) const
{
    DeviceObject* device = AsDevice(*this);
    auto* source = As<DepthStencilDescriptorObject>(descriptor);
    if (device == nullptr || source == nullptr)
        return DepthStencilState();
    // The backend is not told of this object: the replay reads its description directly at each
    // draw.
    auto* state = NewResource<DepthStencilStateObject>(*device, *this);
    state->description = source->description;
    state->label = source->description.label;
    device->trace.Add("newDepthStencilStateWithDescriptor:", 0, state->serial);
    return DepthStencilState(ObjectRef::Adopt(state));
}

CommandQueue Device::NewCommandQueue() const
{
    DeviceObject* device = AsDevice(*this);
    if (device == nullptr)
        return CommandQueue();
    auto* queue = NewResource<CommandQueueObject>(*device, *this);
    device->trace.Add("newCommandQueue", 0, queue->serial);
    return CommandQueue(ObjectRef::Adopt(queue));
}
}  // namespace mtl
