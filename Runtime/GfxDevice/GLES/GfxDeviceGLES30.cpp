/*
 * Implements the OpenGL ES 3.0 device over the ES 2.0 one, sharing its state cache but replacing
 * framebuffers, uniform blocks, buffers and immediate drawing. Block uniforms are written to
 * shadow copies, which FinishProgramUniforms uploads and binds. Surfaces are combined into
 * framebuffers by a manager made on first use, and a null active framebuffer stands for the
 * default target. The creation function runs the context hook and fills the caps before
 * constructing the device, since later code reads them. After a context loss,
 * ResetDynamicResources forgets GL names instead of deleting them.
 */
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Clock.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES/DynamicGLES3VBO.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionProgram.h"
#include "Runtime/GfxDevice/GLES/FramebufferGLES30.h"
#include "Runtime/GfxDevice/GLES/GLES2TextureUpload.h"
#include "Runtime/GfxDevice/GLES/GLES3VBO.h"
#include "Runtime/GfxDevice/GLES/GlesCaps.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GpuProgramHeaders.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/GLES/TransformFeedbackSkinning.h"
#include "Runtime/GfxDevice/GLES/TransformFeedbackSkinningInfo.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES3.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES2.h"
#include "Runtime/GfxDevice/GfxDeviceShellHooks.h"
#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/ReloadGraphicsResources.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"

namespace gfxdevicegles30_detail
{
const int kImmediateVertexBytes3 = int(sizeof(ImmediateVertexGLES));
// Immediate lists at least this large are uploaded; smaller ones draw from client memory.
const int kImmediateUploadBytes = 2048;
const int kImmediateQuadCount3 = 512;
const GLenum kTextureMaxAnisotropyGLES3 = 0x84FE;

// Zero marks a dimension without a target; callers then skip the GL calls that need one.
GLenum TextureTargetGLES3(int dimension)
{
    switch (dimension)
    {
    case kTexDim2D: return GL_TEXTURE_2D;
    case kTexDim3D: return GL_TEXTURE_3D;
    case kTexDimCube: return GL_TEXTURE_CUBE_MAP;
    default: return 0;
    }
}

// Packs the binding index into the low 16 bits and the size into the high 16: index 2 with 256
// bytes gives 0x01000002. Writers and the flush get the size back by shifting, so both values must
// fit in 16 bits, which RegisterConstantBuffer enforces.
uint32_t UniformBufferKey(int index, int size)
{
    return (uint32_t(index) & 0xFFFFu) | (uint32_t(size) << 16);
}

// Forms the key under which a buffer's memory is tracked; name 5 gives 0xB0000005. Registering and
// unregistering must build it the same way or the record would stay behind.
uint64_t UniformBufferMemoryKey(uint32_t name)
{
    return 0xB0000000ull | name;
}

// A plain or cube renderbuffer, with samples clamped to 1 up to the device maximum.
RenderSurfaceGLES30* MakeRenderBufferSurface(TextureID texture, uint32_t format, int width, int height, int samples,
                                             TextureDimension dimension)
{
    // The inner maximum keeps the upper bound at 1 or more, because std::clamp needs its bounds in
    // order. A request for 8 samples on a device with 4 gives 4; a device reporting 0 gives 1.
    const int clamped = std::clamp(samples, 1, std::max(GetDeviceCaps().maxSamples, 1));
    RenderSurfaceGLES30* surface = nullptr;
    if (dimension == kTexDimCube)
        surface = NewObject<RenderBufferCubeGLES30>(kMemGfxDevice, format, width, height, clamped);
    else
        surface = NewObject<RenderBufferGLES30>(kMemGfxDevice, format, width, height, clamped, 0u);
    surface->textureID = texture;
    return surface;
}

RenderSurfaceGLES30* AsGLES3(RenderSurfaceHandle surface)
{
    return static_cast<RenderSurfaceGLES30*>(surface);
}
}

using namespace gfxdevicegles30_detail;

GfxDeviceGLES30::GfxDeviceGLES30() : GfxDeviceGLES20(SharedSetUp())
{
    ConsolePrintf("Creating OpenGL ES 3.0 graphics device\n");
    m_FixedFunctionVersion = 300;
    InvalidateState();
    m_Renderer = kGfxRendererOpenGLES30;
    m_BackBufferColorDummy = NewObject<DummyRenderSurfaceGLES30>(kMemGfxDevice, 0, 0);
    m_BackBufferColorDummy->isColor = true;
    m_BackBufferColorDummy->backBuffer = true;
    m_BackBufferDepthDummy = NewObject<DummyRenderSurfaceGLES30>(kMemGfxDevice, 0, 0);
    m_BackBufferDepthDummy->backBuffer = true;
    SetBackBufferColorSurface(m_BackBufferColorDummy);
    SetBackBufferDepthSurface(m_BackBufferDepthDummy);
    // Has to exist for the whole life of the device: ResetDynamicResources uses it without a null
    // test and skinning infos are built on a reference to it.
    m_TFSkinning = NewObject<TransformFeedbackSkinning>(kMemGfxDevice, *this);
}

// Objects holding GL resources go first and the data buffer pool is emptied last, so that a buffer
// released on the way, such as the quad index buffer, is still handled by a working pool.
GfxDeviceGLES30::~GfxDeviceGLES30()
{
    DeleteObject(m_TFSkinning, kMemGfxDevice);
    ClearFixedFunctionCaches();
    DeleteUniformBuffers(true);
    ReleaseImmediateQuadBuffer(false);
    DeleteObject(m_DynamicVBO3, kMemGfxDevice);
    DeleteObject(m_Framebuffers, kMemGfxDevice);
    DeleteObject(m_BackBufferColorDummy, kMemGfxDevice);
    DeleteObject(m_BackBufferDepthDummy, kMemGfxDevice);
    // The pool serves this device's context alone.
    GetDataBufferPool().ReleaseAll();
}

