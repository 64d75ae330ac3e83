// The Metal device's operations that keep state for the draws: forgetting
// cached state, matrices, fixed-function values, lights, viewport and
// scissor, texture stages, program binding, buffers and frames.

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/TextureCombinersGLES.h"
#include "Runtime/GfxDevice/GfxDeviceShellHooks.h"
#include "Runtime/GfxDevice/Metal/DynamicMetalVBO.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/Metal/MetalScratch.h"
#include "Runtime/GfxDevice/Metal/MetalShellHooks.h"
#include "Runtime/GfxDevice/Metal/MetalVBO.h"
#include "Runtime/GfxDevice/Programs/ProgramCreateResult.h"
#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"
#include "Runtime/GfxDevice/Programs/SubProgram.h"
#include "Runtime/GfxDevice/TexturePropertyRecord.h"
#include "Runtime/GfxDevice/VertexLight.h"
#include "Runtime/Shaders/ParserTextureStage.h"
#include "Runtime/Shaders/CombinerStageValues.h"
#include "Runtime/Shaders/PropertySheet.h"

namespace
{
// Keeps the state that draws are built from. Setters store a value and, where something derived
// from it goes stale, raise a dirty flag or a change bit; viewport, scissor, clear and target work
// goes on to the MTL methods. InvalidateState is the counterpart: it empties the caches so that
// nothing is taken as already sent, and PresentFrame ends with it. Programs are bound in one step
// that lays out their constant blocks and then fills them. The frame methods carry two numbers,
// the current and the last completed frame, to the allocators that reuse memory.
enum
{
    // Bits of m_MatrixChangeFlags, so several changes can wait together. UpdateWorldView clears
    // the world and view bits and leaves the projection bit alone.
    kWorldChanged = 1,
    kViewChanged = 2,
    kProjectionChanged = 4,
    kBuiltinFFColor = 101,
};
}  // namespace

// After this no cached value can match a real one, so the next draw sends its state again. Bound
// programs are forgotten too: IsShaderActive answers false until SetShadersThreadable runs again.
// Matrices, viewport, scissor, lights and material keep their values. Vertices collected for an
// immediate primitive that has not ended are dropped.
void GfxDeviceMetal::InvalidateState()
{
    m_ImmediateVertices.clear();
    m_ImmediateVertices.shrink_to_fit();
    ResetImmediateVertex();
    m_CurrentBlendState = nullptr;
    m_CurrentRasterState = nullptr;
    m_CurrentDepthState = nullptr;
    m_CurrentStencilState = nullptr;
    m_RasterDirty = true;
    m_DepthStencilDirty = true;
    // No valid reference or offset is negative, so -1 here and in the vertex offsets below differs
    // from whatever is set next.
    m_StencilRef = -1;
    for (int stage = 0; stage < kStageCount; ++stage)
    {
        m_Programs[stage] = nullptr;
        m_ProgramParams[stage] = nullptr;
        m_BoundPrograms[stage] = nullptr;
    }
    ForgetSentTextures();
    for (int stream = 0; stream < 4; ++stream)
    {
        m_BoundVertexBuffers[stream] = mtl::Buffer();
        m_BoundVertexOffsets[stream] = -1;
    }
    m_CurrentPipelineState = mtl::RenderPipelineState();
    m_PipelineSent = false;
    m_TextureUnitCount = 0;
    for (TextureUnit& unit : m_TextureUnits)
        unit.Reset();
    // The masks must go to zero with the units, because the AnyTexGen queries read only the masks
    // and never look at m_TextureUnitCount.
    m_TexGenPositionMask = 0;
    m_TexGenNormalMask = 0;
    ForgetNormalizationBackface();
}

void GfxDeviceMetal::Clear(int clearFlags, const ColorRGBA& color, float depth, int stencil)
{
    // ClearMTL takes the stencil before the depth, the reverse of this method. The two convert
    // into each other silently, so a swap would still compile.
    ClearMTL(clearFlags, color, stencil, depth);
}

