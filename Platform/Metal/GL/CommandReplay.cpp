/*
 * Replays a recorded command buffer on OpenGL ES in two walks over the same commands. The first
 * follows the buffer bindings to find which bytes the draws read and sends them to the GL mirrors;
 * the second carries the commands out. State-setting commands are merely remembered, and a draw
 * turns the remembered state into GL calls just before it is issued. Each pass attaches its
 * textures to one shared framebuffer, clears what is to be cleared, and at its end resolves or
 * discards what need not be kept. GL objects that outlive a command buffer sit in the backend
 * state, so the GL context that owns them must be current.
 */
#include "Platform/Metal/GL/CommandReplay.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "Platform/Metal/GL/ExecutingBackendState.h"
#include "Platform/Metal/Objects.h"

namespace mtl
{
namespace
{
// The position in the table is the meaning: the recorded number is used directly as the index, so
// the entries must not be reordered. 3 gives GL_LEQUAL, and a number of 8 or more falls back to
// GL_ALWAYS.
GLenum CompareOf(uint32_t function)
{
    static const GLenum kFunctions[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL,
                                        GL_ALWAYS};
    return function < 8 ? kFunctions[function] : GL_ALWAYS;
}

// Indexed in the same way: 2 gives GL_REPLACE, and numbers outside the table leave the stencil
// value as it is.
GLenum StencilOperationOf(uint32_t operation)
{
    static const GLenum kOperations[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP,
                                         GL_DECR_WRAP};
    return operation < 8 ? kOperations[operation] : GL_KEEP;
}

// Has 11 entries, 0 to 10: 4 gives GL_SRC_ALPHA and 5 its complement, the usual pair for
// transparency. From 11 on the factor is GL_ONE.
GLenum BlendFactorOf(uint32_t factor)
{
    static const GLenum kFactors[] = {GL_ZERO,
                                      GL_ONE,
                                      GL_SRC_COLOR,
                                      GL_ONE_MINUS_SRC_COLOR,
                                      GL_SRC_ALPHA,
                                      GL_ONE_MINUS_SRC_ALPHA,
                                      GL_DST_COLOR,
                                      GL_ONE_MINUS_DST_COLOR,
                                      GL_DST_ALPHA,
                                      GL_ONE_MINUS_DST_ALPHA,
                                      GL_SRC_ALPHA_SATURATE};
    return factor < 11 ? kFactors[factor] : GL_ONE;
}

GLenum BlendOperationOf(uint32_t operation)
{
    static const GLenum kOperations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    return operation < 5 ? kOperations[operation] : GL_FUNC_ADD;
}

GLenum PrimitiveOf(uint64_t type)
{
    switch (type)
    {
    case kPrimitiveTypePoint: return GL_POINTS;
    case kPrimitiveTypeLine: return GL_LINES;
    case kPrimitiveTypeLineStrip: return GL_LINE_STRIP;
    case kPrimitiveTypeTriangleStrip: return GL_TRIANGLE_STRIP;
    default: return GL_TRIANGLES;
    }
}

// The arguments glVertexAttribPointer needs for one format. size counts components, not bytes.
// With normalized set, a byte of 255 reaches the shader as 1.0; without it, as 255.0.
struct AttributeFormat
{
    GLint size;
    GLenum type;
    GLboolean normalized;
};

// A format that is not listed is read as four floats, so a new vertex format needs its own case
// here.
AttributeFormat AttributeFormatOf(uint32_t format)
{
    switch (format)
    {
    case kVertexFormatUChar2: return {2, GL_UNSIGNED_BYTE, GL_FALSE};
    case kVertexFormatUChar3: return {3, GL_UNSIGNED_BYTE, GL_FALSE};
    case kVertexFormatUChar4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case kVertexFormatUChar4Normalized: return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case kVertexFormatHalf2: return {2, GL_HALF_FLOAT, GL_FALSE};
    case kVertexFormatHalf3: return {3, GL_HALF_FLOAT, GL_FALSE};
    case kVertexFormatHalf4: return {4, GL_HALF_FLOAT, GL_FALSE};
    case kVertexFormatFloat: return {1, GL_FLOAT, GL_FALSE};
    case kVertexFormatFloat2: return {2, GL_FLOAT, GL_FALSE};
    case kVertexFormatFloat3: return {3, GL_FLOAT, GL_FALSE};
    default: return {4, GL_FLOAT, GL_FALSE};
    }
}

// Gives null both for an empty reference and for a texture to which the backend has attached
// nothing. Callers must test for it.
GLTexture* TextureOf(const ObjectRef& ref)
{
    auto* texture = static_cast<TextureObject*>(ref.Get());
    return texture != nullptr ? static_cast<GLTexture*>(texture->backendResource.get()) : nullptr;
}

// Attaches to the framebuffer now bound to GL_FRAMEBUFFER. When there is no GL texture it returns
// without touching the attachment point, so the caller must have detached the old one first.
void Attach(GLenum attachment, const ObjectRef& ref, uint64_t level, uint64_t slice)
{
    GLTexture* texture = TextureOf(ref);
    if (texture == nullptr)
        return;
    // Storage kept in a renderbuffer is tested first and ignores level and slice. The six cube
    // face targets are consecutive numbers, so slice 0 is the positive x face and slice 2 the
    // positive y face.
    if (texture->renderbuffer != 0)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, texture->renderbuffer);
    else if (texture->target == GL_TEXTURE_CUBE_MAP)
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + slice),
                               texture->texture, GLint(level));
    else if (texture->target == GL_TEXTURE_3D || texture->target == GL_TEXTURE_2D_ARRAY)
        glFramebufferTextureLayer(GL_FRAMEBUFFER, attachment, texture->texture, GLint(level), GLint(slice));
    else
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture->texture, GLint(level));
}