// The base class resets the shared cache, then the ES 3.0 state follows. The quad index buffer is
// given up too and ImmediateEnd fetches a new one when quads are next drawn. Uniform blocks keep
// their data; just the record of what is bound is cleared.
void GfxDeviceGLES30::InvalidateState()
{
    GfxDeviceGLES20::InvalidateState();
    ReleaseImmediateQuadBuffer(false);
    m_ActiveFramebuffer = nullptr;
    DisableAllVertexAttributesGLES3();
    ResetUniformBufferBindings();
}

// Pass true for forget when the context is gone and the GL name with it; ResetDynamicResources
// does so. The pointer is cleared in both cases, which makes a second call do nothing.
void GfxDeviceGLES30::ReleaseImmediateQuadBuffer(bool forget)
{
    if (m_ImmediateQuadBuffer == nullptr)
        return;
    if (forget)
        ForgetAndFreeDataBuffer(m_ImmediateQuadBuffer);
    else
        ReleaseDataBuffer(m_ImmediateQuadBuffer);
    m_ImmediateQuadBuffer = nullptr;
}

DeviceDepthState* GfxDeviceGLES30::CreateDepthState(const GfxDepthState& state)
{
    DeviceDepthStateGLES* object = static_cast<DeviceDepthStateGLES*>(GfxDeviceGLES20::CreateDepthState(state));
    // Overrides the base translation: a disabled comparison becomes GL_NEVER, so no fragment
    // passes if the depth test is on with this state.
    if (state.depthFunc == kFuncDisabled)
        object->depthFunc = GL_NEVER;
    return object;
}

DeviceStencilState* GfxDeviceGLES30::CreateStencilState(const GfxStencilState& state)
{
    DeviceStencilStateGLES* object = static_cast<DeviceStencilStateGLES*>(GfxDeviceGLES20::CreateStencilState(state));
    // Front and back faces are handled apart, so one face may be disabled while the other keeps
    // its comparison.
    if (state.stencilFuncFront == kFuncDisabled)
        object->stencilFuncFront = GL_NEVER;
    if (state.stencilFuncBack == kFuncDisabled)
        object->stencilFuncBack = GL_NEVER;
    return object;
}

bool GfxDeviceGLES30::ActiveHasColor() const
{
    // A null active framebuffer is the default target, which counts as having colour. A depth-only
    // framebuffer gives false, and that masks colour writes in SetBlendState and removes the
    // colour bit in Clear.
    return m_ActiveFramebuffer == nullptr || m_ActiveFramebuffer->FirstColor() != nullptr;
}

void GfxDeviceGLES30::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    if (state == nullptr)
        return;
    const GfxBlendState& desc = state->sourceState;
    ApplyColorMask(ActiveHasColor() ? int(desc.renderTargetWriteMask) : 0);
    // Factors One and Zero for both colour and alpha count as blending off. The factors and
    // equations last sent then stay as they were, since GL doesn't use them while blending is
    // disabled.
    const bool blendOff = desc.srcBlend == kBlendOne && desc.dstBlend == kBlendZero && desc.srcBlendAlpha == kBlendOne
        && desc.dstBlendAlpha == kBlendZero;
    if (!blendOff)
    {
        ApplyBlendFactors(TranslateBlendMode(desc.srcBlend), TranslateBlendMode(desc.dstBlend),
                          TranslateBlendMode(desc.srcBlendAlpha), TranslateBlendMode(desc.dstBlendAlpha));
        ApplyBlendEquations(TranslateBlendOperation(desc.blendOp), TranslateBlendOperation(desc.blendOpAlpha));
    }
    ApplyBlendEnabled(!blendOff);
    ApplyAlphaTest(desc.alphaTest, alphaRef);
}

void GfxDeviceGLES30::Clear(int clearFlags, const ColorRGBA& color, float depth, int stencil)
{
    if (!ActiveHasColor())
        clearFlags &= ~kClearColor;
    ClearBuffers(clearFlags, color, depth, stencil);
}

void GfxDeviceGLES30::SetViewport(int x, int y, int width, int height)
{
    const int32_t rect[4] = { x, y, width, height };
    std::copy(rect, rect + 4, m_Cache.viewport);
    GL().Viewport(x, y, width, height);
}

void GfxDeviceGLES30::SetScissorRect(int x, int y, int width, int height)
{
    // Comparing with 1 rather than testing for zero makes an unknown cached value enable the test
    // as well. The rectangle itself is sent on each call.
    if (m_Cache.scissorEnabled != 1)
    {
        GL().Enable(GL_SCISSOR_TEST);
        m_Cache.scissorEnabled = 1;
    }
    const int32_t rect[4] = { x, y, width, height };
    std::copy(rect, rect + 4, m_Cache.scissorRect);
    GL().Scissor(x, y, width, height);
}

void GfxDeviceGLES30::SetTexture(ShaderType, int unit, int, TextureID texture, TextureDimension dimension,
                                 float mipBias)
{
    if (dimension == kTexDimDeprecated1D || unit < 0 || unit >= kGLESMaxTextureUnits)
        return;
    const uint32_t name = uint32_t(TextureNameMap::Lookup(texture));
    // A texture without a GL name leaves the unit's binding as it is.
    if (name == 0)
        return;
    TextureUnitCache& cache = m_Cache.textureUnits[unit];
    if (unit < m_Cache.textureUnitCount && name == cache.textureName)
        return;
    // The real device can be another object than this one. If it is a GLES device, the unit is
    // switched through it so that its cached active unit agrees with GL; the renderer check is
    // what makes the cast valid.
    GfxDevice* real = GetRealGfxDevice();
    GfxDeviceGLES20* active = real != nullptr && (real->GetRenderer() == kGfxRendererOpenGLES30
                                                  || real->GetRenderer() == kGfxRendererOpenGLES20)
        ? static_cast<GfxDeviceGLES20*>(real)
        : this;
    active->SetActiveTextureUnit(unit);
    if (const GLenum target = TextureTargetGLES3(dimension))
        GL().BindTexture(target, name);
    RecordTextureBinding(unit, name, dimension);
    // Positive infinity means keep the unit's stored bias. Other values replace it, including 0
    // and negative infinity.
    if (!(std::isinf(mipBias) && mipBias > 0.0f))
        cache.mipBias = mipBias;
}

