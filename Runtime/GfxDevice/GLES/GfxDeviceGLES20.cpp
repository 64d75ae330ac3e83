/*
 * Translates the engine's render state into OpenGL ES 2.0 calls and keeps a shadow of what GL
 * holds in m_Cache, so that repeated settings cost no GL call. State descriptions become shared
 * objects through the Create methods, and the Set methods compare those objects or their fields
 * with the shadow before calling GL. The shadow must match GL at all times: code that changes GL
 * behind it has to update the entry, null it, or call InvalidateState. Matrices, lights and
 * material are only stored here or passed to the built-in parameters. CreateGfxDeviceGLES20
 * prepares context and capabilities before construction.
 */
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionProgram.h"
#include "Runtime/GfxDevice/GLES/GlesCaps.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GpuProgramHeaders.h"
#include "Runtime/GfxDevice/GLES/UniformValueCache.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES2.h"
#include "Runtime/GfxDevice/GfxDeviceShellHooks.h"
#include "Runtime/GfxDevice/VertexLight.h"

namespace gles20device_detail
{
const GLenum kAlphaTest = 0x0BC0; // GL_ALPHA_TEST of the QCOM extension
// An alpha test "greater than" at or below this reference keeps every pixel on some GPUs.
const float kAlphaTestWorkaroundRef = 0.01f;
// Size of the light arrays' used range; SetLightCount and SetLight both keep their indices below
// it.
const int kFixedFunctionLights = 4;

bool SameColor(const float (&cached)[4], const float values[4])
{
    return std::equal(cached, cached + 4, values);
}
}

using namespace gles20device_detail;

GfxDeviceGLES20::GfxDeviceGLES20() : m_RenderTargets(*this)
{
    ConsolePrintf("Creating OpenGLES2.0 graphics device\n");
    InitializeBase();
    // The bound-program record is reached through a global pointer into this device's cache, so it
    // is registered before InvalidateState resets that cache.
    SetBoundProgramCache(&m_Cache.boundProgram);
    InvalidateState();
    m_Renderer = kGfxRendererOpenGLES20;
    m_UsesBottomLeftWindowOrigin = true;
    m_KeepsRenderTexturesUpright = true;
    m_Cache.currentBlendState = nullptr;
    m_Cache.currentStencilState = nullptr;
    m_Cache.currentRasterState = nullptr;
    m_Cache.spareFramebuffers[0] = 0;
    // Comes after InvalidateState, which therefore skips binding a target on this first run. The
    // back buffer surfaces can be fetched only once this is done.
    m_RenderTargets.Initialize();
    SetBackBufferColorSurface(m_RenderTargets.GetBackBufferColor());
    SetBackBufferDepthSurface(m_RenderTargets.GetBackBufferDepth());
}

// Leaves out InvalidateState, the renderer code, the orientation flags and the render target
// set-up, so code that uses this constructor has to do those steps itself.
GfxDeviceGLES20::GfxDeviceGLES20(SharedSetUp) : m_RenderTargets(*this)
{
    InitializeBase();
    SetBoundProgramCache(&m_Cache.boundProgram);
    m_Cache.currentBlendState = nullptr;
    m_Cache.currentStencilState = nullptr;
    m_Cache.currentRasterState = nullptr;
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    ClearFixedFunctionCaches();
    ForgetImmediateQuadBuffer(true);
    DeleteObject(m_DynamicVBO, kMemGfxDevice);
    // Another device may have registered its own cache in the meantime; only a pointer into this
    // object is cleared, since it would dangle after destruction.
    if (&GetBoundProgramCache() == &m_Cache.boundProgram)
        SetBoundProgramCache(nullptr);
}

// Brings the shadow and GL back to a known common state after GL may have been changed elsewhere.
// The cache is reset first, because the later steps write GL from the reset values.
void GfxDeviceGLES20::InvalidateState()
{
    // No real fog mode is -1, so the next DisableFog does not mistake the fog for already off.
    m_FogParams.mode = -1;
    m_FogParams.color = ColorRGBA(-1.0f, -1.0f, -1.0f, -1.0f);
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;

    m_Cache.Reset();
    ForgetNormalizationBackface();
    ApplyFrontFace();
    DisableAllVertexAttributes();
    ForgetImmediateQuadBuffer(true);
    m_Cache.matrixDirtyBits = kAllMatricesDirty;

    // False while the main constructor runs, since the targets are initialized after its call to
    // this method.
    if (m_RenderTargets.IsInitialized())
        m_RenderTargets.Apply();
    MakeDepthStateCurrentForReset(false);
    RestoreBuiltinParamDefaults();
}

