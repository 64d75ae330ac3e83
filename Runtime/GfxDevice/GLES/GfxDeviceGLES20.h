#pragma once
// The graphics device that draws through OpenGL ES 2.0. It shadows every piece
// of GL state it sets (GLES20StateCache) and issues no GL call when a setter
// asks for the state already in place. Render targets bind lazily through
// RenderTargetsGLES20. Runs on the thread that owns the GL context.

#include <vector>

#include "Runtime/GfxDevice/GLES/GLES20StateCache.h"
#include "Runtime/GfxDevice/GLES/ImmediateModeGLES.h"
#include "Runtime/GfxDevice/GLES/RenderTargetsGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"

class DynamicGLES2VBO;
struct UniformValueCache;

class GfxDeviceGLES20 : public GfxThreadableDevice
{
public:
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    void InvalidateState() override;
    void BeforePluginRenderEvent() override;
    void AfterPluginRenderEvent() override;
    #include "Runtime/GfxDevice/GfxDeviceCalls.inc"
    void SetInvertProjectionMatrix(bool) override {}

    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }

    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_Cache.worldMatrix; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Cache.projectionMatrix; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Cache.projectionMatrix; }

    bool IsScissorEnabled() const override { return m_Cache.scissorEnabled == 1; }

    TextureCombiners* CreateTextureCombiners(int count, const Tintforge::ParserTextureStage* stages,
                                             const Tintforge::PropertySheet* properties,
                                             bool hasVertexColorOrLighting, bool usesAddSpecular) override;
    // The ID draws the given GL texture, which its owner keeps and deletes; 0 forgets the ID's name.
    void SetTextureName(TextureID texture, uint64_t nativeObject) override;

    void SetLightCount(int count) override;
    void SetFog(const GfxFogParams& fog) override;

    VBO* CreateVBO() override;

    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    void SkinOnGPU(GPUSkinningInfo*, bool) override {}
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int, const Matrix4x4f*) override {}

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                 TextureDimension dimension, int colorFormat,
                                                 uint32_t createFlags) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override;
    void SetSurfaceFlags(RenderSurfaceHandle, uint32_t, uint32_t) override {}

    bool PresentAtEndOfFrame() const override { return true; }
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void FinishRendering() override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;

    void ImmediateVertex(float x, float y, float z) override;

    bool ReadbackImage(int x, int y, int width, int height, uint8_t* rgba) override;
    bool ReadbackImageBuffer(ImageBuffer& image, int left, int bottom, int width, int height, int destX,
                             int destY) override;
    void SetupDrawState(bool immediate) override;

    void ResetDynamicResources() override;
    int GetDefaultRTFormat() const override;
    int GetDefaultHDRRTFormat() const override;

    // glActiveTexture through the cache.
    void SetActiveTextureUnit(int unit);
    // Whether the coming draw feeds vertex colours (else the constant colour stands in).
    void SetVertexColorFlag(bool flag);
    // The primitive type of the coming draw, for the fixed-function state.
    void SetPrimitiveType(int primitiveType);
    DynamicGLES2VBO& GetDynamicGLES2VBO();

    // Makes the pending render targets current (before draws, clears and readbacks).
    void ApplyRenderTargets() { PrepareTargetsForDraw(); }
    // The display's depth bits as a depth format, recorded by the first look at the back buffer.
    void RecordBackBufferDepthFormat();
    int GetBackBufferDepthFormat() const { return m_BackBufferDepthFormat; }

    const GLES20StateCache& GetStateCache() const { return m_Cache; }
    RenderTargetsGLES20& GetRenderTargets() { return m_RenderTargets; }

protected:
    struct SharedSetUp
    {
    };
    // The state shared with the OpenGL ES 3.0 device, which derives from this
    // one: no log line, no render targets of the 2.0 kind.
    explicit GfxDeviceGLES20(SharedSetUp);
    // Makes pending render targets current before a draw.
    virtual void PrepareTargetsForDraw() { m_RenderTargets.Apply(); }

    // The colour, depth and stencil steps of Clear on the bound target.
    void ClearBuffers(int clearFlags, const ColorRGBA& color, float depth, int stencil);
    void ApplyFrontFace();
    void ApplyBlendEnabled(bool enabled);
    // Records a unit's new texture binding in the cache (the GL binding is made).
    void RecordTextureBinding(int unit, uint32_t name, int dimension);
    // Draws the immediate list from the bound arrays (quads through the bound
    // quad index buffer) and counts the draw.
    void DrawImmediatePrimitives(int mode, int count);
    void ApplyColorMask(int mask);
    void ApplyBlendFactors(uint32_t src, uint32_t dst, uint32_t srcAlpha, uint32_t dstAlpha);
    void ApplyBlendEquations(uint32_t op, uint32_t opAlpha);
    void ApplyAlphaTest(int function, float alphaRef);
    void MakeDepthStateCurrentForReset(bool depthWrite);
    void RefreshTexGenMasks(int unit);
    // Waits for the GPU once per frame before a texture is specified again, where drivers need it.
    void FinishBeforeReupload(TextureID texture);
    void UploadBuiltinMatrices(const ProgramParamSet& params, UniformValueCache& uniforms,
                               const Matrix4x4f& worldView);
    // One built-in matrix of the program: a uniform here; a block member on the 3.0 device.
    virtual void SetBuiltinMatrix(const ProgramParamSet& params, const BuiltinProgramParams::Entry& entry,
                                  const Matrix4x4f& matrix);
    virtual void SetBuiltinNormalMatrix(const ProgramParamSet& params, const BuiltinProgramParams::Entry& entry,
                                        const float upperLeft[9]);
    // After the program's values: the 3.0 device sends and binds its uniform buffers.
    virtual void FinishProgramUniforms(const ProgramParamSet&) {}
    // The texture matrix a stage's program gets, by its TexGen mode.
    Matrix4x4f TexGenMatrix(int stage, const Matrix4x4f& worldView) const;
    void ForgetImmediateQuadBuffer(bool deleteBuffer);

    GLES20StateCache m_Cache;
    RenderTargetsGLES20 m_RenderTargets;
    DynamicGLES2VBO* m_DynamicVBO = nullptr;
    ImmediateModeGLES m_Immediate;
    std::vector<uint8_t> m_ProgramValues; // the GLSL program's value buffer, copied
    int32_t m_BackBufferDepthFormat = kDepthFormatNone;
    bool m_FinishedForReupload = false;
    int m_FixedFunctionVersion = 200; // GLSL ES version of generated programs
};

// Initialises the shell's context, sets up the OpenGL ES 2.0 capabilities and
// makes the device; null when the shell has no context.
GfxDevice* CreateGfxDeviceGLES20();