void GfxDeviceGLES30::RegisterConstantBuffer(int bindingIndex, int size)
{
    if (bindingIndex < 0 || bindingIndex > 0xFFFF || size <= 0 || size > 0xFFFF)
    {
        ErrorString(FormatString("Uniform buffer %d of %d bytes is out of range", bindingIndex, size));
        return;
    }
    const uint32_t key = UniformBufferKey(bindingIndex, size);
    // Registering the same index and size again is a no-op, so programs with a matching block
    // share one buffer. The same index with another size is a different key and gets a buffer of
    // its own.
    for (const UniformBuffer& entry : m_UniformBuffers)
        if (entry.key == key)
            return;
    UniformBuffer entry;
    entry.key = key;
    // The entry holds this memory as a raw pointer and DeleteUniformBuffers frees it, so entries
    // mustn't be removed from the list by other means.
    entry.shadow = static_cast<uint8_t*>(AllocateWithLabel(size_t(size), 16, kMemGfxDevice));
    std::memset(entry.shadow, 0, size_t(size));
    GL().GenBuffers(1, &entry.buffer);
    GL().BindBuffer(GL_UNIFORM_BUFFER, entry.buffer);
    GL().BufferData(GL_UNIFORM_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
    MemoryManager::RegisterAllocation(UniformBufferMemoryKey(entry.buffer), size_t(size), nullptr, "", __LINE__);
    m_UniformBuffers.push_back(entry);
}

// Returns null for a block that was not registered. The pointer leads into a vector, so it must
// not be kept across RegisterConstantBuffer, which may move the entries.
GfxDeviceGLES30::UniformBuffer* GfxDeviceGLES30::FindUniformBuffer(int bindingIndex, int size)
{
    const uint32_t key = UniformBufferKey(bindingIndex, size);
    for (UniformBuffer& entry : m_UniformBuffers)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

// Changes the shadow copy alone; the GL buffer follows at the next FlushUniformBuffers.
void GfxDeviceGLES30::WriteUniformBuffer(UniformBuffer& buffer, int offset, const void* data, int bytes)
{
    const int size = int(buffer.key >> 16);
    // Writes that don't fit are dropped whole. Subtracting on the right avoids overflow in offset
    // plus bytes: in a 256-byte block a 64-byte matrix fits at offset 192 but not at 196.
    if (offset < 0 || bytes < 0 || offset > size - bytes)
        return;
    // Unchanged data leaves the dirty flag as it is, which saves an upload when the same matrix is
    // set for draw after draw.
    if (std::memcmp(buffer.shadow + offset, data, size_t(bytes)) == 0)
        return;
    std::memcpy(buffer.shadow + offset, data, size_t(bytes));
    buffer.dirty = true;
}

void GfxDeviceGLES30::FlushUniformBuffers()
{
    for (UniformBuffer& entry : m_UniformBuffers)
    {
        if (!entry.dirty)
            continue;
        GL().BindBuffer(GL_UNIFORM_BUFFER, entry.buffer);
        // The whole block is sent even if a few bytes changed. The bind above uses the general
        // uniform buffer target, so the indexed bindings recorded in m_BoundUniformBuffers stay as
        // they are.
        GL().BufferSubData(GL_UNIFORM_BUFFER, 0, GLsizeiptr(entry.key >> 16), entry.shadow);
        entry.dirty = false;
    }
}

void GfxDeviceGLES30::ResetUniformBufferBindings()
{
    // An empty list means no binding is known, so FinishProgramUniforms binds each block again the
    // next time it is needed.
    m_BoundUniformBuffers.clear();
}

// Goes from the entry to the program's block and from there to the registered buffer. Null comes
// back if either step finds nothing, and the callers then skip the write.
GfxDeviceGLES30::UniformBuffer* GfxDeviceGLES30::FindBlockOfEntry(const ProgramParamSet& params,
                                                                  const BuiltinProgramParams::Entry& entry)
{
    // A built-in entry names its block by the block's property name ID.
    for (const ProgramConstantBuffer& block : params.GetConstantBuffers())
        if (block.nameID == entry.bufferIndex)
            return FindUniformBuffer(block.bindIndex, block.size);
    return nullptr;
}

void GfxDeviceGLES30::SetBuiltinMatrix(const ProgramParamSet& params, const BuiltinProgramParams::Entry& entry,
                                       const Matrix4x4f& matrix)
{
    // The sign of bufferIndex decides what location means: below zero it is a GL uniform location
    // and the value is sent at once; otherwise it is a byte offset into the block's shadow copy.
    if (entry.bufferIndex < 0)
    {
        GL().UniformMatrix4fv(entry.location, 1, GL_FALSE, matrix.GetPtr());
        return;
    }
    if (UniformBuffer* buffer = FindBlockOfEntry(params, entry))
        WriteUniformBuffer(*buffer, entry.location, matrix.GetPtr(), 64);
}

void GfxDeviceGLES30::SetBuiltinNormalMatrix(const ProgramParamSet& params, const BuiltinProgramParams::Entry& entry,
                                             const float upperLeft[9])
{
    if (entry.bufferIndex < 0)
    {
        GL().UniformMatrix3fv(entry.location, 1, GL_FALSE, upperLeft);
        return;
    }
    // A mat3 in a block is three columns of four floats.
    const float columns[12] = { upperLeft[0], upperLeft[1], upperLeft[2], 0, upperLeft[3], upperLeft[4],
                                upperLeft[5], 0, upperLeft[6], upperLeft[7], upperLeft[8], 0 };
    // The padded form takes 48 bytes against 36 for the plain one. The second column, upperLeft[3]
    // onward, therefore starts 16 bytes after the entry's offset.
    if (UniformBuffer* buffer = FindBlockOfEntry(params, entry))
        WriteUniformBuffer(*buffer, entry.location, columns, int(sizeof(columns)));
}

void GfxDeviceGLES30::FinishProgramUniforms(const ProgramParamSet& params)
{

    // Uploads all dirty blocks, including those of other programs, before this program's blocks
    // are bound. It has to run after the last uniform write and before the draw, or the draw would
    // see old values.
    FlushUniformBuffers();
    for (const ProgramConstantBuffer& block : params.GetConstantBuffers())
    {
        UniformBuffer* buffer = FindUniformBuffer(block.bindIndex, block.size);
        if (buffer == nullptr || block.bindIndex < 0)
            continue;
        // Slots are added as needed and start at 0, which no generated buffer has as its name.
        // Binding index 3 on an empty list makes four slots and leads to a bind.
        if (size_t(block.bindIndex) >= m_BoundUniformBuffers.size())
            m_BoundUniformBuffers.resize(size_t(block.bindIndex) + 1, 0);
        if (m_BoundUniformBuffers[size_t(block.bindIndex)] == buffer->buffer)
            continue;
        GL().BindBufferBase(GL_UNIFORM_BUFFER, GLuint(block.bindIndex), buffer->buffer);
        m_BoundUniformBuffers[size_t(block.bindIndex)] = buffer->buffer;
    }
}

// Pass false when the context was lost: the old names are then dead, and deleting them could hit
// new buffers that got the same numbers. Shadow memory and tracking records are released either
// way.
void GfxDeviceGLES30::DeleteUniformBuffers(bool deleteBuffers)
{
    for (UniformBuffer& entry : m_UniformBuffers)
    {
        if (entry.buffer != 0)
        {
            MemoryManager::UnregisterAllocation(UniformBufferMemoryKey(entry.buffer));
            if (deleteBuffers)
                GL().DeleteBuffers(1, &entry.buffer);
        }
        FreeWithLabel(entry.shadow, kMemGfxDevice);
    }
    m_UniformBuffers.clear();
}

VBO* GfxDeviceGLES30::CreateVBO()
{
    GLES3VBO* vbo = NewObject<GLES3VBO>(kMemGfxDevice, *this);
    RegisterVBO(vbo);
    return vbo;
}

// The cast is unchecked, so the object must be one made by CreateVBO. Null is accepted.
void GfxDeviceGLES30::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    GLES3VBO* buffer = static_cast<GLES3VBO*>(vbo);
    DeleteObject(buffer, kMemGfxDevice);
}

void GfxDeviceGLES30::SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap,
                                       int anisoLevel, bool hasMipmaps)
{
    const GLenum target = TextureTargetGLES3(dimension);
    // The name has to exist before SetTexture, which ignores a texture without one. It is created
    // even for a dimension that has no target, where no parameters are set.
    FindOrCreateTextureNameGLES(texture);
    SetTexture(kShaderFragment, 0, 0, texture, dimension, 0.0f);
    if (target == 0)
        return;
    const DeviceCaps& caps = GetDeviceCaps();
    if (caps.hasAnisotropicFilter)
        GL().TexParameteri(target, kTextureMaxAnisotropyGLES3, std::min(caps.maxAnisotropy, anisoLevel));
    const GLint wrapMode = wrap == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    GL().TexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    GL().TexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    // The third coordinate exists for 3D textures alone; cube maps get S and T.
    if (target == GL_TEXTURE_3D)
        GL().TexParameteri(target, GL_TEXTURE_WRAP_R, wrapMode);
    // Point, bilinear, trilinear; trilinear needs mipmaps.
    if (filter == 2 && !hasMipmaps)
        filter = 1;
    const GLint magnification = filter == 0 ? GL_NEAREST : GL_LINEAR;
    static const GLint kMipmapMinification[3] = { GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                                   GL_LINEAR_MIPMAP_LINEAR };
    // Without mipmaps the minification filter equals the magnification filter. With them, filter
    // 0, 1 or 2 picks the table entry, and the clamp keeps other values inside the table.
    const GLint minification = hasMipmaps ? kMipmapMinification[std::clamp(filter, 0, 2)] : magnification;
    GL().TexParameteri(target, GL_TEXTURE_MAG_FILTER, magnification);
    GL().TexParameteri(target, GL_TEXTURE_MIN_FILTER, minification);
}

