/*
 * Turns encoder calls into a list of commands on their command buffer, checks them on the way, and
 * leaves running them to the backend. A queue makes a buffer, the buffer opens one encoder at a
 * time, endEncoding closes it, and Commit hands the buffer over. A nil handle makes a call do
 * nothing or return nil or zero; a call that breaks a rule is reported through the device's
 * Validation. Encoders also remember their pipeline and bindings, because each draw is checked
 * against them before it is recorded.
 */
#include "Platform/Metal/Commands.h"

#include <algorithm>
#include <cstring>

#include "Platform/Metal/Backend.h"
#include "Platform/Metal/Descriptors.h"
#include "Platform/Metal/MetalLayer.h"
#include "Platform/Metal/Objects.h"
#include "Platform/Metal/Resources.h"

namespace mtl
{
namespace
{

// The cast relies on NewRenderCommandEncoder having stored the buffer's reference, which also
// keeps the buffer alive as long as the encoder.
CommandBufferObject& BufferOf(RenderCommandEncoderObject& encoder)
{
    return *static_cast<CommandBufferObject*>(encoder.commandBuffer.Get());
}

// The encoder when it may still record; a validation error when it has ended.
RenderCommandEncoderObject* Recording(const RenderCommandEncoder& handle, const char* call)
{
    auto* encoder = As<RenderCommandEncoderObject>(handle);
    if (encoder == nullptr)
        return nullptr;
    // Traced before the test for an ended encoder, so a refused call shows in the trace too.
    // Callers that trace their arguments follow with Amend.
    encoder->Device().trace.Add(call, encoder->serial);
    if (encoder->ended)
    {
        encoder->Device().Validation(std::string(call) + " on an encoder after endEncoding");
        return nullptr;
    }
    return encoder;
}

// The result points into the command vector, so fill it in before recording anything else: the
// next Record may move the vector's storage and leave the reference dangling.
Command& Record(RenderCommandEncoderObject& encoder, CommandKind kind)
{
    std::vector<Command>& commands = BufferOf(encoder).commands;
    commands.emplace_back();
    commands.back().kind = kind;
    return commands.back();
}

// Valid slots are 0 to count - 1. The setters call this before they touch the encoder's binding
// arrays, which the index would otherwise overrun.
bool CheckIndex(RenderCommandEncoderObject& encoder, uint64_t index, uint64_t count, const char* call)
{
    if (index < count)
        return true;
    encoder.Device().Validation(std::string(call) + ": index " + std::to_string(index) + " is out of range");
    return false;
}

// Shared by the vertex and fragment setters, which differ in the call's name, the slot table and
// the command kind. A refused call changes neither the slot nor the command list.
void SetBuffer(const RenderCommandEncoder& handle, const Buffer& buffer, uint64_t offset, uint64_t index,
               bool vertex)
{
    const char* call = vertex ? "setVertexBuffer:offset:atIndex:" : "setFragmentBuffer:offset:atIndex:";
    auto* encoder = Recording(handle, call);
    if (encoder == nullptr)
        return;
    DeviceObject& device = encoder->Device();
    device.trace.Amend(buffer.Serial(), offset, index);
    if (!CheckIndex(*encoder, index, kMaxBufferBindings, call))
        return;
    // An offset equal to the length passes here; a draw that then reads bytes from the slot is
    // refused by the draw checks. A nil buffer skips this test and empties the slot.
    if (buffer && offset > buffer.Length())
    {
        device.Validation(std::string(call) + ": offset " + std::to_string(offset) + " is past the buffer's " +
                          std::to_string(buffer.Length()) + " bytes");
        return;
    }
    BufferBinding& binding = vertex ? encoder->vertexBuffers[index] : encoder->fragmentBuffers[index];
    // Kept twice: on the encoder for the draw checks, and in the command for the backend. The
    // command's reference keeps the buffer alive until CompleteCommandBuffer clears the list, even
    // if the caller lets go of it.
    binding.buffer = buffer.GetRef();
    binding.offset = offset;
    Command& command = Record(*encoder, vertex ? CommandKind::SetVertexBuffer : CommandKind::SetFragmentBuffer);
    command.object = buffer.GetRef();
    command.values[0] = offset;
    command.values[1] = index;
}

void SetTexture(const RenderCommandEncoder& handle, const Texture& texture, uint64_t index, bool vertex)
{
    const char* call = vertex ? "setVertexTexture:atIndex:" : "setFragmentTexture:atIndex:";
    auto* encoder = Recording(handle, call);
    if (encoder == nullptr || !CheckIndex(*encoder, index, kMaxTextureBindings, call))
        return;
    // Tested before the slot is written, so the earlier texture stays bound when this one is
    // refused.
    if (texture.FramebufferOnly())
    {
        encoder->Device().Validation(std::string(call) + ": a framebuffer-only texture cannot be sampled");
        return;
    }
    (vertex ? encoder->vertexTextures : encoder->fragmentTextures)[index] = texture.GetRef();
    Command& command = Record(*encoder, vertex ? CommandKind::SetVertexTexture : CommandKind::SetFragmentTexture);
    command.object = texture.GetRef();
    command.values[0] = index;
}

// Follows the same path as SetTexture. A nil sampler empties the slot, and a later draw whose
// function uses that slot is refused.
void SetSampler(const RenderCommandEncoder& handle, const SamplerState& sampler, uint64_t index, bool vertex)
{
    const char* call = vertex ? "setVertexSamplerState:atIndex:" : "setFragmentSamplerState:atIndex:";
    auto* encoder = Recording(handle, call);
    if (encoder == nullptr || !CheckIndex(*encoder, index, kMaxSamplerBindings, call))
        return;
    (vertex ? encoder->vertexSamplers : encoder->fragmentSamplers)[index] = sampler.GetRef();
    Command& command =
        Record(*encoder, vertex ? CommandKind::SetVertexSamplerState : CommandKind::SetFragmentSamplerState);
    command.object = sampler.GetRef();
    command.values[0] = index;
}

// What a draw reads must be bound and lie inside its buffers.
bool CheckStage(RenderCommandEncoderObject& encoder, const FunctionObject& function, const BufferBinding* buffers,
                const ObjectRef* textures, const ObjectRef* samplers, const char* stage)
{
    DeviceObject& device = encoder.Device();
    // Looks only at the slots that the function's entry lists, so the other slots may be empty or
    // hold bindings from an earlier pipeline.
    for (const auto& use : function.entry.buffers)
    {
        const BufferBinding& binding = buffers[use.index];
        auto* buffer = static_cast<BufferObject*>(binding.buffer.Get());
        if (buffer == nullptr)
        {
            device.Validation(std::string("draw: ") + stage + " buffer " + std::to_string(use.index) + " is not bound");
            return false;
        }
        // Example: 64 bytes read at offset 16 end at byte 80, so a buffer of 80 bytes passes and
        // one of 64 is refused.
        if (binding.offset + use.size > buffer->length)
        {
            device.Validation(std::string("draw: ") + stage + " buffer " + std::to_string(use.index) + " reads " +
                              std::to_string(use.size) + " bytes at offset " + std::to_string(binding.offset) +
                              " of a buffer of " + std::to_string(buffer->length));
            return false;
        }
    }
    // For textures and samplers it is enough that the slot is filled.
    for (const auto& use : function.entry.textures)
        if (!textures[use.index])
        {
            device.Validation(std::string("draw: ") + stage + " texture " + std::to_string(use.index) + " is not bound");
            return false;
        }
    for (int index : function.entry.samplers)
        if (!samplers[index])
        {
            device.Validation(std::string("draw: ") + stage + " sampler " + std::to_string(index) + " is not bound");
            return false;
        }
    return true;
}

// lastVertex: the highest vertex the draw reads.
bool CheckDraw(RenderCommandEncoderObject& encoder, uint64_t lastVertex)
{
    DeviceObject& device = encoder.Device();
    auto* pipeline = static_cast<RenderPipelineStateObject*>(encoder.pipeline.Get());
    if (pipeline == nullptr)
    {
        device.Validation("draw without a render pipeline state");
        return false;
    }
    const RenderPipelineDescription& d = pipeline->description;
    // Compares all the slots, used or not. CheckPass notes 0 for an empty one, so a pipeline that
    // names a format where the pass has no attachment is refused as well.
    for (int i = 0; i < kMaxColorAttachments; ++i)
        if (d.colors[i].pixelFormat != encoder.colorFormats[i])
        {
            device.Validation("draw: the pipeline's colour attachment " + std::to_string(i) + " format " +
                              std::to_string(d.colors[i].pixelFormat) + " differs from the pass's " +
                              std::to_string(encoder.colorFormats[i]));
            return false;
        }
    if (d.depthAttachmentPixelFormat != encoder.depthFormat || d.stencilAttachmentPixelFormat != encoder.stencilFormat)
    {
        device.Validation("draw: the pipeline's depth or stencil format differs from the pass's");
        return false;
    }
    if (d.sampleCount != encoder.sampleCount)
    {
        device.Validation("draw: the pipeline's sample count differs from the pass's");
        return false;
    }
    auto* vertex = static_cast<FunctionObject*>(d.vertexFunction.Get());
    // Each attribute the vertex function reads leads to a buffer index, and that one index picks
    // both the layout, with its stride, and the bound buffer.
    for (const auto& attribute : vertex->entry.attributes)
    {
        const VertexAttributeDescription& a = d.vertexDescriptor.attributes[attribute.first];
        const VertexLayoutDescription& layout = d.vertexDescriptor.layouts[a.bufferIndex];
        const BufferBinding& binding = encoder.vertexBuffers[a.bufferIndex];
        auto* buffer = static_cast<BufferObject*>(binding.buffer.Get());
        if (buffer == nullptr)
        {
            device.Validation("draw: vertex buffer " + std::to_string(a.bufferIndex) + " of attribute " +
                              std::to_string(attribute.first) + " is not bound");
            return false;
        }
        // Per-vertex data is read as far as the highest vertex. For any other step function
        // element 0 is checked, as these draws carry no instance count.
        const uint64_t last = layout.stepFunction == kVertexStepFunctionPerVertex ? lastVertex : 0;
        // Example: binding offset 0, attribute offset 12, highest vertex 3, stride 20 and an
        // 8-byte format end at 0 + 12 + 60 + 8 = 80. The last vertex need not have its full stride
        // in the buffer, just this attribute's bytes.
        const uint64_t end = binding.offset + a.offset + last * layout.stride + VertexFormatSize(a.format);
        if (end > buffer->length)
        {
            device.Validation("draw: attribute " + std::to_string(attribute.first) + " reads up to byte " +
                              std::to_string(end) + " of a vertex buffer of " + std::to_string(buffer->length));
            return false;
        }
    }
    if (!CheckStage(encoder, *vertex, encoder.vertexBuffers, encoder.vertexTextures, encoder.vertexSamplers, "vertex"))
        return false;
    // A pipeline may come without a fragment function; the vertex checks then decide alone.
    if (auto* fragment = static_cast<FunctionObject*>(d.fragmentFunction.Get()))
        return CheckStage(encoder, *fragment, encoder.fragmentBuffers, encoder.fragmentTextures,
                          encoder.fragmentSamplers, "fragment");
    return true;
}

// Checks the pass and notes what pipelines must match; false when Metal would refuse it.
bool CheckPass(DeviceObject& device, const RenderPassDescription& pass, RenderCommandEncoderObject& encoder)
{
    // Becomes true at the first attachment that has a texture. That one sets the encoder's target
    // size and sample count, and those after it must agree with them.
    bool any = false;
    auto attachment = [&](const PassAttachmentDescription& a, const char* what, int index) {
        auto* texture = static_cast<TextureObject*>(a.texture.Get());
        // An empty slot is fine by itself; a pass whose slots are all empty is refused at the end.
        if (texture == nullptr)
            return true;
        const std::string name = std::string(what) + (index >= 0 ? " " + std::to_string(index) : std::string());
        // Comes before the size is asked for, so LevelWidth and LevelHeight get a level that
        // exists.
        if (a.level >= texture->description.mipmapLevelCount || a.slice >= texture->SliceCount())
        {
            device.Validation("render pass: " + name + " names level " + std::to_string(a.level) + ", slice " +
                              std::to_string(a.slice) + " that the texture does not have");
            return false;
        }
        // The size of the chosen level, not of the whole texture: level 1 of a texture 512 wide is
        // 256 wide and goes together with level 0 of one that is 256 wide.
        const uint64_t width = texture->LevelWidth(a.level);
        const uint64_t height = texture->LevelHeight(a.level);
        if (any && (width != encoder.targetWidth || height != encoder.targetHeight))
        {
            device.Validation("render pass: " + name + " differs in size from the other attachments");
            return false;
        }
        if (any && texture->description.sampleCount != encoder.sampleCount)
        {
            device.Validation("render pass: " + name + " differs in sample count from the other attachments");
            return false;
        }
        // A resolve needs a single-sampled target as large as the attachment's level. With any
        // other store action the resolve texture is not looked at.
        if (a.storeAction == kStoreActionMultisampleResolve)
        {
            auto* resolve = static_cast<TextureObject*>(a.resolveTexture.Get());
            if (resolve == nullptr || resolve->description.sampleCount != 1 ||
                resolve->LevelWidth(a.resolveLevel) != width || resolve->LevelHeight(a.resolveLevel) != height)
            {
                device.Validation("render pass: " + name + " resolves into no single-sampled texture of its size");
                return false;
            }
        }
        any = true;
        encoder.targetWidth = width;
        encoder.targetHeight = height;
        encoder.sampleCount = texture->description.sampleCount;
        return true;
    };
    for (int i = 0; i < kMaxColorAttachments; ++i)
    {
        if (!attachment(pass.colors[i], "colour attachment", i))
            return false;
        auto* texture = static_cast<TextureObject*>(pass.colors[i].texture.Get());
        // An empty slot is noted as 0, which CheckDraw compares like any other format.
        encoder.colorFormats[i] = texture ? texture->description.pixelFormat : 0;
    }
    if (!attachment(pass.depth, "depth attachment", -1) || !attachment(pass.stencil, "stencil attachment", -1))
        return false;
    auto* depth = static_cast<TextureObject*>(pass.depth.texture.Get());
    auto* stencil = static_cast<TextureObject*>(pass.stencil.texture.Get());
    if ((depth && !IsDepthFormat(depth->description.pixelFormat)) ||
        (stencil && !IsStencilFormat(stencil->description.pixelFormat)))
    {
        device.Validation("render pass: a depth or stencil attachment of another format");
        return false;
    }
    encoder.depthFormat = depth ? depth->description.pixelFormat : 0;
    encoder.stencilFormat = stencil ? stencil->description.pixelFormat : 0;
    // Without an attachment the encoder would also have no target size for SetScissorRect to test
    // against.
    if (!any)
    {
        device.Validation("render pass without attachments: nothing it draws is kept");
        return false;
    }
    return true;
}
}  // namespace

// ---- render command encoder ----

void RenderCommandEncoder::SetRenderPipelineState(const RenderPipelineState& state)
{
    auto* encoder = Recording(*this, "setRenderPipelineState:");
    if (encoder == nullptr)
        return;
    encoder->Device().trace.Amend(state.Serial());
    // CheckDraw reads the pipeline from the encoder, the backend from the command. The bindings
    // stay as they are when the pipeline changes; the next draw checks them against the new one.
    encoder->pipeline = state.GetRef();
    Record(*encoder, CommandKind::SetRenderPipelineState).object = state.GetRef();
}

void RenderCommandEncoder::SetDepthStencilState(const DepthStencilState& state)
{
    auto* encoder = Recording(*this, "setDepthStencilState:");
    if (encoder == nullptr)
        return;
    encoder->Device().trace.Amend(state.Serial());
    // Recorded but not remembered on the encoder, since no draw check depends on it.
    Record(*encoder, CommandKind::SetDepthStencilState).object = state.GetRef();
}

void RenderCommandEncoder::SetStencilReferenceValue(uint32_t value)
{
    if (auto* encoder = Recording(*this, "setStencilReferenceValue:"))
        Record(*encoder, CommandKind::SetStencilReferenceValue).values[0] = value;
}

void RenderCommandEncoder::SetCullMode(uint32_t mode)
{
    if (auto* encoder = Recording(*this, "setCullMode:"))
        Record(*encoder, CommandKind::SetCullMode).values[0] = mode;
}

void RenderCommandEncoder::SetFrontFacingWinding(uint32_t winding)
{
    auto* encoder = Recording(*this, "setFrontFacingWinding:");
    if (encoder == nullptr)
        return;
    encoder->Device().trace.Amend(winding);
    Record(*encoder, CommandKind::SetFrontFacingWinding).values[0] = winding;
}

void RenderCommandEncoder::SetDepthBias(float bias, float slopeScale, float clamp)
{
    auto* encoder = Recording(*this, "setDepthBias:slopeScale:clamp:");
    if (encoder == nullptr)
        return;
    Command& command = Record(*encoder, CommandKind::SetDepthBias);
    // Floating-point arguments go into numbers in the order of the call, while integers and enum
    // values go into values. A backend has to read them by the same positions.
    command.numbers[0] = bias;
    command.numbers[1] = slopeScale;
    command.numbers[2] = clamp;
}

void RenderCommandEncoder::SetTriangleFillMode(uint32_t mode)
{
    if (auto* encoder = Recording(*this, "setTriangleFillMode:"))
        Record(*encoder, CommandKind::SetTriangleFillMode).values[0] = mode;
}

void RenderCommandEncoder::SetViewport(const Viewport& viewport)
{
    auto* encoder = Recording(*this, "setViewport:");
    if (encoder == nullptr)
        return;
    // The trace takes whole numbers, so fractions are cut off there: a width of 99.5 is traced as
    // 99. The command below gets the values uncast, and the depth range as well.
    encoder->Device().trace.Amend(static_cast<uint64_t>(viewport.originX), static_cast<uint64_t>(viewport.originY),
                                  static_cast<uint64_t>(viewport.width), static_cast<uint64_t>(viewport.height));
    Command& command = Record(*encoder, CommandKind::SetViewport);
    command.numbers[0] = viewport.originX;
    command.numbers[1] = viewport.originY;
    command.numbers[2] = viewport.width;
    command.numbers[3] = viewport.height;
    command.numbers[4] = viewport.znear;
    command.numbers[5] = viewport.zfar;
}

void RenderCommandEncoder::SetScissorRect(const ScissorRect& rect)
{
    auto* encoder = Recording(*this, "setScissorRect:");
    if (encoder == nullptr)
        return;
    encoder->Device().trace.Amend(rect.x, rect.y, rect.width, rect.height);
    // The bounds are the ones CheckPass noted for this pass. Example: x 100 with width 200 reaches
    // 300, which fits a target 300 wide but not one of 256. A refused rectangle adds no command,
    // so the one recorded before stays in force.
    if (rect.x + rect.width > encoder->targetWidth || rect.y + rect.height > encoder->targetHeight)
    {
        encoder->Device().Validation("setScissorRect: the rectangle passes the render target's bounds");
        return;
    }
    Command& command = Record(*encoder, CommandKind::SetScissorRect);
    command.values[0] = rect.x;
    command.values[1] = rect.y;
    command.values[2] = rect.width;
    command.values[3] = rect.height;
}

void RenderCommandEncoder::SetVertexBuffer(const Buffer& buffer, uint64_t offset, uint64_t index)
{
    // The last argument picks the stage, true for vertex and false for fragment, here and in the
    // five setters below.
    SetBuffer(*this, buffer, offset, index, true);
}

void RenderCommandEncoder::SetFragmentBuffer(const Buffer& buffer, uint64_t offset, uint64_t index)
{
    SetBuffer(*this, buffer, offset, index, false);
}

void RenderCommandEncoder::SetVertexTexture(const Texture& texture, uint64_t index)
{
    SetTexture(*this, texture, index, true);
}

void RenderCommandEncoder::SetFragmentTexture(const Texture& texture, uint64_t index)
{
    SetTexture(*this, texture, index, false);
}

void RenderCommandEncoder::SetVertexSamplerState(const SamplerState& sampler, uint64_t index)
{
    SetSampler(*this, sampler, index, true);
}

void RenderCommandEncoder::SetFragmentSamplerState(const SamplerState& sampler, uint64_t index)
{
    SetSampler(*this, sampler, index, false);
}

void RenderCommandEncoder::DrawPrimitives(uint32_t primitiveType, uint64_t vertexStart, uint64_t vertexCount)
{
    auto* encoder = Recording(*this, "drawPrimitives:vertexStart:vertexCount:");
    // A count of zero has to leave here: the last vertex is computed below as start + count - 1,
    // which for 0 and 0 would wrap round to the largest 64-bit number.
    if (encoder == nullptr || vertexCount == 0)
        return;
    encoder->Device().trace.Amend(primitiveType, vertexStart, vertexCount);
    // Example: start 4 and count 6 read vertices 4 to 9, so 9 is checked.
    if (!CheckDraw(*encoder, vertexStart + vertexCount - 1))
        return;
    Command& command = Record(*encoder, CommandKind::DrawPrimitives);
    command.values[0] = primitiveType;
    command.values[1] = vertexStart;
    command.values[2] = vertexCount;
}

// Reads the indices at the time of recording to find the highest vertex for CheckDraw. The index
// buffer must therefore be filled before this call; indices written into it later are not checked.
void RenderCommandEncoder::DrawIndexedPrimitives(uint32_t primitiveType, uint64_t indexCount, uint32_t indexType,
                                                 const Buffer& indexBuffer, uint64_t indexBufferOffset)
{
    auto* encoder = Recording(*this, "drawIndexedPrimitives:indexCount:indexType:indexBuffer:indexBufferOffset:");
    if (encoder == nullptr)
        return;
    DeviceObject& device = encoder->Device();
    device.trace.Amend(primitiveType, indexCount, indexBuffer.Serial(), indexBufferOffset);
    auto* buffer = As<BufferObject>(indexBuffer);
    // Any type other than 32-bit is taken as 16-bit, two bytes an index.
    const uint64_t size = indexType == kIndexTypeUInt32 ? 4 : 2;
    if (buffer == nullptr)
    {
        device.Validation("drawIndexedPrimitives without an index buffer");
        return;
    }
    // The offset must be a multiple of the index size. Example: 6 indices of 2 bytes at offset 4
    // end at byte 16 and fit a buffer of 16; offset 3 is refused whatever the buffer's length.
    if (indexBufferOffset % size != 0 || indexBufferOffset + indexCount * size > buffer->length)
    {
        device.Validation("drawIndexedPrimitives: " + std::to_string(indexCount) + " indices at offset " +
                          std::to_string(indexBufferOffset) + " do not fit an index buffer of " +
                          std::to_string(buffer->length) + " bytes");
        return;
    }
    // Stands after the range check, so a bad offset is reported even for an empty draw. Going on
    // from here would make CheckDraw test vertex 0, which nothing reads.
    if (indexCount == 0)
        return;
    uint64_t lastVertex = 0;
    const uint8_t* indices = buffer->contents + indexBufferOffset;
    for (uint64_t i = 0; i < indexCount; ++i)
    {
        uint64_t index;
        if (size == 2)
        {
            uint16_t value;
            // Copied out of the bytes because reading through a cast pointer would depend on their
            // alignment.
            std::memcpy(&value, indices + i * 2, 2);
            index = value;
        }
        else
        {
            uint32_t value;
            std::memcpy(&value, indices + i * 4, 4);
            index = value;
        }
        if (index > lastVertex)
            lastVertex = index;
    }
    if (!CheckDraw(*encoder, lastVertex))
        return;
    Command& command = Record(*encoder, CommandKind::DrawIndexedPrimitives);
    command.object = indexBuffer.GetRef();
    command.values[0] = primitiveType;
    command.values[1] = indexCount;
    command.values[2] = indexType;
    command.values[3] = indexBufferOffset;
    // Handed on so that a backend can know the range of vertices without walking the indices
    // again.
    command.values[4] = lastVertex;
}

void RenderCommandEncoder::EndEncoding()
{
    auto* encoder = Recording(*this, "endEncoding");
    if (encoder == nullptr)
        return;
    // From here on Recording refuses this encoder, a second endEncoding included. Record does not
    // look at the flag, so the closing command below is still added.
    encoder->ended = true;
    Record(*encoder, CommandKind::EndRenderPass);
    // Lets the buffer open its next encoder; Encodable refuses while this is set.
    BufferOf(*encoder).openEncoder = nullptr;
}

void RenderCommandEncoder::SetLabel(const std::string& label)
{
    // Goes round Recording, so a label is not traced and may still be set after endEncoding.
    if (auto* encoder = As<RenderCommandEncoderObject>(*this))
        encoder->label = label;
}

// ---- blit command encoder ----

namespace
{
// The counterpart of Recording for blits: nil gives null silently, an ended encoder gives null
// with a validation error, and the call is traced in both the open and the ended case.
BlitCommandEncoderObject* RecordingBlit(const BlitCommandEncoder& handle, const char* call)
{
    auto* encoder = As<BlitCommandEncoderObject>(handle);
    if (encoder == nullptr)
        return nullptr;
    encoder->Device().trace.Add(call, encoder->serial);
    if (encoder->ended)
    {
        encoder->Device().Validation(std::string(call) + " on an encoder after endEncoding");
        return nullptr;
    }
    return encoder;
}

// As with Record, the returned reference holds only until the next command is added.
Command& RecordBlit(BlitCommandEncoderObject& encoder, CommandKind kind)
{
    auto& commands = static_cast<CommandBufferObject*>(encoder.commandBuffer.Get())->commands;
    commands.emplace_back();
    commands.back().kind = kind;
    return commands.back();
}
}  // namespace

void BlitCommandEncoder::GenerateMipmaps(const Texture& texture)
{
    auto* encoder = RecordingBlit(*this, "generateMipmapsForTexture:");
    // A nil texture is ignored without a validation error, although the call has been traced by
    // then.
    if (encoder == nullptr || !texture)
        return;
    RecordBlit(*encoder, CommandKind::GenerateMipmaps).object = texture.GetRef();
}

void BlitCommandEncoder::CopyFromTexture(const Texture& source, uint64_t sourceSlice, uint64_t sourceLevel,
                                         const Origin& sourceOrigin, const Size& sourceSize,
                                         const Texture& destination, uint64_t destinationSlice,
                                         uint64_t destinationLevel, const Origin& destinationOrigin)
{
    auto* encoder = RecordingBlit(
        *this, "copyFromTexture:sourceSlice:sourceLevel:sourceOrigin:sourceSize:toTexture:destinationSlice:"
               "destinationLevel:destinationOrigin:");
    auto* from = As<TextureObject>(source);
    auto* to = As<TextureObject>(destination);
    if (encoder == nullptr || from == nullptr || to == nullptr)
        return;
    // One size serves both sides, so it is tested against the source level and the destination
    // level. The level tests come first and && stops at a failure, so sizes are asked only of
    // levels that exist. The formats must be equal.
    const bool fits = sourceLevel < from->description.mipmapLevelCount && destinationLevel < to->description.mipmapLevelCount &&
                      sourceOrigin.x + sourceSize.width <= from->LevelWidth(sourceLevel) &&
                      sourceOrigin.y + sourceSize.height <= from->LevelHeight(sourceLevel) &&
                      destinationOrigin.x + sourceSize.width <= to->LevelWidth(destinationLevel) &&
                      destinationOrigin.y + sourceSize.height <= to->LevelHeight(destinationLevel) &&
                      from->description.pixelFormat == to->description.pixelFormat;
    if (!fits)
    {
        encoder->Device().Validation("copyFromTexture: the region passes a texture's bounds or the formats differ");
        return;
    }
    Command& command = RecordBlit(*encoder, CommandKind::CopyTexture);
    command.object = source.GetRef();
    command.object2 = destination.GetRef();
    // The order is fixed for whoever runs the command: 0 to 4 are the source's slice, level and
    // origin, 5 to 7 the size, 8 to 12 the destination's slice, level and origin. The width is
    // thus values[5] and the destination's x values[10].
    const uint64_t values[] = {sourceSlice,       sourceLevel,      sourceOrigin.x,     sourceOrigin.y,
                               sourceOrigin.z,    sourceSize.width, sourceSize.height,  sourceSize.depth,
                               destinationSlice,  destinationLevel, destinationOrigin.x, destinationOrigin.y,
                               destinationOrigin.z};
    // Copies 13 values of 8 bytes, 104 in all, so the command's array needs room for at least 13.
    std::memcpy(command.values, values, sizeof(values));
}

void BlitCommandEncoder::EndEncoding()
{
    auto* encoder = RecordingBlit(*this, "endEncoding");
    if (encoder == nullptr)
        return;
    encoder->ended = true;
    RecordBlit(*encoder, CommandKind::EndBlit);
    // Without this the buffer would refuse any further encoder, and Commit would report one still
    // open.
    static_cast<CommandBufferObject*>(encoder->commandBuffer.Get())->openEncoder = nullptr;
}

// ---- command buffer and queue ----

namespace
{
// The buffer when it may take another encoder, else a validation error.
CommandBufferObject* Encodable(const CommandBuffer& handle, const char* call)
{
    auto* buffer = As<CommandBufferObject>(handle);
    if (buffer == nullptr)
        return nullptr;
    buffer->Device().trace.Add(call, buffer->serial);
    // Not enqueued is the one state that takes encoders; committed and completed buffers both stop
    // here.
    if (buffer->status != kCommandBufferStatusNotEnqueued)
    {
        buffer->Device().Validation(std::string(call) + " on a committed command buffer");
        return nullptr;
    }
    // The encoders of a buffer all record into one list, so two open at once would mix their
    // commands between each other's begin and end.
    if (buffer->openEncoder != nullptr)
    {
        buffer->Device().Validation(std::string(call) + " while another encoder is open");
        return nullptr;
    }
    return buffer;
}
}  // namespace

RenderCommandEncoder CommandBuffer::NewRenderCommandEncoder(const RenderPassDescriptor& pass)
{
    CommandBufferObject* buffer = Encodable(*this, "renderCommandEncoderWithDescriptor:");
    auto* descriptor = As<RenderPassDescriptorObject>(pass);
    if (buffer == nullptr || descriptor == nullptr)
        return RenderCommandEncoder();
    DeviceObject& device = buffer->Device();
    auto* encoder = new RenderCommandEncoderObject();
    // Adopted at once, so the return after a failed CheckPass frees the encoder. Up to that point
    // the buffer is untouched: its command list and open encoder are as before, and it can take
    // another pass.
    ObjectRef adopted = ObjectRef::Adopt(encoder);
    encoder->device = buffer->device;
    encoder->commandBuffer = GetRef();
    if (!CheckPass(device, descriptor->description, *encoder))
        return RenderCommandEncoder();
    // Taken after the check, so a refused pass uses up no serial number.
    encoder->serial = device.nextSerial++;
    device.trace.Amend(encoder->serial);
    buffer->openEncoder = encoder;
    Command command;
    command.kind = CommandKind::BeginRenderPass;
    // A copy, so the caller may change or reuse the descriptor without altering the recorded pass.
    command.pass = std::make_shared<RenderPassDescription>(descriptor->description);
    buffer->commands.push_back(std::move(command));
    return RenderCommandEncoder(std::move(adopted));
}

BlitCommandEncoder CommandBuffer::NewBlitCommandEncoder()
{
    CommandBufferObject* buffer = Encodable(*this, "blitCommandEncoder");
    // There is no descriptor to check, so once Encodable agrees nothing further can refuse the
    // encoder.
    if (buffer == nullptr)
        return BlitCommandEncoder();
    auto* encoder = new BlitCommandEncoderObject();
    encoder->device = buffer->device;
    encoder->serial = buffer->Device().nextSerial++;
    encoder->commandBuffer = GetRef();
    buffer->openEncoder = encoder;
    Command command;
    command.kind = CommandKind::BeginBlit;
    buffer->commands.push_back(std::move(command));
    return BlitCommandEncoder(ObjectRef::Adopt(encoder));
}

void CommandBuffer::PresentDrawable(const Drawable& drawable)
{
    auto* buffer = As<CommandBufferObject>(*this);
    auto* object = As<DrawableObject>(drawable);
    if (buffer == nullptr)
        return;
    buffer->Device().trace.Add("presentDrawable:", buffer->serial);
    if (object == nullptr)
        return;
    // The mark sits on the drawable itself, so it can be presented once over all command buffers,
    // not once for each.
    if (buffer->status != kCommandBufferStatusNotEnqueued || object->presented)
    {
        buffer->Device().Validation("presentDrawable: a committed buffer or a drawable presented before");
        return;
    }
    // Set at this call and not at the commit, so a second present is refused even while the first
    // buffer is still being recorded.
    object->presented = true;
    buffer->drawablesToPresent.push_back(drawable.GetRef());
}

void CommandBuffer::AddCompletedHandler(std::function<void(CommandBuffer&)> handler)
{
    auto* buffer = As<CommandBufferObject>(*this);
    if (buffer == nullptr)
        return;
    buffer->Device().trace.Add("addCompletedHandler:", buffer->serial);
    // Handlers have to be added before Commit: completion takes the list once, and one added after
    // that would not be called.
    if (buffer->status != kCommandBufferStatusNotEnqueued)
    {
        buffer->Device().Validation("addCompletedHandler: on a committed command buffer");
        return;
    }
    buffer->completedHandlers.push_back(std::move(handler));
}

void CommandBuffer::Commit()
{
    auto* buffer = As<CommandBufferObject>(*this);
    if (buffer == nullptr)
        return;
    DeviceObject& device = buffer->Device();
    device.trace.Add("commit", buffer->serial);
    if (buffer->status != kCommandBufferStatusNotEnqueued)
    {
        device.Validation("commit of a command buffer committed before");
        return;
    }
    // Reported, but the commit goes on with the commands recorded so far.
    if (buffer->openEncoder != nullptr)
        device.Validation("commit with an encoder still open");
    // Set before the backend is called, because a backend may complete the buffer inside its
    // Commit. In the other order this line would turn a completed status back into committed.
    buffer->status = kCommandBufferStatusCommitted;
    if (auto* queue = static_cast<CommandQueueObject*>(buffer->queue.Get()))
        queue->commandCapacity = std::max(queue->commandCapacity, buffer->commands.size());
    device.backend->Commit(*buffer);
}

void CommandBuffer::WaitUntilCompleted()
{
    auto* buffer = As<CommandBufferObject>(*this);
    if (buffer == nullptr)
        return;
    buffer->Device().trace.Add("waitUntilCompleted", buffer->serial);
    // The backend has not been given such a buffer, so there is nothing it could wait for.
    if (buffer->status == kCommandBufferStatusNotEnqueued)
    {
        buffer->Device().Validation("waitUntilCompleted on a command buffer that was not committed");
        return;
    }
    buffer->Device().backend->WaitUntilCompleted(*buffer);
}

uint32_t CommandBuffer::Status() const
{
    auto* buffer = As<CommandBufferObject>(*this);
    // A nil handle gives 0 and no validation error.
    return buffer ? buffer->status : 0;
}

uint64_t CommandBuffer::Serial() const
{
    auto* buffer = As<CommandBufferObject>(*this);
    return buffer ? buffer->serial : 0;
}

CommandBuffer CommandQueue::NewCommandBuffer()
{
    auto* queue = As<CommandQueueObject>(*this);
    if (queue == nullptr)
        return CommandBuffer();
    DeviceObject& device = queue->Device();
    auto* buffer = new CommandBufferObject();
    buffer->device = queue->device;
    // The buffer holds its queue, so Commit can still update the capacity after the caller has let
    // the queue go.
    buffer->queue = GetRef();
    buffer->serial = device.nextSerial++;
    // Reserving the largest count so far spares the vector from growing step by step again in
    // every new buffer.
    buffer->commands.reserve(queue->commandCapacity);
    device.trace.Add("commandBuffer", queue->serial, buffer->serial);
    // The new object's first reference passes to the handle, so no Retain is needed here, unlike
    // in CompleteCommandBuffer, which wraps a buffer that others already hold.
    return CommandBuffer(ObjectRef::Adopt(buffer));
}

uint64_t CommandQueue::Serial() const
{
    auto* queue = As<CommandQueueObject>(*this);
    return queue ? queue->serial : 0;
}
}  // namespace mtl