// Replays one command buffer in order.
class Replay
{
public:
    Replay(ExecutingBackend::State& state) : m_State(state) {}

    // The upload comes first and covers all passes, so the draws see the buffers' contents as they
    // are at this moment. The vertex array must be bound before any draw, because attribute
    // settings and the index buffer binding are stored in it.
    void Run(std::vector<Command>& commands)
    {
        UploadUsedRanges(commands);
        glBindVertexArray(m_State.vertexArray);
        for (Command& command : commands)
            Execute(command);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindVertexArray(0);
    }

private:
    // A plain pointer is enough: the command that set the binding holds the object, and the
    // commands outlive the replay.
    struct Binding
    {
        BufferObject* buffer = nullptr;
        uint64_t offset = 0;
    };

    // The bytes each draw reads of its buffers (vertex streams, constant blocks, indices), gathered
    // over the whole command buffer and sent once.
    void UploadUsedRanges(const std::vector<Command>& commands)
    {
        // Starts out empty, with begin at the largest value and end at 0, so the first min and max
        // take over the first span added.
        struct Range
        {
            uint64_t begin = ~uint64_t(0);
            uint64_t end = 0;
        };
        std::map<BufferObject*, Range> ranges;
        // Widens the buffer's one range to take in a further span. Spans of 64 to 128 and 256 to
        // 300 become 64 to 300, gap included, which costs some bytes but needs a single upload.
        // The end is cut to the buffer's length, so the upload never reads beyond it.
        auto add = [&](BufferObject* buffer, uint64_t begin, uint64_t end) {
            if (buffer == nullptr)
                return;
            Range& range = ranges[buffer];
            range.begin = std::min(range.begin, begin);
            range.end = std::max(range.end, std::min(end, buffer->length));
        };
        const RenderPipelineStateObject* pipeline = nullptr;
        Binding vertexBindings[kMaxBufferBindings];
        Binding fragmentBindings[kMaxBufferBindings];
        // Plain uniform arrays are set from the buffers' bytes in memory: only blocks need the GL mirror.
        auto addBlocks = [&](const GLPipeline* gl) {
            if (gl == nullptr)
                return;
            for (const GLPipeline::Block& block : gl->blocks)
            {
                if (block.plain)
                    continue;
                // Block sizes are rounded up to 16 bytes, 20 becoming 32, exactly as ApplyBlocks
                // rounds them when binding. The two must agree, or a draw would read bytes that
                // were not sent.
                const Binding& binding = (block.vertex ? vertexBindings : fragmentBindings)[block.bufferIndex];
                add(binding.buffer, binding.offset, binding.offset + (block.size + 15) / 16 * 16);
            }
        };
        // Adds what one draw reads with the bindings in force at that point. The lambdas capture
        // the bindings by reference, so they see the changes made by the commands walked so far.
        auto addDraw = [&](uint64_t lastVertex) {
            if (pipeline == nullptr)
                return;
            const RenderPipelineDescription& d = pipeline->description;
            auto* vertex = static_cast<const FunctionObject*>(d.vertexFunction.Get());
            if (vertex != nullptr)
                for (const auto& attribute : vertex->entry.attributes)
                {
                    const VertexAttributeDescription& a = d.vertexDescriptor.attributes[attribute.first];
                    const VertexLayoutDescription& layout = d.vertexDescriptor.layouts[a.bufferIndex];
                    const Binding& binding = vertexBindings[a.bufferIndex];
                    // The span runs from the binding's offset to the end of the attribute in the
                    // last vertex. With offset 256, attribute offset 12, stride 32, last vertex 2
                    // and an 8-byte format, it ends at 256 + 12 + 64 + 8 = 340. Without per-vertex
                    // stepping only the first element counts.
                    const uint64_t last = layout.stepFunction == kVertexStepFunctionPerVertex ? lastVertex : 0;
                    add(binding.buffer, binding.offset,
                        binding.offset + a.offset + last * layout.stride + VertexFormatSize(a.format));
                }
            addBlocks(static_cast<const GLPipeline*>(pipeline->backendResource.get()));
        };
        for (const Command& command : commands)
        {
            // Tracks pipeline and buffers just as Execute does later, including the reset at the
            // start of a pass. A change to how Execute binds buffers has to be made here as well,
            // or the wrong ranges are uploaded.
            switch (command.kind)
            {
            case CommandKind::BeginRenderPass:
                pipeline = nullptr;
                for (Binding& binding : vertexBindings)
                    binding = Binding();
                for (Binding& binding : fragmentBindings)
                    binding = Binding();
                break;
            case CommandKind::SetRenderPipelineState:
                pipeline = static_cast<const RenderPipelineStateObject*>(command.object.Get());
                break;
            case CommandKind::SetVertexBuffer:
            case CommandKind::SetFragmentBuffer:
            {
                Binding& binding = (command.kind == CommandKind::SetVertexBuffer ? vertexBindings
                                                                                 : fragmentBindings)[command.values[1]];
                binding.buffer = static_cast<BufferObject*>(command.object.Get());
                binding.offset = command.values[0];
                break;
            }
            // The last vertex is start + count - 1: a draw of 6 vertices from 3 ends at vertex 8.
            case CommandKind::DrawPrimitives: addDraw(command.values[1] + command.values[2] - 1); break;
            case CommandKind::DrawIndexedPrimitives:
            {
                // Six 16-bit indices at offset 100 occupy bytes 100 to 112.
                const uint64_t size = command.values[2] == kIndexTypeUInt32 ? 4 : 2;
                add(static_cast<BufferObject*>(command.object.Get()), command.values[3],
                    command.values[3] + command.values[1] * size);
                // The indices themselves are not scanned. values[4] is taken as the highest vertex
                // the draw reaches, so whoever records the draw must supply it.
                addDraw(command.values[4]);
                break;
            }
            default: break;
            }
        }
        for (const auto& [buffer, range] : ranges)
        {
            GLBuffer& mirror = m_State.Mirror(*buffer);
            // A range can still be empty when its binding starts at or past the buffer's end,
            // because only the end is clamped. The test also keeps the unsigned subtraction below
            // from wrapping.
            if (range.begin >= range.end)
                continue;
            glBindBuffer(GL_COPY_WRITE_BUFFER, mirror.name);
            glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(range.begin), GLsizeiptr(range.end - range.begin),
                            buffer->contents + range.begin);
        }
    }

    // The setters only store values, so their order before a draw is free and a value that is
    // replaced unused costs no GL call. For buffers values[0] is the offset and values[1] the
    // slot; for textures and samplers values[0] is the slot.
    void Execute(Command& command)
    {
        switch (command.kind)
        {
        case CommandKind::BeginRenderPass: BeginPass(*command.pass); break;
        case CommandKind::EndRenderPass: EndPass(); break;
        case CommandKind::SetRenderPipelineState:
            m_Pipeline = static_cast<RenderPipelineStateObject*>(command.object.Get());
            break;
        case CommandKind::SetDepthStencilState:
            m_DepthStencil = static_cast<DepthStencilStateObject*>(command.object.Get());
            break;
        case CommandKind::SetStencilReferenceValue: m_StencilReference = uint32_t(command.values[0]); break;
        case CommandKind::SetCullMode: m_CullMode = uint32_t(command.values[0]); break;
        case CommandKind::SetFrontFacingWinding: m_Winding = uint32_t(command.values[0]); break;
        case CommandKind::SetDepthBias:
            m_DepthBias = float(command.numbers[0]);
            m_SlopeScale = float(command.numbers[1]);
            break;
        case CommandKind::SetTriangleFillMode: break;  // OpenGL ES draws filled triangles only.
        case CommandKind::SetViewport: std::copy(command.numbers, command.numbers + 6, m_Viewport); break;
        case CommandKind::SetScissorRect: std::copy(command.values, command.values + 4, m_Scissor); break;
        case CommandKind::SetVertexBuffer:
        case CommandKind::SetFragmentBuffer:
        {
            Binding& binding = (command.kind == CommandKind::SetVertexBuffer ? m_VertexBuffers
                                                                             : m_FragmentBuffers)[command.values[1]];
            binding.buffer = static_cast<BufferObject*>(command.object.Get());
            binding.offset = command.values[0];
            break;
        }
        case CommandKind::SetVertexTexture: m_VertexTextures[command.values[0]] = command.object.Get(); break;
        case CommandKind::SetFragmentTexture: m_FragmentTextures[command.values[0]] = command.object.Get(); break;
        case CommandKind::SetVertexSamplerState: m_VertexSamplers[command.values[0]] = command.object.Get(); break;
        case CommandKind::SetFragmentSamplerState:
            m_FragmentSamplers[command.values[0]] = command.object.Get();
            break;
        case CommandKind::DrawPrimitives:
            if (PrepareDraw())
                glDrawArrays(PrimitiveOf(command.values[0]), GLint(command.values[1]), GLsizei(command.values[2]));
            break;
        case CommandKind::DrawIndexedPrimitives:
            if (PrepareDraw())
            {
                auto* indices = static_cast<BufferObject*>(command.object.Get());
                // Bound after PrepareDraw, with the vertex array in place. With an index buffer
                // bound, the pointer argument of glDrawElements is a byte offset into that buffer,
                // hence the cast of values[3].
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_State.Mirror(*indices).name);
                glDrawElements(PrimitiveOf(command.values[0]), GLsizei(command.values[1]),
                               command.values[2] == kIndexTypeUInt32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                               reinterpret_cast<const void*>(uintptr_t(command.values[3])));
            }
            break;
        case CommandKind::GenerateMipmaps:
            // Storage held in a renderbuffer has texture 0 and no mip levels, so it is skipped.
            // The bind changes the active unit, which ApplyTextures leaves at 0.
            if (GLTexture* texture = TextureOf(command.object); texture != nullptr && texture->texture != 0)
            {
                glBindTexture(texture->target, texture->texture);
                glGenerateMipmap(texture->target);
            }
            break;
        case CommandKind::CopyTexture: Copy(command); break;
        case CommandKind::BeginBlit:
        case CommandKind::EndBlit: break;
        }
    }

    void BeginPass(const RenderPassDescription& pass)
    {
        // Points into the command itself, so the command list must not change until EndPass clears
        // the pointer.
        m_Pass = &pass;
        glBindFramebuffer(GL_FRAMEBUFFER, m_State.passFramebuffer);
        GLenum drawBuffers[kMaxColorAttachments];
        int count = 0;
        for (int i = 0; i < kMaxColorAttachments; ++i)
        {
            // The framebuffer is shared by all passes, so what the last one attached is still
            // there. Each point is detached as texture and as renderbuffer before the new
            // attachment is made, or an unused slot would keep an old image.
            glFramebufferTexture2D(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + i), GL_TEXTURE_2D, 0, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GLenum(GL_COLOR_ATTACHMENT0 + i), GL_RENDERBUFFER, 0);
            if (i >= 4)
                continue;
            Attach(GLenum(GL_COLOR_ATTACHMENT0 + i), pass.colors[i].texture, pass.colors[i].level,
                   pass.colors[i].slice);
            // GL ES demands that entry i name attachment i or GL_NONE. With textures in slots 0
            // and 2 the list is attachment 0, none, attachment 2, and count is 3.
            drawBuffers[i] = pass.colors[i].texture ? GLenum(GL_COLOR_ATTACHMENT0 + i) : GL_NONE;
            if (pass.colors[i].texture)
                count = i + 1;
        }
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        m_HasDepth = static_cast<bool>(pass.depth.texture);
        // Stencil is used only together with depth. Both are then attached at the combined point
        // from the depth texture, whose storage must hold the two.
        m_HasStencil = static_cast<bool>(pass.stencil.texture) && m_HasDepth;
        if (m_HasDepth)
            Attach(m_HasStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, pass.depth.texture,
                   pass.depth.level, pass.depth.slice);
        glDrawBuffers(count, drawBuffers);
        // Clears obey the scissor rectangle, and a draw in an earlier pass leaves the test
        // enabled. PrepareDraw switches it on again.
        glDisable(GL_SCISSOR_TEST);
        std::vector<GLenum> discard;
        for (int i = 0; i < count; ++i)
        {
            const PassColorAttachmentDescription& color = pass.colors[i];
            if (!color.texture)
                continue;
            if (color.loadAction == kLoadActionClear)
            {
                // Clears also obey the write masks. Without this line a mask left by the last
                // draw, say red only, would leave the other channels uncleared; the depth and
                // stencil clears below open their masks for the same reason.
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                const GLfloat value[4] = {float(color.clearColor.red), float(color.clearColor.green),
                                          float(color.clearColor.blue), float(color.clearColor.alpha)};
                glClearBufferfv(GL_COLOR, i, value);
            }
            else if (color.loadAction == kLoadActionDontCare)
                discard.push_back(GLenum(GL_COLOR_ATTACHMENT0 + i));
        }
        if (m_HasDepth && pass.depth.loadAction == kLoadActionClear)
        {
            glDepthMask(GL_TRUE);
            const GLfloat depth = float(pass.depth.clearDepth);
            glClearBufferfv(GL_DEPTH, 0, &depth);
        }
        if (m_HasStencil && pass.stencil.loadAction == kLoadActionClear)
        {
            glStencilMask(0xFF);
            const GLint stencil = GLint(pass.stencil.clearStencil);
            glClearBufferiv(GL_STENCIL, 0, &stencil);
        }
        // Tells the driver that the old contents need not be brought in. An attachment whose load
        // action is neither clear nor don't care gets no call at all and keeps what it held.
        if (!discard.empty())
            glInvalidateFramebuffer(GL_FRAMEBUFFER, GLsizei(discard.size()), discard.data());
        // The pass takes its size from colour attachment 0 or, without one, from the depth
        // texture, at the mip level being drawn to. This size sets the default viewport and
        // scissor and is the area Resolve copies.
        auto* target = static_cast<TextureObject*>(pass.colors[0].texture ? pass.colors[0].texture.Get()
                                                                          : pass.depth.texture.Get());
        const uint64_t level = pass.colors[0].texture ? pass.colors[0].level : pass.depth.level;
        m_TargetWidth = target != nullptr ? target->LevelWidth(level) : 0;
        m_TargetHeight = target != nullptr ? target->LevelHeight(level) : 0;
        m_Viewport[0] = m_Viewport[1] = 0;
        m_Viewport[2] = double(m_TargetWidth);
        m_Viewport[3] = double(m_TargetHeight);
        m_Viewport[4] = 0.0;
        m_Viewport[5] = 1.0;
        m_Scissor[0] = m_Scissor[1] = 0;
        m_Scissor[2] = m_TargetWidth;
        m_Scissor[3] = m_TargetHeight;
        // A new pass starts from default state, as a new Metal encoder does. With the pipeline
        // null, PrepareDraw turns draws away until one is set in this pass.
        m_Pipeline = nullptr;
        m_DepthStencil = nullptr;
        m_CullMode = kCullModeNone;
        m_Winding = kWindingClockwise;
        m_DepthBias = m_SlopeScale = 0.0f;
        m_StencilReference = 0;
        for (Binding& binding : m_VertexBuffers)
            binding = Binding();
        for (Binding& binding : m_FragmentBuffers)
            binding = Binding();
    }

    // Carries out the store actions. Resolves run inside the loop and the discards are gathered
    // for afterwards, because a resolve has to read its samples first. An end without an open pass
    // does nothing.
    void EndPass()
    {
        if (m_Pass == nullptr)
            return;
        const RenderPassDescription& pass = *m_Pass;
        std::vector<GLenum> discard;
        for (int i = 0; i < 4; ++i)
        {
            const PassColorAttachmentDescription& color = pass.colors[i];
            if (!color.texture)
                continue;
            if (color.storeAction == kStoreActionMultisampleResolve && color.resolveTexture)
                Resolve(i, color);
            else if (color.storeAction == kStoreActionDontCare)
                discard.push_back(GLenum(GL_COLOR_ATTACHMENT0 + i));
        }
        // Depth and stencil share one attachment here, so it is discarded only when neither is
        // wanted. If stencil is to be stored, a depth action of don't care alone drops nothing.
        if (m_HasDepth && pass.depth.storeAction == kStoreActionDontCare &&
            (!m_HasStencil || pass.stencil.storeAction == kStoreActionDontCare))
            discard.push_back(m_HasStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT);
        if (!discard.empty())
        {
            glBindFramebuffer(GL_FRAMEBUFFER, m_State.passFramebuffer);
            glInvalidateFramebuffer(GL_FRAMEBUFFER, GLsizei(discard.size()), discard.data());
        }
        m_Pass = nullptr;
    }

    // Blitting from a multisample framebuffer to a single-sample one is how GL ES averages the
    // samples. It needs two framebuffers at once, and for such a blit both rectangles must match,
    // so no scaling is possible.
    void Resolve(int index, const PassColorAttachmentDescription& color)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_State.passFramebuffer);
        glReadBuffer(GLenum(GL_COLOR_ATTACHMENT0 + index));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_State.drawFramebuffer);
        GLTexture* resolve = TextureOf(color.resolveTexture);
        if (resolve != nullptr && resolve->texture != 0)
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolve->texture,
                                   GLint(color.resolveLevel));
        const GLint w = GLint(m_TargetWidth);
        const GLint h = GLint(m_TargetHeight);
        // A blit is cut by the scissor too, and the last draw's rectangle would leave part of the
        // target unresolved.
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Restores the pass framebuffer for both reading and drawing, since EndPass may go on to
        // resolve another attachment.
        glBindFramebuffer(GL_FRAMEBUFFER, m_State.passFramebuffer);
    }

    void Copy(const Command& command)
    {
        GLTexture* from = TextureOf(command.object);
        GLTexture* to = TextureOf(command.object2);
        if (from == nullptr || to == nullptr || from->texture == 0 || to->texture == 0)
            return;
        // Layout as used here: 1 is the source level, 2 and 3 the source corner, 5 and 6 the width
        // and height, 9 the target level, 10 and 11 the target corner.
        const uint64_t* v = command.values;
        // The copy reads through a framebuffer of its own, so the attachments of the pass
        // framebuffer stay untouched. GL takes the pixels from the read framebuffer and writes
        // them to the texture bound on the active unit.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_State.readFramebuffer);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from->texture, GLint(v[1]));
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glBindTexture(GL_TEXTURE_2D, to->texture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, GLint(v[9]), GLint(v[10]), GLint(v[11]), GLint(v[2]), GLint(v[3]),
                            GLsizei(v[5]), GLsizei(v[6]));
    }

    // Puts all remembered state into GL, and returns false when there is nothing to draw with: no
    // pass, no pipeline, or no linked program behind it. The caller must then skip its draw call.
    bool PrepareDraw()
    {
        if (m_Pipeline == nullptr || m_Pass == nullptr)
            return false;
        auto* pipeline = static_cast<GLPipeline*>(m_Pipeline->backendResource.get());
        if (pipeline == nullptr || pipeline->program == 0)
            return false;
        const RenderPipelineDescription& d = m_Pipeline->description;
        // The program must be current before ApplyBlocks, because glUniform4uiv writes to
        // whichever program is in use.
        glUseProgram(pipeline->program);
        ApplyBlend(d.colors[0]);
        ApplyDepthStencil();
        ApplyRaster();
        glViewport(GLint(m_Viewport[0]), GLint(m_Viewport[1]), GLsizei(m_Viewport[2]), GLsizei(m_Viewport[3]));
        glDepthRangef(float(m_Viewport[4]), float(m_Viewport[5]));
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(m_Scissor[0]), GLint(m_Scissor[1]), GLsizei(m_Scissor[2]), GLsizei(m_Scissor[3]));
        ApplyAttributes(*pipeline, d.vertexDescriptor);
        ApplyBlocks(*pipeline);
        ApplyTextures(*pipeline);
        return true;
    }

    // GL ES sets these for all draw buffers at once, so the settings of colour slot 0 govern the
    // whole draw. The mask is set whether or not blending is on, as it also limits unblended
    // writes.
    void ApplyBlend(const PipelineColorAttachmentDescription& color)
    {
        if (color.blendingEnabled)
        {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(BlendFactorOf(color.sourceRGBBlendFactor), BlendFactorOf(color.destinationRGBBlendFactor),
                                BlendFactorOf(color.sourceAlphaBlendFactor),
                                BlendFactorOf(color.destinationAlphaBlendFactor));
            glBlendEquationSeparate(BlendOperationOf(color.rgbBlendOperation),
                                    BlendOperationOf(color.alphaBlendOperation));
        }
        else
            glDisable(GL_BLEND);
        const uint32_t mask = color.writeMask;
        glColorMask((mask & kColorWriteMaskRed) != 0, (mask & kColorWriteMaskGreen) != 0,
                    (mask & kColorWriteMaskBlue) != 0, (mask & kColorWriteMaskAlpha) != 0);
    }

    void ApplyDepthStencil()
    {
        // Stands in when no depth-stencil state was set. It is declared at function level because
        // d may refer to it until the end.
        DepthStencilDescription none;
        const DepthStencilDescription& d = m_DepthStencil != nullptr ? m_DepthStencil->description : none;
        if (m_HasDepth)
        {
            // Enabled even for a comparison that always passes, since GL writes no depth while the
            // test is off. Whether depth is written is decided by the mask alone.
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(CompareOf(d.depthCompareFunction));
            glDepthMask(d.depthWriteEnabled ? GL_TRUE : GL_FALSE);
        }
        else
            glDisable(GL_DEPTH_TEST);
        if (!m_HasStencil || (!d.hasFrontFaceStencil && !d.hasBackFaceStencil))
        {
            glDisable(GL_STENCIL_TEST);
            return;
        }
        glEnable(GL_STENCIL_TEST);
        // Sets one side of the triangles. A side without a description of its own gets the default
        // one, so settings from an earlier draw do not linger there. Both sides share the one
        // reference value.
        auto face = [&](GLenum which, bool has, const StencilDescription& stencil) {
            StencilDescription always;
            const StencilDescription& s = has ? stencil : always;
            glStencilFuncSeparate(which, CompareOf(s.compareFunction), GLint(m_StencilReference), s.readMask);
            glStencilOpSeparate(which, StencilOperationOf(s.stencilFailureOperation),
                                StencilOperationOf(s.depthFailureOperation),
                                StencilOperationOf(s.depthStencilPassOperation));
            glStencilMaskSeparate(which, s.writeMask);
        };
        face(GL_FRONT, d.hasFrontFaceStencil, d.frontFaceStencil);
        face(GL_BACK, d.hasBackFaceStencil, d.backFaceStencil);
    }

    void ApplyRaster()
    {
        if (m_CullMode == kCullModeNone)
            glDisable(GL_CULL_FACE);
        else
        {
            glEnable(GL_CULL_FACE);
            glCullFace(m_CullMode == kCullModeFront ? GL_FRONT : GL_BACK);
        }
        // The flipped y turns every triangle round.
        glFrontFace(m_Winding == kWindingClockwise ? GL_CCW : GL_CW);
        // GL takes the slope factor first and the constant second, the reverse of the order in
        // which the command records them.
        if (m_DepthBias != 0.0f || m_SlopeScale != 0.0f)
        {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(m_SlopeScale, m_DepthBias);
        }
        else
            glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Points the pipeline's vertex inputs at the mirrors of the bound buffers. A location whose
    // slot is empty is passed over, and the loop at the end switches off any array it had from an
    // earlier draw.
    void ApplyAttributes(const GLPipeline& pipeline, const VertexDescription& vertex)
    {
        uint32_t enabled = 0;
        for (int location : pipeline.attributes)
        {
            const VertexAttributeDescription& a = vertex.attributes[location];
            const VertexLayoutDescription& layout = vertex.layouts[a.bufferIndex];
            const Binding& binding = m_VertexBuffers[a.bufferIndex];
            if (binding.buffer == nullptr)
                continue;
            const AttributeFormat format = AttributeFormatOf(a.format);
            // A constant attribute has one value for the whole draw: with its array disabled, GL
            // hands the shader the value set here. Components not supplied keep 0, 0, 0, 1, so a
            // float2 arrives as x, y, 0, 1.
            if (layout.stepFunction == kVertexStepFunctionConstant)
            {
                float values[4] = {0.0f, 0.0f, 0.0f, 1.0f};
                const uint64_t at = binding.offset + a.offset;
                if (format.type == GL_FLOAT && at + uint64_t(format.size) * 4 <= binding.buffer->length)
                    std::memcpy(values, binding.buffer->contents + at, size_t(format.size) * 4);
                glDisableVertexAttribArray(GLuint(location));
                glVertexAttrib4fv(GLuint(location), values);
                continue;
            }
            // glVertexAttribPointer remembers the buffer bound to GL_ARRAY_BUFFER when it is
            // called, so each attribute binds its own first.
            glBindBuffer(GL_ARRAY_BUFFER, m_State.Mirror(*binding.buffer).name);
            glEnableVertexAttribArray(GLuint(location));
            glVertexAttribPointer(GLuint(location), format.size, format.type, format.normalized, GLsizei(layout.stride),
                                  reinterpret_cast<const void*>(uintptr_t(binding.offset + a.offset)));
            enabled |= 1u << location;
        }
        // Switches off just the arrays the last draw used and this one does not. If locations 0,
        // 1, 2 were on (7) and now 0 and 3 are (9), then 7 & ~9 = 6 disables 1 and 2. The mask is
        // kept in the shared state because the vertex array outlives this replay.
        for (int location = 0; location < 16; ++location)
            if ((m_State.enabledAttributes & ~enabled & (1u << location)) != 0)
                glDisableVertexAttribArray(GLuint(location));
        m_State.enabledAttributes = enabled;
    }

    void ApplyBlocks(const GLPipeline& pipeline)
    {
        // Starts again at 0 for each draw. GL carries out copies and draws in the order issued, so
        // an earlier draw has its bytes before they are overwritten.
        GLintptr scratchOffset = 0;
        for (const GLPipeline::Block& block : pipeline.blocks)
        {
            const Binding& binding = (block.vertex ? m_VertexBuffers : m_FragmentBuffers)[block.bufferIndex];
            if (binding.buffer == nullptr)
                continue;
            if (block.plain)
            {
                SetPlainBlock(block, binding);
                continue;
            }
            const GLsizeiptr size = GLsizeiptr((block.size + 15) / 16 * 16);
            GLBuffer& mirror = m_State.Mirror(*binding.buffer);
            // GL accepts a uniform range only at a multiple of its alignment. If that is 256,
            // offset 512 can be bound directly and offset 272 cannot. A block whose rounded size
            // would pass the buffer's end also takes the longer way.
            const bool aligned = binding.offset % uint64_t(m_State.uniformAlignment) == 0;
            const bool fits = binding.offset + uint64_t(size) <= binding.buffer->length;
            if (aligned && fits)
            {
                glBindBufferRange(GL_UNIFORM_BUFFER, block.bindingPoint, mirror.name, GLintptr(binding.offset), size);
                continue;
            }
            // A block at an offset GL cannot bind goes through the scratch buffer.
            const GLsizeiptr available = GLsizeiptr(binding.buffer->length - binding.offset);
            glBindBuffer(GL_COPY_READ_BUFFER, mirror.name);
            glBindBuffer(GL_COPY_WRITE_BUFFER, m_State.uniformScratch);
            glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, GLintptr(binding.offset), scratchOffset,
                                std::min(size, available));
            glBindBufferRange(GL_UNIFORM_BUFFER, block.bindingPoint, m_State.uniformScratch, scratchOffset, size);
            // Moves on to the next bindable offset. With an alignment of 256, a block of 80 bytes
            // advances it by 256.
            scratchOffset += (size + m_State.uniformAlignment - 1) / m_State.uniformAlignment * m_State.uniformAlignment;
        }
    }

    // The words of a plain block straight from the buffer's bytes (a copy when they would pass its end).
    void SetPlainBlock(const GLPipeline::Block& block, const Binding& binding)
    {
        // GL gives -1 for a uniform the linked program does not have, so there is nothing to set.
        if (block.location < 0)
            return;
        // Counts 16-byte vectors, rounded up: a block of 36 bytes needs 3.
        const uint32_t words = (block.size + 15) / 16;
        // Buffers hold whole 16-byte words.
        const uint64_t held = (binding.buffer->length + 15) / 16 * 16;
        const uint8_t* bytes = binding.buffer->contents + binding.offset;
        // The cast to GLuint below needs an offset divisible by 4, and the read must stay inside
        // the allocation. With length 40, held is 48; 3 vectors from offset 16 would end at 64, so
        // 24 bytes are copied and the other 24 stay zero.
        if (binding.offset % 4 != 0 || binding.offset + uint64_t(words) * 16 > held)
        {
            m_PlainCopy.assign(size_t(words) * 16, 0);
            if (binding.offset < binding.buffer->length)
                std::memcpy(m_PlainCopy.data(), bytes,
                            size_t(std::min<uint64_t>(uint64_t(words) * 16, binding.buffer->length - binding.offset)));
            bytes = m_PlainCopy.data();
        }
        glUniform4uiv(block.location, GLsizei(words), reinterpret_cast<const GLuint*>(bytes));
    }

    // Binds texture and sampler for each unit the program samples. The two have separate slots, so
    // one sampler state can serve several textures.
    void ApplyTextures(const GLPipeline& pipeline)
    {
        for (const GLPipeline::Sampler& sampler : pipeline.samplers)
        {
            Object* textureObject = (sampler.vertex ? m_VertexTextures : m_FragmentTextures)[sampler.textureIndex];
            Object* samplerObject = (sampler.vertex ? m_VertexSamplers : m_FragmentSamplers)[sampler.samplerIndex];
            glActiveTexture(GLenum(GL_TEXTURE0 + sampler.unit));
            auto* texture = static_cast<TextureObject*>(textureObject);
            auto* gl = texture != nullptr ? static_cast<GLTexture*>(texture->backendResource.get()) : nullptr;
            if (gl != nullptr && gl->texture != 0)
                glBindTexture(gl->target, gl->texture);
            auto* state = static_cast<SamplerStateObject*>(samplerObject);
            auto* glSampler = state != nullptr ? static_cast<GLSampler*>(state->backendResource.get()) : nullptr;
            // Takes the plain unit number, unlike glActiveTexture. Sampler 0 makes GL use the
            // texture's own parameters, which also removes a sampler left on the unit by an
            // earlier draw.
            glBindSampler(GLuint(sampler.unit), glSampler != nullptr ? glSampler->sampler : 0);
        }
        // Mipmap generation and copies bind their texture to the active unit, so it goes back to a
        // known one.
        glActiveTexture(GL_TEXTURE0);
    }

    ExecutingBackend::State& m_State;
    // Set only between BeginPass and EndPass; PrepareDraw uses it to tell whether a pass is open.
    const RenderPassDescription* m_Pass = nullptr;
    bool m_HasDepth = false;
    bool m_HasStencil = false;
    uint64_t m_TargetWidth = 0;
    uint64_t m_TargetHeight = 0;
    RenderPipelineStateObject* m_Pipeline = nullptr;
    DepthStencilStateObject* m_DepthStencil = nullptr;
    uint32_t m_StencilReference = 0;
    uint32_t m_CullMode = kCullModeNone;
    uint32_t m_Winding = kWindingClockwise;
    float m_DepthBias = 0.0f;
    float m_SlopeScale = 0.0f;
    // x, y, width, height, near and far, in the order of the command's numbers.
    double m_Viewport[6] = {};
    uint64_t m_Scissor[4] = {};
    Binding m_VertexBuffers[kMaxBufferBindings];
    Binding m_FragmentBuffers[kMaxBufferBindings];
    // Indexed by the slot the command names, not by GL unit; ApplyTextures maps one to the other
    // through the pipeline's sampler list.
    Object* m_VertexTextures[kMaxTextureBindings] = {};
    Object* m_FragmentTextures[kMaxTextureBindings] = {};
    Object* m_VertexSamplers[kMaxSamplerBindings] = {};
    Object* m_FragmentSamplers[kMaxSamplerBindings] = {};
    // Kept as a member so that its memory is reused from block to block. GL copies uniform values
    // during the call, so overwriting it for the next block is fine.
    std::vector<uint8_t> m_PlainCopy;
};
}  // namespace

// Uses a fresh Replay each time, so no binding or pipeline carries over between command buffers.
// What does carry over, the mirrors and the mask of enabled arrays, is in state.
void ReplayCommands(ExecutingBackend::State& state, std::vector<Command>& commands)
{
    Replay(state).Run(commands);
}
}  // namespace mtl