void GfxDeviceMetal::SetInvertProjectionMatrix(bool invert)
{
    if (invert == m_InvertProjectionMatrix)
        return;
    // The stored device projection is not rebuilt here; SetProjectionMatrix reads the setting the
    // next time it is called.
    GfxDevice::SetInvertProjectionMatrix(invert);
    m_MatrixChangeFlags |= kProjectionChanged;
    m_RasterDirty = true;
    m_DepthStencilDirty = true;
}

void GfxDeviceMetal::SetUserBackfaceMode(bool enable)
{
    if (enable == m_UserBackface)
        return;
    m_UserBackface = enable;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetWireframe(bool wire)
{
    if (wire == m_Wireframe)
        return;
    m_Wireframe = wire;
    m_RasterDirty = true;
}

void GfxDeviceMetal::ApplyNormalizationBackface(int normalizationMode, bool backface)
{
    // The mode is stored before the early return, since it can change while the backface flag
    // stays the same. Only the flag makes the raster state stale.
    m_NormalizationMode = normalizationMode;
    if (backface == m_Backface)
        return;
    m_Backface = backface;
    m_RasterDirty = true;
}

// ---- matrices ----

void GfxDeviceMetal::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_WorldMatrix = matrix;
    m_MatrixChangeFlags |= kWorldChanged;
}

// Setting the view also resets the world matrix to identity, so a world matrix has to be set after
// the view, not before. The view-projection product is formed here from the device projection held
// at that moment; SetProjectionMatrix does not refresh it, so the projection comes first.
void GfxDeviceMetal::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_MatrixChangeFlags |= kWorldChanged | kViewChanged;
    m_BuiltinParamValues.SetMatrixParam(kBuiltinMatrixView, matrix);
    Matrix4x4f viewProjection;
    MultiplyMatrices4x4(m_BuiltinParamValues.GetMatrixParam(kBuiltinMatrixProjection), matrix, viewProjection);
    m_BuiltinParamValues.SetMatrixParam(kBuiltinMatrixViewProjection, viewProjection);
    m_WorldMatrix.SetIdentity();
}

void GfxDeviceMetal::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    // Two forms are kept: the matrix as given in m_ProjectionMatrix, and the one adapted to the
    // device among the built-in values. GetDeviceProjectionMatrix returns the second.
    m_ProjectionMatrix = matrix;
    Matrix4x4f device = matrix;
    MakeDeviceProjectionMatrix(device, false, m_InvertProjectionMatrix);
    m_BuiltinParamValues.SetMatrixParam(kBuiltinMatrixProjection, device);
    m_MatrixChangeFlags |= kProjectionChanged;
}

// World-view is computed lazily as view times world, so that many matrix changes between two draws
// cost one multiplication. Code that reads m_WorldViewMatrix directly must call this first;
// GetWorldViewMatrix does so itself.
void GfxDeviceMetal::UpdateWorldView()
{
    if ((m_MatrixChangeFlags & (kWorldChanged | kViewChanged)) == 0)
        return;
    MultiplyMatrices4x4(m_BuiltinParamValues.GetMatrixParam(kBuiltinMatrixView), m_WorldMatrix, m_WorldViewMatrix);
    m_MatrixChangeFlags &= ~uint32_t(kWorldChanged | kViewChanged);
}

const Matrix4x4f& GfxDeviceMetal::GetWorldViewMatrix()
{
    UpdateWorldView();
    return m_WorldViewMatrix;
}

const Matrix4x4f& GfxDeviceMetal::GetViewMatrix() const
{
    return m_BuiltinParamValues.GetMatrixParam(kBuiltinMatrixView);
}

const Matrix4x4f& GfxDeviceMetal::GetDeviceProjectionMatrix() const
{
    return m_BuiltinParamValues.GetMatrixParam(kBuiltinMatrixProjection);
}

// ---- fixed-function values ----