// Forces GL and the shadow to the same depth state: test off, writes as asked. The state comes
// from CreateDepthState, so the pointer is the one a caller with an equal description would get,
// and SetDepthState can work out differences from it.
void GfxDeviceGLES20::MakeDepthStateCurrentForReset(bool depthWrite)
{
    GfxDepthState reset;
    reset.depthWrite = depthWrite;
    reset.depthFunc = kFuncDisabled;
    m_Cache.currentDepthState = static_cast<const DeviceDepthStateGLES*>(CreateDepthState(reset));
    GL().DepthFunc(GL_NEVER);
    GL().Disable(GL_DEPTH_TEST);
    GL().DepthMask(depthWrite ? GL_TRUE : GL_FALSE);
}

void GfxDeviceGLES20::BeforePluginRenderEvent()
{
    m_RenderTargets.Apply();
}

void GfxDeviceGLES20::AfterPluginRenderEvent()
{
    // A plugin may have changed any GL state, so nothing in the shadow can be relied on
    // afterwards.
    InvalidateState();
}

void GfxDeviceGLES20::Clear(int clearFlags, const ColorRGBA& color, float depth, int stencil)
{
    m_RenderTargets.InitializeBackBuffer();
    // The target must be bound before its color is tested for writability and before GL clears,
    // because glClear acts on the bound framebuffer.
    m_RenderTargets.Apply();
    if (!m_RenderTargets.IsActiveColorTargetWritable())
        clearFlags &= ~kClearColor;
    ClearBuffers(clearFlags, color, depth, stencil);
}