DynamicVBO& GfxDeviceGLES30::GetDynamicVBO()
{
    // Created at the first request, and the shared cache gets the same pointer so that base class
    // code reaches this buffer. The destructor deletes it.
    if (m_DynamicVBO3 == nullptr)
    {
        m_DynamicVBO3 = NewObject<DynamicGLES3VBO>(kMemGfxDevice, *this);
        m_Cache.dynamicVBO = m_DynamicVBO3;
    }
    return *m_DynamicVBO3;
}

// Creates the manager on first use. Code that merely has to forget something tests m_Framebuffers
// itself, so that it doesn't create a manager for nothing.
FramebufferManagerGLES30& GfxDeviceGLES30::GetFramebufferManager()
{
    if (m_Framebuffers == nullptr)
        m_Framebuffers = NewObject<FramebufferManagerGLES30>(kMemGfxDevice);
    return *m_Framebuffers;
}

// Describes one colour and one depth attachment with no cube face, which -1 denotes. Either
// pointer may be null; the colour count stays 1 even then.
FramebufferSetupGLES30 GfxDeviceGLES30::MakeSetup(RenderSurfaceGLES30* color, RenderSurfaceGLES30* depth) const
{
    FramebufferSetupGLES30 setup;
    setup.colorCount = 1;
    setup.colors[0] = color;
    setup.depth = depth;
    setup.cubeFace = -1;
    return setup;
}

// Installs the surfaces behind the back buffer. Their sizes are copied into the dummies, since
// those are the handles callers hold. With bind false the current target stays bound and the new
// one is used from the next switch to the back buffer.
void GfxDeviceGLES30::SetDefaultFramebuffer(RenderSurfaceGLES30* color, RenderSurfaceGLES30* depth, bool bind)
{
    m_DefaultFramebuffer = GetFramebufferManager().GetFramebuffer(MakeSetup(color, depth));
    if (color != nullptr)
    {
        m_BackBufferColorDummy->width = color->width;
        m_BackBufferColorDummy->height = color->height;
    }
    if (depth != nullptr)
    {
        m_BackBufferDepthDummy->width = depth->width;
        m_BackBufferDepthDummy->height = depth->height;
    }
    if (bind)
        BindDefaultFramebuffer();
}