void GfxDeviceMetal::SetLightingFlags(bool lighting, bool separateSpecular, int colorMaterial)
{
    m_LightingEnabled = lighting;
    m_SpecularEnabled = separateSpecular;
    m_ColorMaterialMode = colorMaterial;
}

void GfxDeviceMetal::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                 const float emission[4], float shininess)
{
    Fill(m_MaterialAmbient, ambient);
    Fill(m_MaterialDiffuse, diffuse);
    Fill(m_MaterialSpecular, specular);
    Fill(m_MaterialEmission, emission);
    // Only the diffuse alpha comes from the caller; the other three are fixed at 1.
    m_MaterialAmbient[3] = 1.0f;
    m_MaterialSpecular[3] = 1.0f;
    m_MaterialEmission[3] = 1.0f;
    // The 0 to 1 input becomes an exponent from 0 to 128: 0.5 gives 64, and 2 is clamped to 1 and
    // gives 128.
    m_MaterialShininess = std::clamp(shininess, 0.0f, 1.0f) * 128.0f;
}

void GfxDeviceMetal::SetColor(const float color[4])
{
    m_BuiltinParamValues.SetVectorParam(kBuiltinFFColor, Vector4f(color[0], color[1], color[2], color[3]));
}

void GfxDeviceMetal::SetViewport(int x, int y, int width, int height)
{
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    SetViewportMTL(m_Viewport);
}

void GfxDeviceMetal::GetViewport(int out[4]) const { std::copy(m_Viewport, m_Viewport + 4, out); }

// Setting a rectangle also enables the scissor. DisableScissor leaves the numbers in place, so
// GetScissorRect still returns the last rectangle afterwards.
void GfxDeviceMetal::SetScissorRect(int x, int y, int width, int height)
{
    m_Scissor[0] = x;
    m_Scissor[1] = y;
    m_Scissor[2] = width;
    m_Scissor[3] = height;
    m_ScissorEnabled = true;
    SetScissorRectMTL(m_Scissor);
}

void GfxDeviceMetal::DisableScissor()
{
    m_ScissorEnabled = false;
    DisableScissorMTL();
}

void GfxDeviceMetal::GetScissorRect(int out[4]) const { std::copy(m_Scissor, m_Scissor + 4, out); }

// ---- lights ----

void GfxDeviceMetal::SetLightCount(int count)
{
    m_LightCount = std::clamp(count, 0, int(kMaxLights));
    // Slots past the count get a black colour and a plain direction along z, so a program that
    // reads all the slots adds nothing for them. With a count of 2, slots 2 and up are
    // overwritten, so those lights must be set again if the count grows.
    for (int light = m_LightCount; light < kMaxLights; ++light)
    {
        m_BuiltinParamValues.SetVectorParam(kBuiltinVectorLightColor0 + light, Vector4f(0, 0, 0, 0));
        m_BuiltinParamValues.SetVectorParam(kBuiltinVectorLightPosition0 + light, Vector4f(0, 0, 1, 0));
    }
}

void GfxDeviceMetal::SetLight(int index, const VertexLight& light)
{
    // Both limits matter: the device may support fewer lights than the arrays hold, and kMaxLights
    // bounds the arrays themselves. An index outside either is ignored.
    if (index < 0 || index >= GetDeviceCaps().maxLights || index >= kMaxLights)
        return;
    m_LightTypes[index] = light.type;
    SetupLightParams(index, light);
}

void GfxDeviceMetal::SetAmbient(const float color[4])
{
    m_BuiltinParamValues.SetVectorParam(kBuiltinVectorLightModelAmbient,
                                        Vector4f(color[0], color[1], color[2], color[3]));
}

// ---- texture stages ----

TextureCombiners* GfxDeviceMetal::CreateTextureCombiners(int count, const Tintforge::ParserTextureStage* stages,
                                                         const Tintforge::PropertySheet*, bool, bool)
{
    // A negative count gives null, while zero gives a valid object with no stages. The stages are
    // copied, so the caller's array need not outlive this call. The result is released through
    // DeleteTextureCombiners, which uses the same memory label.
    if (count < 0)
        return nullptr;
    TextureCombiners* combiners = NewObject<TextureCombiners>(kMemGfxDevice);
    combiners->count = count;
    combiners->stages.assign(stages, stages + count);
    return combiners;
}