// GL clears obey the write masks, so each requested buffer first has its mask opened, and the
// shadow is adjusted to match. An enabled scissor test still limits the cleared area.
void GfxDeviceGLES20::ClearBuffers(int clearFlags, const ColorRGBA& color, float depth, int stencil)
{
    GLbitfield mask = 0;
    if (clearFlags & kClearColor)
    {
        if (m_Cache.colorWriteMask != kColorWriteAll)
        {
            GL().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_Cache.colorWriteMask = kColorWriteAll;
            // Without this, setting the same blend state again would return early and leave all
            // channels writable, even if that state writes only red.
            m_Cache.currentBlendState = nullptr;
        }
        GL().ClearColor(color.r, color.g, color.b, color.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (clearFlags & kClearDepth)
    {
        // Depth writes must be on or the depth clear has no effect. The shadow then holds this
        // reset state, so the next SetDepthState restores whatever differs.
        MakeDepthStateCurrentForReset(true);
        mask |= GL_DEPTH_BUFFER_BIT;
        GL().ClearDepthf(depth);
    }
    if (clearFlags & kClearStencil)
    {
        // Makes the next SetStencilState send everything again, since both the test and the write
        // mask are changed here.
        m_Cache.currentStencilState = nullptr;
        m_Cache.stencilRef = kUnsetInt;
        GL().Disable(GL_STENCIL_TEST);
        GL().StencilMask(0xFF);
        mask |= GL_STENCIL_BUFFER_BIT;
        GL().ClearStencil(stencil);
    }
    GL().Clear(mask);
}

DeviceBlendState* GfxDeviceGLES20::CreateBlendState(const GfxBlendState& state)
{
    bool inserted = false;
    // Equal descriptions return the same object, which is what lets SetBlendState compare
    // pointers. Nothing is translated here; SetBlendState does that because its result also
    // depends on the render target.
    return m_Cache.blendStates.FindOrInsert(state, inserted);
}

DeviceDepthState* GfxDeviceGLES20::CreateDepthState(const GfxDepthState& state)
{
    bool inserted = false;
    DeviceDepthStateGLES* object = m_Cache.depthStates.FindOrInsert(state, inserted);
    // The GL compare function is worked out once, when a description is first seen; later requests
    // reuse it.
    if (inserted)
        object->depthFunc = TranslateCompareFunction(state.depthFunc);
    return object;
}

DeviceStencilState* GfxDeviceGLES20::CreateStencilState(const GfxStencilState& state)
{
    bool inserted = false;
    DeviceStencilStateGLES* object = m_Cache.stencilStates.FindOrInsert(state, inserted);
    // Only a new entry is translated, so all eight GL values are ready before SetStencilState sees
    // the object.
    if (inserted)
    {
        object->stencilFuncFront = TranslateCompareFunction(state.stencilFuncFront);
        object->stencilFailOpFront = TranslateStencilOperation(state.stencilFailOpFront);
        object->stencilZFailOpFront = TranslateStencilOperation(state.stencilZFailOpFront);
        object->stencilPassOpFront = TranslateStencilOperation(state.stencilPassOpFront);
        object->stencilFuncBack = TranslateCompareFunction(state.stencilFuncBack);
        object->stencilFailOpBack = TranslateStencilOperation(state.stencilFailOpBack);
        object->stencilZFailOpBack = TranslateStencilOperation(state.stencilZFailOpBack);
        object->stencilPassOpBack = TranslateStencilOperation(state.stencilPassOpBack);
    }
    return object;
}

DeviceRasterState* GfxDeviceGLES20::CreateRasterState(const GfxRasterState& state)
{
    bool inserted = false;
    return m_Cache.rasterStates.FindOrInsert(state, inserted);
}

void GfxDeviceGLES20::ApplyColorMask(int mask)
{
    if (mask == m_Cache.colorWriteMask)
        return;
    GL().ColorMask((mask & kColorWriteR) != 0, (mask & kColorWriteG) != 0, (mask & kColorWriteB) != 0,
                   (mask & kColorWriteA) != 0);
    m_Cache.colorWriteMask = mask;
}

void GfxDeviceGLES20::ApplyBlendFactors(uint32_t src, uint32_t dst, uint32_t srcAlpha, uint32_t dstAlpha)
{
    if (src == m_Cache.srcBlend && dst == m_Cache.dstBlend && srcAlpha == m_Cache.srcBlendAlpha
        && dstAlpha == m_Cache.dstBlendAlpha)
        return;
    GL().BlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
    m_Cache.srcBlend = src;
    m_Cache.dstBlend = dst;
    m_Cache.srcBlendAlpha = srcAlpha;
    m_Cache.dstBlendAlpha = dstAlpha;
}

void GfxDeviceGLES20::ApplyBlendEquations(uint32_t op, uint32_t opAlpha)
{
    if (op == m_Cache.blendOp && opAlpha == m_Cache.blendOpAlpha)
        return;
    auto isMinMax = [](uint32_t equation) { return equation == GL_MIN_EXT || equation == GL_MAX_EXT; };
    // Without min/max support the call is dropped and the shadow left alone, so both still
    // describe the equation GL is really using.
    if ((isMinMax(op) || isMinMax(opAlpha)) && !GetDeviceCaps().hasBlendMinMax)
        return;
    GL().BlendEquationSeparate(op, opAlpha);
    m_Cache.blendOp = op;
    m_Cache.blendOpAlpha = opAlpha;
}

void GfxDeviceGLES20::ApplyAlphaTest(int function, float alphaRef)
{
    const DeviceCaps& caps = GetDeviceCaps();
    // On the affected GPUs "greater than 0.005" turns the test off, while "greater than 0.5" is
    // kept.
    if (alphaRef <= kAlphaTestWorkaroundRef && function == kFuncGreater && caps.pvrFamilyWorkaround)
        function = kFuncDisabled;
    const bool changed = function != m_Cache.alphaTestFunction || alphaRef != m_Cache.alphaRef;
    if (caps.hasAlphaTestQCOM && changed && GL().AlphaFuncQCOM != nullptr)
    {
        if (function != kFuncDisabled)
        {
            GL().AlphaFuncQCOM(TranslateCompareFunction(function), alphaRef);
            GL().Enable(kAlphaTest);
        }
        else
            GL().Disable(kAlphaTest);
    }
    // Recorded even where the extension is absent, because SetBlendState compares alphaRef with
    // this value to skip repeats.
    m_Cache.alphaTestFunction = uint8_t(function);
    m_Cache.alphaRef = alphaRef;
}

void GfxDeviceGLES20::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    if (state == m_Cache.currentBlendState && alphaRef == m_Cache.alphaRef)
        return;
    // Null is recorded but changes nothing in GL; it only makes the next real state pass the check
    // above.
    m_Cache.currentBlendState = state;
    if (state == nullptr)
        return;
    const GfxBlendState& desc = state->sourceState;
    const DeviceCaps& caps = GetDeviceCaps();

    uint32_t src = TranslateBlendMode(desc.srcBlend), dst = TranslateBlendMode(desc.dstBlend);
    uint32_t srcAlpha = TranslateBlendMode(desc.srcBlendAlpha), dstAlpha = TranslateBlendMode(desc.dstBlendAlpha);
    uint32_t op = TranslateBlendOperation(desc.blendOp), opAlpha = TranslateBlendOperation(desc.blendOpAlpha);
    // Factors one and zero for both color and alpha replace the target with the source, so
    // blending can be switched off.
    bool blendOff = desc.srcBlend == kBlendOne && desc.dstBlend == kBlendZero && desc.srcBlendAlpha == kBlendOne
        && desc.dstBlendAlpha == kBlendZero;

    // Stays zero when the active color target cannot be written, whatever the state asks for.
    int mask = 0;
    if (m_RenderTargets.IsActiveColorTargetWritable())
    {
        mask = desc.renderTargetWriteMask;
        if (mask == 0 && caps.zeroColorMaskWorkaround)
        {
            // Some GPUs misbehave with an empty mask: write nothing through blending instead.
            mask = kColorWriteAll;
            blendOff = false;
            // Source times 0 plus target times 1 leaves the target as it was: a stored 0.6 stays
            // 0.6 whatever the shader outputs. Blending must be on for this, hence blendOff is
            // cleared.
            src = srcAlpha = GL_ZERO;
            dst = dstAlpha = GL_ONE;
            op = opAlpha = GL_FUNC_ADD;
        }
        else if (mask != 0 && mask != kColorWriteAll && !blendOff && caps.colorMaskWorkaround
                 && m_RenderTargets.IsActiveTargetMultisampled())
            mask = kColorWriteAll;
    }
    ApplyColorMask(mask);

    // Factors and equations have no effect while blending is off, so they are left as they are and
    // the shadow keeps describing them.
    if (!blendOff)
    {
        ApplyBlendFactors(src, dst, srcAlpha, dstAlpha);
        ApplyBlendEquations(op, opAlpha);
    }
    ApplyBlendEnabled(!blendOff);
    ApplyAlphaTest(desc.alphaTest, alphaRef);
}

void GfxDeviceGLES20::ApplyBlendEnabled(bool enabled)
{
    if (m_Cache.blendEnabled == int(enabled))
        return;
    if (enabled)
        GL().Enable(GL_BLEND);
    else
        GL().Disable(GL_BLEND);
    m_Cache.blendEnabled = int(enabled);
}

void GfxDeviceGLES20::SetDepthState(const DeviceDepthState* state)
{
    if (state == m_Cache.currentDepthState)
        return;
    const DeviceDepthStateGLES* previous = m_Cache.currentDepthState;
    const DeviceDepthStateGLES* next = static_cast<const DeviceDepthStateGLES*>(state);
    m_Cache.currentDepthState = next;
    if (next == nullptr)
        return;
    // -1 matches no real function, so after a null state the test and function are always sent.
    const int previousFunc = previous != nullptr ? previous->sourceState.depthFunc : -1;
    if (next->sourceState.depthFunc != previousFunc)
    {
        if (next->sourceState.depthFunc != kFuncDisabled)
        {
            // The test is switched on only when it was off or unknown. Going from disabled to
            // less-equal sends Enable and DepthFunc; going from less to less-equal sends only
            // DepthFunc.
            if (previousFunc == kFuncDisabled || previous == nullptr)
                GL().Enable(GL_DEPTH_TEST);
            GL().DepthFunc(next->depthFunc);
        }
        else
            GL().Disable(GL_DEPTH_TEST);
    }
    if (previous == nullptr || next->sourceState.depthWrite != previous->sourceState.depthWrite)
        GL().DepthMask(next->sourceState.depthWrite ? GL_TRUE : GL_FALSE);
}

void GfxDeviceGLES20::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    // The reference value is part of the GL stencil function call, so a new reference with the
    // same state still has to go through.
    if (state == m_Cache.currentStencilState && stencilRef == m_Cache.stencilRef)
        return;
    const DeviceStencilStateGLES* stencil = static_cast<const DeviceStencilStateGLES*>(state);
    m_Cache.currentStencilState = stencil;
    if (stencil == nullptr)
        return;
    const GfxStencilState& desc = stencil->sourceState;
    if (desc.stencilEnable)
        GL().Enable(GL_STENCIL_TEST);
    else
        GL().Disable(GL_STENCIL_TEST);
    if (GetDeviceCaps().hasTwoSidedStencil)
    {
        GL().StencilFuncSeparate(GL_FRONT, stencil->stencilFuncFront, stencilRef, desc.readMask);
        GL().StencilOpSeparate(GL_FRONT, stencil->stencilFailOpFront, stencil->stencilZFailOpFront,
                               stencil->stencilPassOpFront);
        GL().StencilFuncSeparate(GL_BACK, stencil->stencilFuncBack, stencilRef, desc.readMask);
        GL().StencilOpSeparate(GL_BACK, stencil->stencilFailOpBack, stencil->stencilZFailOpBack,
                               stencil->stencilPassOpBack);
    }
    else
    {
        // Without two-sided support the front face's settings serve both faces.
        GL().StencilFunc(stencil->stencilFuncFront, stencilRef, desc.readMask);
        GL().StencilOp(stencil->stencilFailOpFront, stencil->stencilZFailOpFront, stencil->stencilPassOpFront);
    }
    GL().StencilMask(desc.writeMask);
    m_Cache.stencilRef = stencilRef;
}

