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
    void Clear(int clearFlags, const ColorRGBA& color, float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool) override {}

    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool enable) override;
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }

    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_Cache.worldMatrix; }
    const Matrix4x4f& GetViewMatrix() const override;
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Cache.projectionMatrix; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Cache.projectionMatrix; }
    void ApplyNormalizationBackface(int normalizationMode, bool backface) override;
    void SetLightingFlags(bool lighting, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                     const float emission[4], float shininess) override;
    void SetColor(const float color[4]) override;

    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int out[4]) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_Cache.scissorEnabled == 1; }
    void GetScissorRect(int out[4]) const override;

    TextureCombiners* CreateTextureCombiners(int count, const Tintforge::ParserTextureStage* stages,
                                             const Tintforge::PropertySheet* properties,
                                             bool hasVertexColorOrLighting, bool usesAddSpecular) override;
    void DeleteTextureCombiners(TextureCombiners*& combiners) override;
    void SetTextureCombiners(TextureCombiners* combiners, const Tintforge::PropertySheet* properties) override;
    void SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float mipBias) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap, int anisoLevel,
                          bool hasMipmaps) override;
    void SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                             const Matrix4x4f& matrix) override;
    // The ID draws the given GL texture, which its owner keeps and deletes; 0 forgets the ID's name.
    void SetTextureName(TextureID texture, uint64_t nativeObject) override;

    bool IsShaderActive(ShaderType type) const override;
    void DestroySubProgram(Tintforge::SubProgram*& program) override;

    void SetLightCount(int count) override;
    void SetLight(int index, const VertexLight& light) override;
    void SetAmbient(const float color[4]) override;
    void SetFog(const GfxFogParams& fog) override;
    void DisableFog() override;

    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;

    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    void SkinOnGPU(GPUSkinningInfo*, bool) override {}
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int, const Matrix4x4f*) override {}

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                 TextureDimension dimension, int colorFormat,
                                                 uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                 TextureDimension dimension, int depthFormat,
                                                 uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    bool SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                          int cubeFace) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override;
    void SetSurfaceFlags(RenderSurfaceHandle, uint32_t, uint32_t) override {}

    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, int format, int mipCount, uint32_t uploadFlags, int skipMipLevels,
                         int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int mipLevel, int x, int y, int width,
                                int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size, int format,
                           int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth, int format,
                         int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    uint64_t GetNativeTexturePointer(TextureID texture) override;

    bool PresentAtEndOfFrame() const override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void FinishRendering() override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(int primitiveType) override;
    void ImmediateEnd() override;

    bool ReadbackImage(int x, int y, int width, int height, uint8_t* rgba) override;
    bool ReadbackImageBuffer(ImageBuffer& image, int left, int bottom, int width, int height, int destX,
                             int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;
    void SetupDrawState(bool immediate) override;

    bool TexGenUsesPosition(int unit) const override;
    bool TexGenUsesNormal(int unit) const override;
    bool AnyTexGenUsesPosition() const override;
    bool AnyTexGenUsesNormal() const override;

    void ResetDynamicResources() override;
    int GetDefaultRTFormat() const override;
    int GetDefaultHDRRTFormat() const override;

    void SetTextureCombinersThreadable(TextureCombiners* combiners, const TexturePropertyRecord* bindings,
                                       const ColorRGBA* colors) override;
    void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                              const ProgramParamSet* const params[kShaderTypeCount],
                              const uint8_t* const buffers[kShaderTypeCount]) override;
    bool PatchFogForProgram(GpuProgram* program, int fogMode, ProgramParamSet& fogParams) override;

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