// Both framebuffer pointers are cleared before the manager is told to invalidate the surface, so
// neither is left referring to an entry that may go away. No GL framebuffer is bound here.
void GfxDeviceGLES30::ForgetDisplaySurface(RenderSurfaceGLES30* surface)
{
    if (m_ActiveFramebuffer != nullptr && m_ActiveFramebuffer->setup.Uses(surface))
        m_ActiveFramebuffer = nullptr;
    if (m_DefaultFramebuffer != nullptr && m_DefaultFramebuffer->setup.Uses(surface))
        m_DefaultFramebuffer = nullptr;
    if (m_Framebuffers != nullptr)
        m_Framebuffers->InvalidateSurface(surface);
}

void GfxDeviceGLES30::BindDefaultFramebuffer()
{
    const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
    GL().BindFramebuffer(GL_FRAMEBUFFER, m_DefaultFramebuffer != nullptr ? m_DefaultFramebuffer->name : 0);
    // The system framebuffer takes GL_BACK; a framebuffer object its first attachment.
    const GLenum systemBuffer = GL_BACK;
    GL().DrawBuffers(1, m_DefaultFramebuffer != nullptr && m_DefaultFramebuffer->name != 0 ? &drawBuffer : &systemBuffer);
    // The active pointer becomes null if no default framebuffer was installed, and GL framebuffer
    // 0 is then bound.
    m_ActiveFramebuffer = m_DefaultFramebuffer;
    // The colour mask sent by SetBlendState depends on the bound target, so a blend state applied
    // for the previous one can't be taken as current.
    m_Cache.currentBlendState = nullptr;
}

// Ends a temporary binding made by the resolve functions. Binding GL_FRAMEBUFFER sets the read and
// the draw side together, which those functions had split, and m_ActiveFramebuffer stays as it
// was.
void GfxDeviceGLES30::RebindActive()
{
    const FramebufferGLES30* target = m_ActiveFramebuffer != nullptr ? m_ActiveFramebuffer : m_DefaultFramebuffer;
    GL().BindFramebuffer(GL_FRAMEBUFFER, target != nullptr ? target->name : 0);
}

// Turns a back buffer dummy into the real surface behind it. The depth flag selects which dummy is
// looked for. Without a default framebuffer, the dummy itself is returned, so callers may still
// have to check for kSurfaceDummy.
RenderSurfaceGLES30* GfxDeviceGLES30::ResolveSurface(RenderSurfaceHandle surface, bool depth) const
{
    if (m_DefaultFramebuffer != nullptr)
    {
        if (!depth && surface == m_BackBufferColorDummy)
            return m_DefaultFramebuffer->setup.colors[0];
        if (depth && surface == m_BackBufferDepthDummy)
            return m_DefaultFramebuffer->setup.depth;
    }
    return AsGLES3(surface);
}

RenderSurfaceHandle GfxDeviceGLES30::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                              int, TextureDimension dimension, int colorFormat,
                                                              uint32_t createFlags)
{
    // A surface without a buffer records size and flags alone. It is tested before the size
    // limits, so those don't apply to it.
    if (createFlags & kSurfaceCreateNoBuffer)
    {
        RenderSurfaceGLES30* dummy = NewObject<DummyRenderSurfaceGLES30>(kMemGfxDevice, width, height);
        dummy->isColor = true;
        dummy->flags = createFlags;
        return dummy;
    }
    if (width <= 0 || height <= 0 || width > GetDeviceCaps().maxRenderBufferSize
        || height > GetDeviceCaps().maxRenderBufferSize)
    {
        ErrorString(FormatString("Render surface of %d x %d is not supported", width, height));
        return nullptr;
    }
    // The sRGB flag takes priority over colorFormat, which is then not looked at.
    const uint32_t format = (createFlags & kSurfaceCreateSRGB) ? GL_SRGB8_ALPHA8 : GetColorFormatGLES3(colorFormat);
    if (format == 0)
    {
        ErrorString(FormatString("Render texture format %d is not a colour format", colorFormat));
        return nullptr;
    }
    RenderSurfaceGLES30* surface = nullptr;
    // A multisampled surface doesn't render into the texture directly: with 4 samples it becomes a
    // renderbuffer, to be copied by ResolveColorSurface, while 0 or 1 sample attaches the texture.
    if (texture != 0 && samples < 2)
    {
        if (dimension == kTexDim2D)
            surface = NewObject<RenderTexture2DGLES30>(kMemGfxDevice, texture, format, width, height, false);
        else if (dimension == kTexDimCube)
            surface = NewObject<RenderTextureCubeGLES30>(kMemGfxDevice, texture, format, width, height);
    }
    // Reached without a surface when there is no texture, when there are 2 or more samples, or
    // when the dimension is neither 2D nor cube.
    if (surface == nullptr)
        surface = MakeRenderBufferSurface(texture, format, width, height, samples, dimension);
    surface->isColor = true;
    surface->flags = createFlags;
    return surface;
}