void GfxDeviceMetal::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    if (combiners != nullptr)
        DeleteObject(combiners, kMemGfxDevice);
    combiners = nullptr;
}

void GfxDeviceMetal::SetTextureCombiners(TextureCombiners* combiners, const Tintforge::PropertySheet* properties)
{
    if (combiners == nullptr)
        return;
    using namespace Tintforge;
    // The clamp keeps the loop inside the two stack arrays. SetTextureCombinersThreadable clamps
    // the same count in the same way, so it reads just the entries that were resolved here.
    const int count = std::clamp(combiners->count, 0, int(kMaxTextureUnits));
    TexturePropertyRecord bindings[kMaxTextureUnits];
    ColorRGBA colors[kMaxTextureUnits];
    for (int i = 0; i < count; ++i)
        ResolveCombinerStage(combiners->stages[size_t(i)], properties, bindings[i], colors[i]);
    SetTextureCombinersThreadable(combiners, bindings, colors);
}

// Takes values that are already resolved, so no property sheet is needed. Both arrays must hold at
// least the clamped number of stages. A null combiners object leaves the earlier units in force.
void GfxDeviceMetal::SetTextureCombinersThreadable(TextureCombiners* combiners, const TexturePropertyRecord* bindings,
                                                   const ColorRGBA* colors)
{
    if (combiners == nullptr)
        return;
    m_TextureUnitCount = std::clamp(combiners->count, 0, int(kMaxTextureUnits));
    for (int unit = 0; unit < m_TextureUnitCount; ++unit)
    {
        const TexturePropertyRecord& record = bindings[unit];
        SetTexture(kShaderFragment, unit, unit, record.textureID, TextureDimension(record.GetDimension()),
                   record.mipBias);
        SetTextureTransform(unit, TextureDimension(record.GetDimension()), TexGenMode(record.GetTexGenMode()),
                            record.IsIdentityMatrix(), record.matrix);
        TextureUnit& target = m_TextureUnits[unit];
        std::copy(colors[unit].GetPtr(), colors[unit].GetPtr() + 4, target.color);
        target.colorCombiner = combiners->stages[size_t(unit)].colorCombiner;
        target.alphaCombiner = combiners->stages[size_t(unit)].alphaCombiner;
        target.dimension = uint8_t(record.GetDimension());
    }
    // Units beyond the new count keep their old contents, but their mask bits must go. Otherwise
    // going from three units to one could leave AnyTexGenUsesPosition true because of a unit no
    // longer in use.
    for (int unit = m_TextureUnitCount; unit < kMaxTextureUnits; ++unit)
    {
        m_TexGenPositionMask &= ~(1u << unit);
        m_TexGenNormalMask &= ~(1u << unit);
    }
}

void GfxDeviceMetal::SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                                         const Matrix4x4f& matrix)
{
    if (unit < 0 || unit >= kMaxTextureUnits)
        return;
    TextureUnit& target = m_TextureUnits[unit];
    target.texGen = uint8_t(texGen);
    target.needsPosition = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
    target.needsNormal = texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal;
    if (identity)
        target.matrix.SetIdentity();
    else
        target.matrix = matrix;
    target.identity = identity;
    // Projection is looked for only in 2D textures with a real matrix. Elements 3, 7, 11 and 15
    // are compared with 0, 0, 0 and 1: a plain scale or offset leaves the flag at 0, while m[11] =
    // 1 sets it, because the last coordinate then varies and needs a divide.
    target.projected = 0;
    if (dimension == kTexDim2D && !identity)
    {
        const float* m = matrix.GetPtr();
        target.projected = m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f;
    }
    // Each unit owns one bit, set or cleared without touching the others: unit 2 is bit 4, so a
    // mask of 1 becomes 5 when unit 2 needs the position and returns to 1 when it stops.
    const uint32_t bit = 1u << unit;
    m_TexGenPositionMask = target.needsPosition ? m_TexGenPositionMask | bit : m_TexGenPositionMask & ~bit;
    m_TexGenNormalMask = target.needsNormal ? m_TexGenNormalMask | bit : m_TexGenNormalMask & ~bit;
}