void GfxDeviceGLES20::SetRasterState(const DeviceRasterState* state)
{
    // There is no early return on an equal pointer; the fields below are compared with the shadow
    // one by one, so two states that differ only in depth bias leave culling untouched.
    m_Cache.currentRasterState = state;
    if (state == nullptr)
        return;
    const GfxRasterState& desc = state->sourceState;
    if (desc.cullMode != m_Cache.cullMode)
    {
        switch (desc.cullMode)
        {
        case kCullOff:
            GL().Disable(GL_CULL_FACE);
            break;
        case kCullFront:
            GL().CullFace(GL_FRONT);
            GL().Enable(GL_CULL_FACE);
            break;
        case kCullBack:
            GL().CullFace(GL_BACK);
            GL().Enable(GL_CULL_FACE);
            break;
        default:
            break;
        }
        m_Cache.cullMode = desc.cullMode;
    }
    if (desc.slopeScaledDepthBias != m_Cache.slopeScaledDepthBias || desc.depthBias != m_Cache.depthBias)
    {
        GL().PolygonOffset(desc.slopeScaledDepthBias, desc.depthBias);
        // Either value alone is enough to need the offset; it is switched off only when both are
        // zero.
        if (desc.slopeScaledDepthBias != 0.0f || desc.depthBias != 0.0f)
            GL().Enable(GL_POLYGON_OFFSET_FILL);
        else
            GL().Disable(GL_POLYGON_OFFSET_FILL);
        m_Cache.slopeScaledDepthBias = desc.slopeScaledDepthBias;
        m_Cache.depthBias = desc.depthBias;
    }
}