RenderSurfaceHandle GfxDeviceGLES30::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                              TextureDimension dimension, int depthFormat,
                                                              uint32_t createFlags)
{
    // Asking for no depth still gives a valid handle, so null is left to mean that creation
    // failed.
    if (depthFormat == kDepthFormatNone || (createFlags & kSurfaceCreateNoBuffer))
    {
        RenderSurfaceGLES30* dummy = NewObject<DummyRenderSurfaceGLES30>(kMemGfxDevice, width, height);
        dummy->flags = createFlags;
        return dummy;
    }
    const bool shadow = (createFlags & kSurfaceCreateShadowMap) != 0;
    const uint32_t format = shadow ? GetShadowDepthFormatGLES3(depthFormat) : GetDepthFormatGLES3(depthFormat);
    if (format == 0 || width <= 0 || height <= 0 || width > GetDeviceCaps().maxRenderBufferSize
        || height > GetDeviceCaps().maxRenderBufferSize)
    {
        ErrorString(FormatString("Depth surface of %d x %d in format %d is not supported", width, height, depthFormat));
        return nullptr;
    }
    RenderSurfaceGLES30* surface = nullptr;
    if (texture != 0 && samples < 2)
    {
        GLenum target = 0;
        if (dimension == kTexDim2D)
        {
            surface = NewObject<RenderTexture2DGLES30>(kMemGfxDevice, texture, format, width, height, false);
            target = GL_TEXTURE_2D;
        }
        else if (dimension == kTexDimCube)
        {
            surface = NewObject<RenderTextureCubeGLES30>(kMemGfxDevice, texture, format, width, height);
            target = GL_TEXTURE_CUBE_MAP;
        }
        // Sampling a shadow map gives the result of comparing the reference with the stored depth,
        // passing when it is less or equal. A renderbuffer can't be sampled, so it gets no such
        // setting.
        if (surface != nullptr && shadow)
        {
            GL().TexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            GL().TexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
    }
    if (surface == nullptr)
        surface = MakeRenderBufferSurface(texture, format, width, height, samples, dimension);
    surface->flags = createFlags;
    return surface;
}

void GfxDeviceGLES30::DestroyRenderSurface(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES30* surface = AsGLES3(handle);
    // The caller's handle is cleared in each case, even for the back buffer dummies, which stay
    // alive until the device is destroyed.
    handle = nullptr;
    if (surface == nullptr || surface->backBuffer)
        return;
    // The framebuffer in use is left before its attachment disappears. The manager must also be
    // told before the delete, because the cached setups hold plain pointers to the surface.
    if (m_ActiveFramebuffer != nullptr && m_ActiveFramebuffer->setup.Uses(surface))
        BindDefaultFramebuffer();
    if (m_Framebuffers != nullptr)
        m_Framebuffers->InvalidateSurface(surface);
    DeleteObject(surface, kMemGfxDevice);
}

bool GfxDeviceGLES30::SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int,
                                       int cubeFace)
{
    FramebufferGLES30* target = nullptr;
    // Both the first colour and the depth must be the back buffer's for this path. A mix, such as
    // back buffer colour with another depth, goes through ResolveSurface and gets a framebuffer of
    // its own.
    const bool backBuffer = count >= 1 && colors != nullptr && colors[0] == GetBackBufferColorSurface()
        && depth == GetBackBufferDepthSurface();
    if (backBuffer)
        target = m_DefaultFramebuffer;
    else
    {
        FramebufferSetupGLES30 setup;
        // Four slots are the upper limit whatever the device offers: a count of 6 on a device with
        // 8 targets gives 4. A count of 0 is kept and gives a depth-only setup.
        setup.colorCount = std::clamp(count, 0, std::min(4, std::max(GetDeviceCaps().maxRenderTargets, 1)));
        for (int i = 0; i < setup.colorCount; ++i)
            setup.colors[i] = ResolveSurface(colors != nullptr ? colors[i] : nullptr, false);
        setup.depth = ResolveSurface(depth, true);
        setup.cubeFace = cubeFace;
        target = GetFramebufferManager().GetFramebuffer(setup);
    }
    // Two null pointers count as the same target only for the back buffer, where both mean the
    // default. A null from the manager goes on to BindDefaultFramebuffer instead.
    if (target == m_ActiveFramebuffer && (target != nullptr || backBuffer))
        return false;
    if (target != nullptr)
        BindFramebufferGLES3(*target);
    else
        BindDefaultFramebuffer();
    m_ActiveFramebuffer = target;
    m_Cache.currentBlendState = nullptr;
    m_Stats.counters.renderTargetChanges += 1;
    return true;
}

RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderColorSurface(int index) const
{
    // Gives null while the default target is active through a null pointer, so null doesn't prove
    // that nothing is being drawn to.
    if (m_ActiveFramebuffer == nullptr || index < 0 || index >= m_ActiveFramebuffer->setup.colorCount || index >= 4)
        return nullptr;
    return m_ActiveFramebuffer->setup.colors[index];
}

RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderDepthSurface() const
{
    return m_ActiveFramebuffer != nullptr ? m_ActiveFramebuffer->setup.depth : nullptr;
}

void GfxDeviceGLES30::DiscardContents(RenderSurfaceHandle handle)
{
    // The handle's own isColor flag tells ResolveSurface which back buffer dummy to look for. A
    // null handle stays null and ends the call below.
    RenderSurfaceGLES30* surface = ResolveSurface(handle, handle != nullptr && !handle->isColor);
    if (surface == nullptr || surface->surfaceType == kSurfaceDummy)
        return;
    std::vector<GLenum> attachments;
    if (m_ActiveFramebuffer != nullptr)
    {
        // Framebuffer 0 names its buffers GL_COLOR, GL_DEPTH and GL_STENCIL, while a framebuffer
        // object uses attachment names. Mixing them is a GL error, so the list is built to suit
        // the one that is bound.
        const bool system = m_ActiveFramebuffer->name == 0;
        const FramebufferSetupGLES30& setup = m_ActiveFramebuffer->setup;
        for (int j = 0; j < setup.colorCount && j < 4; ++j)
            if (setup.colors[j] == surface)
                attachments.push_back(system ? GL_COLOR : GL_COLOR_ATTACHMENT0 + GLenum(j));
        if (setup.depth == surface)
        {
            if (system)
            {
                attachments.push_back(GL_DEPTH);
                attachments.push_back(GL_STENCIL);
            }
            else
                attachments.push_back(GL_DEPTH_STENCIL_ATTACHMENT);
        }
    }
    // The surface isn't part of the bound framebuffer, so GL can't discard it now. The flag keeps
    // the request with the surface until later.
    if (attachments.empty())
    {
        surface->contentFlags |= kSurfaceInvalidateOnBind;
        return;
    }
    GL().InvalidateFramebuffer(GL_FRAMEBUFFER, GLsizei(attachments.size()), attachments.data());
}