bool GfxDeviceMetal::TexGenUsesPosition(int unit) const
{
    // A bound vertex program of any kind turns the fixed-function generation off, so the answer is
    // false then even if the unit still holds a generating mode.
    return unit >= 0 && unit < m_TextureUnitCount && m_BoundPrograms[kShaderVertex] == nullptr &&
           m_TextureUnits[unit].needsPosition;
}

bool GfxDeviceMetal::TexGenUsesNormal(int unit) const
{
    return unit >= 0 && unit < m_TextureUnitCount && m_BoundPrograms[kShaderVertex] == nullptr &&
           m_TextureUnits[unit].needsNormal;
}

bool GfxDeviceMetal::AnyTexGenUsesPosition() const
{
    return m_TexGenPositionMask != 0 && m_BoundPrograms[kShaderVertex] == nullptr;
}

bool GfxDeviceMetal::AnyTexGenUsesNormal() const
{
    return m_TexGenNormalMask != 0 && m_BoundPrograms[kShaderVertex] == nullptr;
}

// ---- programs ----

GpuProgram* GfxDeviceMetal::CreateGpuProgram(const char* source, ProgramCreateResult& result)
{
    // The first eight characters decide: sources starting with metal_vs or metal_fs are built
    // here, and anything else, null included, goes to the base class.
    if (source != nullptr && (std::strncmp(source, "metal_vs", 8) == 0 || std::strncmp(source, "metal_fs", 8) == 0))
    {
        result.GetParams();
        return GpuProgramMetal::CreateFromSource(source);
    }
    return GfxDevice::CreateGpuProgram(source, result);
}

bool GfxDeviceMetal::IsShaderActive(ShaderType type) const
{
    // Tests m_BoundPrograms, which also holds programs of other kinds, so a program this device
    // cannot draw with still counts as active. Stage 0 is never active.
    return int(type) > 0 && int(type) < int(kStageCount) && m_BoundPrograms[type] != nullptr;
}

void GfxDeviceMetal::DestroySubProgram(Tintforge::SubProgram*& program)
{
    delete program;
    program = nullptr;
}

// The order is fixed: open the layout, reserve a block for each stage, close the layout, then
// apply the values. The stage arrays are cleared first, so a stage skipped in the loop is left
// with a block size of 0. Index 0 of the three input arrays is not read.
void GfxDeviceMetal::SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                          const ProgramParamSet* const params[kShaderTypeCount],
                                          const uint8_t* const buffers[kShaderTypeCount])
{
    m_ChannelBinding = VertexChannelBinding();
    EnsureRenderPassMTL();
    m_ConstantRing.BeginLayout();
    std::fill(m_StageBlockSizes, m_StageBlockSizes + kStageCount, 0);
    std::fill(m_IdentityTextureMatrices, m_IdentityTextureMatrices + kStageCount, 0u);
    std::fill(m_UnreadMatrixSlots, m_UnreadMatrixSlots + kStageCount, 0u);
    for (int stage = 1; stage < kStageCount; ++stage)
    {
        GpuProgram* program = programs[stage];
        // Only this device's own programs draw here.
        GpuProgramMetal* metal =
            program != nullptr && program->GetKind() == kGpuProgramKindMetal ? static_cast<GpuProgramMetal*>(program)
                                                                            : nullptr;
        m_Programs[stage] = metal;
        m_BoundPrograms[stage] = program;
        m_ProgramParams[stage] = params[stage];
        if (metal == nullptr || params[stage] == nullptr || params[stage]->GetConstantBuffers().empty())
            continue;
        const int size = params[stage]->GetConstantBuffers()[0].size;
        // Only the first constant buffer gets a block. One larger than half the ring's buffer is
        // skipped, so two stages at the limit still fit one buffer together.
        if (size <= 0 || size > MetalConstantRing::kBufferSize / 2)
            continue;
        m_ConstantRing.Reserve(stage, size);
        m_StageBlockSizes[stage] = size;
    }
    m_ConstantRing.EndLayout();
    // A separate loop, because values may be applied only once every stage's block is reserved and
    // the layout is closed. A stage without a value buffer is bound but gets no values here.
    for (int stage = 1; stage < kStageCount; ++stage)
        if (m_Programs[stage] != nullptr && params[stage] != nullptr && buffers[stage] != nullptr)
            m_Programs[stage]->ApplyParameters(*params[stage], buffers[stage], params[stage]->GetValueBufferSize());
}