void GfxDeviceGLES20::ApplyFrontFace()
{
    // Two reversals cancel out: with both flags equal the front is clockwise, and with just one
    // set it is counter-clockwise.
    GL().FrontFace(m_Cache.normalizationBackface == m_Cache.userBackface ? GL_CW : GL_CCW);
}

void GfxDeviceGLES20::SetUserBackfaceMode(bool enable)
{
    if (enable == m_Cache.userBackface)
        return;
    m_Cache.userBackface = enable;
    ApplyFrontFace();
}

void GfxDeviceGLES20::ApplyNormalizationBackface(int normalizationMode, bool backface)
{
    // The mode is stored on each call, but the winding is sent only when the backface flag
    // changes.
    m_Cache.normalizationMode = normalizationMode;
    if (backface == m_Cache.normalizationBackface)
        return;
    m_Cache.normalizationBackface = backface;
    ApplyFrontFace();
}

void GfxDeviceGLES20::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_Cache.worldMatrix = matrix;
    m_Cache.matrixDirtyBits |= kWorldDirty;
}

// The view-projection product is made here from the stored projection, and SetProjectionMatrix
// does not renew it, so the projection has to be set first. The world matrix goes back to
// identity, so it has to be set after the view.
void GfxDeviceGLES20::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_BuiltinParamValues.SetMatrixParam(kBuiltinMatrixView, matrix);
    MultiplyMatrices4x4(m_Cache.projectionMatrix, matrix,
                        m_BuiltinParamValues.GetWritableMatrixParam(kBuiltinMatrixViewProjection));
    m_Cache.worldMatrix.SetIdentity();
    m_Cache.matrixDirtyBits |= kWorldDirty | kViewDirty;
}