void GfxDeviceGLES30::ResolveColorSurface(RenderSurfaceHandle sourceHandle, RenderSurfaceHandle destinationHandle)
{
    RenderSurfaceGLES30* source = ResolveSurface(sourceHandle, false);
    RenderSurfaceGLES30* destination = ResolveSurface(destinationHandle, false);
    if (source == nullptr || destination == nullptr || destination->surfaceType == kSurfaceDummy)
        return;
    FramebufferGLES30* target = GetFramebufferManager().GetFramebuffer(MakeSetup(destination, nullptr));
    // The read buffer belongs to the framebuffer that is bound, so it is saved before the bindings
    // change and put back after RebindActive has restored them.
    const GLint previousReadBuffer = GetGLInteger(GL_READ_BUFFER);
    const FramebufferGLES30* active = m_ActiveFramebuffer != nullptr ? m_ActiveFramebuffer : m_DefaultFramebuffer;
    GL().BindFramebuffer(GL_READ_FRAMEBUFFER, active != nullptr ? active->name : 0);
    GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
    int index = active != nullptr ? active->ColorIndexOf(source) : -1;
    if (index < 0)
        index = active != nullptr ? active->setup.colorCount : 0;
    GL().ReadBuffer(GL_COLOR_ATTACHMENT0 + GLenum(index));
    // Source and destination use the same rectangle, sized by the destination. That avoids
    // scaling, and ES 3.0 demands matching rectangles when the source is multisampled.
    GL().BlitFramebuffer(0, 0, destination->width, destination->height, 0, 0, destination->width,
                         destination->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    RebindActive();
    GL().ReadBuffer(GLenum(previousReadBuffer));
}

void GfxDeviceGLES30::ResolveDepthIntoTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle)
{
    RenderSurfaceGLES30* color = ResolveSurface(colorHandle, false);
    RenderSurfaceGLES30* depth = ResolveSurface(depthHandle, true);
    if (depth == nullptr)
        return;
    FramebufferGLES30* target = GetFramebufferManager().GetFramebuffer(MakeSetup(color, depth));
    // The target is bound on both sides first so that ReadBuffer acts on it. The read side then
    // moves to the active framebuffer and the draw side stays with the target.
    GL().BindFramebuffer(GL_FRAMEBUFFER, target->name);
    GL().ReadBuffer(GL_NONE);
    const FramebufferGLES30* active = m_ActiveFramebuffer != nullptr ? m_ActiveFramebuffer : m_DefaultFramebuffer;
    GL().BindFramebuffer(GL_READ_FRAMEBUFFER, active != nullptr ? active->name : 0);
    GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
    // Depth can be copied with GL_NEAREST alone. The depth surface's size serves for both
    // rectangles, so nothing is scaled.
    GL().BlitFramebuffer(0, 0, depth->width, depth->height, 0, 0, depth->width, depth->height, GL_DEPTH_BUFFER_BIT,
                         GL_NEAREST);
    RebindActive();
}

void GfxDeviceGLES30::BeginFrame()
{
    if (GetGfxDeviceShellHooks().beginFrame != nullptr)
        GetGfxDeviceShellHooks().beginFrame();
    m_InsideFrame = true;
}

void GfxDeviceGLES30::EndFrame()
{
    if (m_ActiveFramebuffer == nullptr)
    {
        // Framebuffer 0 takes the buffer names; a display framebuffer object the attachment names.
        const bool system = m_DefaultFramebuffer == nullptr || m_DefaultFramebuffer->name == 0;
        const GLenum depth = system ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        // Depth isn't needed once the frame is over, and discarding it spares tile-based GPUs from
        // writing it to memory. This runs just while the default target is active through a null
        // pointer.
        GL().InvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
    }
    GetDataBufferPool().AdvanceFrame();
    m_InsideFrame = false;
}

// Draws the vertices gathered since the batch began and empties the list. Large batches go through
// a pooled buffer; small ones are read by GL straight from the vector, which therefore must not
// change before the draw.
void GfxDeviceGLES30::ImmediateEnd()
{
    std::vector<ImmediateVertexGLES>& vertices = m_Immediate.vertices;
    if (vertices.empty())
        return;
    const int mode = m_Immediate.mode;
    const GLsizei count = GLsizei(vertices.size());
    // An unknown mode draws nothing, but the vertices are still removed so that they don't leak
    // into the next batch.
    if (mode < kImmediateTriangles || mode > kImmediateLines)
    {
        vertices.clear();
        return;
    }
    const int bytes = int(count) * kImmediateVertexBytes3;
    DataBufferGLES30* vertexBuffer = nullptr;
    if (bytes >= kImmediateUploadBytes)
    {
        vertexBuffer = AcquireDataBuffer(bytes, kDataBufferDynamicVertices);
        vertexBuffer->Upload(0, bytes, vertices.data());
    }
    // Quads are drawn as indexed triangles. The index buffer is filled once, with 512 x 12 = 6144
    // bytes, and reused until ReleaseImmediateQuadBuffer gives it up.
    if (mode == kImmediateQuads && m_ImmediateQuadBuffer == nullptr)
    {
        m_ImmediateQuadBuffer = AcquireDataBuffer(kImmediateQuadCount3 * 12, kDataBufferStaticIndices);
        m_ImmediateQuadBuffer->Upload(0, kImmediateQuadCount3 * 12, m_Immediate.quadIndices.data());
    }

    VertexChannelSourceGLES3 sources[kVertexChannelCount];
    const uint32_t buffer = vertexBuffer != nullptr ? vertexBuffer->GetName() : 0;
    // With a buffer bound, an attribute address is an offset, so the base is 0. Without one it is
    // a real pointer to the first vertex. Adding the field offset then works for both.
    const uint64_t base = vertexBuffer != nullptr ? 0 : uint64_t(reinterpret_cast<uintptr_t>(vertices.data()));
    auto describe = [&](int channel, int offset, uint8_t format, uint8_t components) {
        sources[channel] = { true, buffer, base + uint64_t(offset), format, components, uint16_t(kImmediateVertexBytes3) };
    };
    describe(kVertexChannelVertex, 0, kChannelFormatFloat, 3);
    describe(kVertexChannelNormal, 12, kChannelFormatFloat, 3);
    describe(kVertexChannelColor, 24, kChannelFormatColor, 4);
    VertexAttributeStateGLES3 state;
    const DeviceCaps& caps = GetDeviceCaps();
    state.enabledMask = 0x7; // position, colour, normal
    // Channels come as position, normal, colour, but attributes as position, colour, normal.
    // Channel 1, the normal, goes to attribute 2 and channel 2, the colour, to attribute 1.
    const int attributeOfChannel[3] = { 0, 2, 1 };
    for (int c = 0; c < 3; ++c)
    {
        const int attribute = attributeOfChannel[c];
        state.buffers[attribute] = buffer;
        state.addresses[attribute] = sources[c].address;
        state.formats[attribute] = sources[c].format;
        state.components[attribute] = sources[c].components;
        state.strides[attribute] = uint16_t(kImmediateVertexBytes3);
    }
    const int units = std::min(caps.maxTextureUnits, 8);
    for (int unit = 0; unit < units; ++unit)
    {
        // The first three attributes are taken, so unit 0 uses attribute 3. On a device with 8
        // attributes units 0 to 4 fit and unit 5 ends the loop.
        const int attribute = unit + 3;
        if (attribute >= caps.maxVertexAttribs || attribute >= kVertexAttributeCountGLES3)
            break;
        state.enabledMask |= 1u << attribute;
        state.buffers[attribute] = buffer;
        // Coordinate sets follow the 4-byte colour at offset 24 and take 12 bytes each, so unit 3
        // starts at 28 + 36 = 64.
        state.addresses[attribute] = base + uint64_t(28 + 12 * unit);
        state.formats[attribute] = kChannelFormatFloat;
        state.components[attribute] = 3;
        state.strides[attribute] = uint16_t(kImmediateVertexBytes3);
    }

    SetVertexColorFlag(true);
    SetPrimitiveType(mode == kImmediateLines ? kPrimitiveLines
                                             : (mode == kImmediateTriangleStrip ? kPrimitiveTriangleStrip
                                                                                : kPrimitiveTriangles));
    SetupDrawState(true);
    ApplyVertexAttributesGLES3(state);

    if (mode == kImmediateQuads)
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ImmediateQuadBuffer->GetName());
    DrawImmediatePrimitives(mode, count);
    if (mode == kImmediateQuads)
    {
        // Left bound, the index buffer would make a later draw with client-side indices read its
        // pointer as an offset into this buffer.
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        m_ImmediateQuadBuffer->RecordRender();
    }
    if (vertexBuffer != nullptr)
    {
        // The use by this draw is recorded before the buffer is released, since after the release
        // the pointer no longer belongs to this function.
        vertexBuffer->RecordRender();
        ReleaseDataBuffer(vertexBuffer);
    }
    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
    // Cleared after the draw because a small batch was read directly from this vector.
    vertices.clear();
}