bool GfxDeviceMetal::PatchFogForProgram(GpuProgram*, int, ProgramParamSet&) { return false; }

// ---- buffers ----

VBO* GfxDeviceMetal::CreateVBO()
{
    MetalVBO* vbo = NewObject<MetalVBO>(kMemGfxDevice);
    RegisterVBO(vbo);
    return vbo;
}

void GfxDeviceMetal::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    UnregisterVBO(vbo);
    // The cast is unchecked, so the pointer must come from CreateVBO of this device. It is
    // unregistered first so that the registry never holds a freed object.
    DeleteObject(static_cast<MetalVBO*>(vbo), kMemGfxDevice);
}

DynamicVBO& GfxDeviceMetal::GetDynamicVBO()
{
    // Made on first use with the current frame numbers; from then on SetFrameIndex keeps it up to
    // date.
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = NewObject<DynamicMetalVBO>(kMemGfxDevice, m_FrameIndex,
                                                  GetMetalFrameState().completedFrame.load());
    return *m_DynamicVBO;
}

// ---- frames ----

void GfxDeviceMetal::SetFrameIndex(int32_t frame)
{
    MetalFrameState& state = GetMetalFrameState();
    m_FrameIndex = frame;
    m_ConstantRing.Init(m_Device, uint32_t(frame));
    // The frame's first block starts from nothing.
    std::fill(m_IdentityTextureMatrices, m_IdentityTextureMatrices + kStageCount, 0u);
    // Read once, so that the scratch memory and the dynamic buffer decide what they may reuse from
    // the same number, even if the GPU completes a frame in between.
    const int32_t completed = state.completedFrame.load();
    BeginScratchFrame(frame, completed);
    if (m_DynamicVBO != nullptr)
        m_DynamicVBO->BeginFrame(frame, completed);
    state.currentFrame = frame;
}

void GfxDeviceMetal::SetCompletedFrameIndex(int32_t frame)
{
    // The constant ring is told separately; the other users, such as SetFog, load the shared
    // value.
    m_ConstantRing.SetCompletedFrame(frame);
    GetMetalFrameState().completedFrame = frame;
}

void GfxDeviceMetal::BeginFrame()
{
    // The hook runs once per frame index: a second BeginFrame with the index still at 7 skips it
    // but acquires a command buffer all the same.
    if (m_FrameIndex != m_StartedFrameIndex)
    {
        if (GetMetalShellHooks().startFrameRendering != nullptr)
            GetMetalShellHooks().startFrameRendering();
        m_StartedFrameIndex = m_FrameIndex;
    }
    m_InsideFrame = true;
    AcquireCommandBufferMTL();
}

void GfxDeviceMetal::EndFrame() { m_InsideFrame = false; }

void GfxDeviceMetal::PresentFrame()
{
    // The pass is closed before the hook presents, so that its drawing is complete. The state is
    // forgotten last because the next pass uses a new encoder, which inherits nothing from this
    // one.
    EndRenderPassMTL();
    if (GetGfxDeviceShellHooks().presentFrame != nullptr)
        GetGfxDeviceShellHooks().presentFrame();
    InvalidateState();
}