void GfxDeviceGLES20::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Cache.projectionMatrix = matrix;
    m_BuiltinParamValues.SetMatrixParam(kBuiltinMatrixProjection, matrix);
    m_Cache.matrixDirtyBits |= kProjectionDirty;
}

const Matrix4x4f& GfxDeviceGLES20::GetWorldViewMatrix()
{
    // The product is made on demand, so several world matrix changes between two reads cost one
    // multiplication. Only the world and view bits are cleared; the projection bit is not this
    // method's to settle.
    if (m_Cache.matrixDirtyBits & (kWorldDirty | kViewDirty))
    {
        MultiplyMatrices4x4(GetViewMatrix(), m_Cache.worldMatrix, m_Cache.worldViewMatrix);
        m_Cache.matrixDirtyBits &= ~(kWorldDirty | kViewDirty);
    }
    return m_Cache.worldViewMatrix;
}

const Matrix4x4f& GfxDeviceGLES20::GetViewMatrix() const
{
    return m_BuiltinParamValues.GetMatrixParam(kBuiltinMatrixView);
}

void GfxDeviceGLES20::SetViewport(int x, int y, int width, int height)
{
    // The shadow is reset by InvalidateState, so a repeat is skipped only while GL still holds it.
    const int32_t rect[4] = { x, y, width, height };
    if (std::equal(rect, rect + 4, m_Cache.viewport))
        return;
    std::copy(rect, rect + 4, m_Cache.viewport);
    m_RenderTargets.SetViewport(rect);
}

void GfxDeviceGLES20::GetViewport(int out[4]) const
{
    std::copy(m_Cache.viewport, m_Cache.viewport + 4, out);
}

void GfxDeviceGLES20::SetScissorRect(int x, int y, int width, int height)
{
    // Tested against 1 here and against 0 in DisableScissor, so any other value makes both send
    // their GL call.
    if (m_Cache.scissorEnabled != 1)
    {
        GL().Enable(GL_SCISSOR_TEST);
        m_Cache.scissorEnabled = 1;
    }
    const int32_t rect[4] = { x, y, width, height };
    // GL keeps its scissor rectangle while the test is off, so switching it back on with the same
    // rectangle needs only the Enable above.
    if (std::equal(rect, rect + 4, m_Cache.scissorRect))
        return;
    std::copy(rect, rect + 4, m_Cache.scissorRect);
    m_RenderTargets.SetScissorRect(rect);
}

void GfxDeviceGLES20::DisableScissor()
{
    if (m_Cache.scissorEnabled == 0)
        return;
    GL().Disable(GL_SCISSOR_TEST);
    m_Cache.scissorEnabled = 0;
}

void GfxDeviceGLES20::GetScissorRect(int out[4]) const
{
    std::copy(m_Cache.scissorRect, m_Cache.scissorRect + 4, out);
}

// OpenGL ES 2.0 has no fixed-function lighting to switch, so the flags are only recorded.
void GfxDeviceGLES20::SetLightingFlags(bool lighting, bool separateSpecular, int colorMaterial)
{
    m_Cache.lightingEnabled = lighting;
    m_Cache.separateSpecular = separateSpecular;
    m_Cache.colorMaterial = uint8_t(colorMaterial);
}