// For use after the context was lost. Old GL names are forgotten, not deleted, before anything is
// recreated, because new objects may receive the same numbers. Uniform blocks vanish from the list
// and must be registered again.
void GfxDeviceGLES30::ResetDynamicResources()
{
    m_TFSkinning->ForgetGLObjects();
    GetDataBufferPool().ForgetAll();
    // Forgetting the buffer here leaves a null pointer, so the InvalidateState call at the end
    // doesn't release a buffer whose name is dead.
    ReleaseImmediateQuadBuffer(true);
    DeleteUniformBuffers(false);
    RecreateAllBuffers();
    ReloadGraphicsResources(kReloadAllGraphicsResources);
    ClearFixedFunctionCaches();
    if (m_Framebuffers != nullptr)
    {
        m_Framebuffers->ForgetAll();
        // The pointer came from the manager that has just dropped its framebuffers. Until
        // SetDefaultFramebuffer is called again, the default target is framebuffer 0.
        m_DefaultFramebuffer = nullptr;
    }
    m_FogParams.mode = 0;
    InvalidateState();
}

// Returns null if the caps rule skinning out; the skinning calls below accept that null and do
// nothing. The info refers to the device's m_TFSkinning, so it must be deleted before the device.
GPUSkinningInfo* GfxDeviceGLES30::CreateGPUSkinningInfo()
{
    if (!GetDeviceCaps().skinningInfoFlag)
        return nullptr;
    return NewObject<TransformFeedbackSkinningInfo>(kMemGfxDevice, *m_TFSkinning);
}

void GfxDeviceGLES30::DeleteGPUSkinningInfo(GPUSkinningInfo* info)
{
    DeleteObject(info, kMemGfxDevice);
}

void GfxDeviceGLES30::SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame)
{
    if (info != nullptr)
        info->Skin(lastThisFrame);
}

void GfxDeviceGLES30::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* skin, bool dirty)
{
    if (info != nullptr)
        info->UpdateSourceData(vertices, skin, dirty);
}

void GfxDeviceGLES30::UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses)
{
    if (info != nullptr)
        info->UpdateSourceBones(boneCount, poses);
}

// Takes a GL name instead of a TextureID and binds it without looking at the cache. Recording it
// afterwards lets the next SetTexture on unit 0 see that another texture is bound.
void GfxDeviceGLES30::BindSkinningTexture(uint32_t name)
{
    SetActiveTextureUnit(0);
    GL().BindTexture(GL_TEXTURE_2D, name);
    RecordTextureBinding(0, name, kTexDim2D);
}

int GfxDeviceGLES30::GetDefaultHDRRTFormat() const
{
    // Lacking half-float targets, this returns 0, whereas the base class would go on to the format
    // of the current target.
    return GetDeviceCaps().renderTargetFormatSupported[kRTFormatARGBHalf] ? kRTFormatARGBHalf : 0;
}

GfxDevice* CreateGfxDeviceGLES30()
{
    const GfxDeviceShellHooks& hooks = GetGfxDeviceShellHooks();
    // A hook that fails ends creation before any caps are filled in. Without a hook, the context
    // is taken to be current already.
    if (hooks.initializeGLESContext != nullptr && !hooks.initializeGLESContext())
        return nullptr;
    // Caps come before the device because its methods read limits from them, and the program
    // factory is in place before the constructor runs.
    SetUpCapsGLES30(GetDeviceCaps());
    SetGpuProgramFactory(&CreateGpuProgramFromSource);
    return NewObject<GfxDeviceGLES30>(kMemGfxDevice);
}