void GfxDeviceGLES20::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                  const float emission[4], float shininess)
{
    for (int i = 0; i < 3; ++i)
    {
        m_Cache.materialAmbient[i] = ambient[i];
        m_Cache.materialSpecular[i] = specular[i];
        m_Cache.materialEmission[i] = emission[i];
    }
    // Only diffuse keeps the caller's alpha; the other three colors get 1.
    m_Cache.materialAmbient[3] = m_Cache.materialSpecular[3] = m_Cache.materialEmission[3] = 1.0f;
    std::copy(diffuse, diffuse + 4, m_Cache.materialDiffuse);
    // Maps 0..1 to the 0..128 exponent range: 0.5 becomes 64, and 2 is first cut to 1 and becomes
    // 128. A negative value is stored unscaled, so -1 stays -1.
    shininess = std::min(shininess, 1.0f);
    m_Cache.shininess = shininess >= 0.0f ? shininess * 128.0f : shininess;
}

void GfxDeviceGLES20::SetColor(const float color[4])
{
    std::copy(color, color + 4, m_Cache.constantColor);
    // The immediate-mode color is kept in step with the constant color.
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

// Slots from the count upwards are reset to black with a default direction (w is 0), so a shader
// that reads all four gets no light from them. A count of 2 resets lights 2 and 3, so raising or
// lowering the count after SetLight can wipe lights already set.
void GfxDeviceGLES20::SetLightCount(int count)
{
    count = std::clamp(count, 0, std::min(GetDeviceCaps().maxLights, kFixedFunctionLights));
    m_Cache.lightCount = count;
    for (int light = count; light < kFixedFunctionLights; ++light)
    {
        m_BuiltinParamValues.SetVectorParam(kBuiltinVectorLightColor0 + light, Vector4f(0, 0, 0, 0));
        m_BuiltinParamValues.SetVectorParam(kBuiltinVectorLightPosition0 + light, Vector4f(0, 0, 1, 0));
    }
}

void GfxDeviceGLES20::SetLight(int index, const VertexLight& light)
{
    // An index outside 0 to 3 is ignored. The current light count is not consulted.
    if (index < 0 || index >= kFixedFunctionLights)
        return;
    m_Cache.lightTypes[index] = light.type;
    SetupLightParams(index, light);
}

void GfxDeviceGLES20::SetAmbient(const float color[4])
{
    std::copy(color, color + 4, m_Cache.ambient);
    m_BuiltinParamValues.SetVectorParam(kBuiltinVectorLightModelAmbient, Vector4f(color[0], color[1], color[2], color[3]));
}

void GfxDeviceGLES20::SetFog(const GfxFogParams& fog)
{
    m_FogParams = fog;
}

void GfxDeviceGLES20::DisableFog()
{
    // Mode 0 means no fog. After InvalidateState the mode is -1, so the values are written then.
    if (m_FogParams.mode == 0)
        return;
    m_FogParams.mode = 0;
    m_FogParams.density = 0.0f;
}

void GfxDeviceGLES20::RecordBackBufferDepthFormat()
{
    GLint depthBits = 0;
    // GL reports the bits of the framebuffer bound at this moment, so the back buffer must be
    // bound when this is called. 0 bits give no depth, 16 give the 16-bit format, and any other
    // count, such as 32, is recorded as 24.
    GL().GetIntegerv(GL_DEPTH_BITS, &depthBits);
    m_BackBufferDepthFormat = depthBits == 0 ? kDepthFormatNone : (depthBits == 16 ? kDepthFormat16 : kDepthFormat24);
}

GfxDevice* CreateGfxDeviceGLES20()
{
    const GfxDeviceShellHooks& hooks = GetGfxDeviceShellHooks();
    // The context comes first because the device's constructor already makes GL calls. Without a
    // hook this step is skipped and a context must already be current. A failed hook yields null,
    // which InitializeGfxDevice reports as false.
    if (hooks.initializeGLESContext != nullptr && !hooks.initializeGLESContext())
        return nullptr;
    // Capabilities are filled before construction, since the device's methods consult them when
    // they apply state.
    SetUpCapsGLES20(GetDeviceCaps());
    SetGpuProgramFactory(&CreateGpuProgramFromSource);
    return NewObject<GfxDeviceGLES20>(kMemGfxDevice);
}
