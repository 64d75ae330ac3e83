#pragma once
// A device for tests of the device base and its callers: every operation the
// base leaves to the concrete devices does nothing and answers neutrally, except
// that matrices, viewport and scissor keep what was set. Immediate-mode calls are
// recorded, so shapes can be checked. The device kind and the flags a device sets
// for itself (window origin, half-texel offset, back-buffer height, a bound render
// texture) are the test's to choose.

#include <vector>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Programs/SubProgram.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"

class NullDynamicVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t, uint32_t, uint32_t, int, void**, void**) override { return false; }
    void ReleaseChunk(uint32_t, uint32_t) override {}
    void DrawChunk(const VertexChannelBinding&) override {}
    void RecreateBuffers() override { ++recreateCount; }
    int recreateCount = 0;
};

class NullGfxDevice : public GfxDevice
{
public:
    struct ImmediateCall
    {
        char kind; // 'B'egin, 'V'ertex, 'N'ormal, 'T'exture coordinate on all units, 'E'nd
        int mode;
        Vector3f value;
    };

    void InvalidateState() override
    {
        ForgetNormalizationBackface();
        ++invalidateCount;
    }
    void Clear(int, const ColorRGBA&, float, int) override {}
    DeviceBlendState* CreateBlendState(const GfxBlendState&) override { return nullptr; }
    DeviceDepthState* CreateDepthState(const GfxDepthState&) override { return nullptr; }
    DeviceStencilState* CreateStencilState(const GfxStencilState&) override { return nullptr; }
    DeviceRasterState* CreateRasterState(const GfxRasterState&) override { return nullptr; }
    void SetBlendState(const DeviceBlendState*, float) override {}
    void SetRasterState(const DeviceRasterState*) override {}
    void SetDepthState(const DeviceDepthState*) override {}
    void SetStencilState(const DeviceStencilState*, int) override {}
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool) override {}
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override { m_World = matrix; }
    void SetViewMatrix(const Matrix4x4f& matrix) override
    {
        m_View = matrix;
        m_BuiltinParamValues.SetMatrixParam(kBuiltinMatrixView, matrix);
    }
    void SetProjectionMatrix(const Matrix4x4f& matrix) override { m_Projection = matrix; }
    const Matrix4x4f& GetWorldViewMatrix() override { return m_World; }
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_View; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Projection; }
    void ApplyNormalizationBackface(int, bool) override {}
    void SetLightingFlags(bool, bool, int) override {}
    void SetMaterial(const float[4], const float[4], const float[4], const float[4], float) override {}
    void SetColor(const float[4]) override {}
    void SetViewport(int x, int y, int width, int height) override
    {
        m_Viewport[0] = x;
        m_Viewport[1] = y;
        m_Viewport[2] = width;
        m_Viewport[3] = height;
    }
    void GetViewport(int out[4]) const override
    {
        for (int i = 0; i < 4; ++i)
            out[i] = m_Viewport[i];
    }
    void SetScissorRect(int x, int y, int width, int height) override
    {
        m_ScissorEnabled = true;
        m_Scissor[0] = x;
        m_Scissor[1] = y;
        m_Scissor[2] = width;
        m_Scissor[3] = height;
    }
    void DisableScissor() override { m_ScissorEnabled = false; }
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    void GetScissorRect(int out[4]) const override
    {
        for (int i = 0; i < 4; ++i)
            out[i] = m_Scissor[i];
    }
    int GetBackBufferHeight() const override { return backBufferHeight; }
    TextureCombiners* CreateTextureCombiners(int, const Tintforge::ParserTextureStage*,
                                             const Tintforge::PropertySheet*, bool, bool) override
    {
        return nullptr;
    }
    void DeleteTextureCombiners(TextureCombiners*& combiners) override { combiners = nullptr; }
    void SetTextureCombiners(TextureCombiners*, const Tintforge::PropertySheet*) override {}
    void SetTexture(ShaderType, int, int, TextureID, TextureDimension, float) override {}
    void SetTextureParams(TextureID, TextureDimension, int, int, int, bool) override {}
    void SetTextureTransform(int, TextureDimension, TexGenMode, bool, const Matrix4x4f&) override {}
    void SetTextureName(TextureID, uint64_t) override {}
    void SetShadersMainThread(GpuProgram* const[kShaderTypeCount], const Tintforge::PropertySheet*) override {}
    bool IsShaderActive(ShaderType) const override { return false; }
    void DestroySubProgram(Tintforge::SubProgram*& program) override
    {
        delete program;
        program = nullptr;
    }
    void SetLightCount(int) override {}
    void SetLight(int index, const VertexLight& light) override { SetupLightParams(index, light); }
    void SetAmbient(const float[4]) override {}
    void SetFog(const GfxFogParams& fog) override { m_FogParams = fog; }
    void DisableFog() override { m_FogParams.mode = 0; }
    VBO* CreateVBO() override { return nullptr; }
    void DeleteVBO(VBO*) override {}
    DynamicVBO& GetDynamicVBO() override { return dynamicVBO; }
    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    void SkinOnGPU(GPUSkinningInfo*, bool) override {}
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int, const Matrix4x4f*) override {}
    RenderSurfaceHandle CreateRenderColorSurface(TextureID, int, int, int, int, TextureDimension, int,
                                                 uint32_t) override
    {
        return nullptr;
    }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID, int, int, int, TextureDimension, int, uint32_t) override
    {
        return nullptr;
    }
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override { surface = nullptr; }
    bool SetRenderTargets(int, const RenderSurfaceHandle*, RenderSurfaceHandle, int, int) override { return false; }
    void ResolveColorSurface(RenderSurfaceHandle, RenderSurfaceHandle) override {}
    void DiscardContents(RenderSurfaceHandle) override {}
    RenderSurfaceHandle GetActiveRenderColorSurface(int) const override { return nullptr; }
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override { return nullptr; }
    void SetSurfaceFlags(RenderSurfaceHandle, uint32_t, uint32_t) override {}
    void UploadTexture2D(TextureID, TextureDimension, const uint8_t*, int, int, int, int, int, uint32_t, int, int,
                         int) override
    {
    }
    void UploadTextureSubData2D(TextureID, const uint8_t*, int, int, int, int, int, int, int) override {}
    void UploadTextureCube(TextureID, const uint8_t*, int, int, int, int, uint32_t, int) override {}
    void UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, uint32_t) override {}
    void DeleteTexture(TextureID) override {}
    bool PresentAtEndOfFrame() const override { return true; }
    void BeginFrame() override {}
    void EndFrame() override {}
    void PresentFrame() override {}
    bool IsValidState() override { return true; }
    void FinishRendering() override {}
    void ImmediateVertex(float x, float y, float z) override { immediate.push_back({'V', 0, Vector3f(x, y, z)}); }
    void ImmediateNormal(float x, float y, float z) override { immediate.push_back({'N', 0, Vector3f(x, y, z)}); }
    void ImmediateColor(float, float, float, float) override {}
    void ImmediateTexCoordAll(float x, float y, float z) override { immediate.push_back({'T', 0, Vector3f(x, y, z)}); }
    void ImmediateTexCoord(int, float, float, float) override {}
    void ImmediateBegin(int mode) override { immediate.push_back({'B', mode, Vector3f()}); }
    void ImmediateEnd() override { immediate.push_back({'E', 0, Vector3f()}); }
    bool ReadbackImage(int, int, int, int, uint8_t*) override { return false; }
    bool ReadbackImageBuffer(ImageBuffer&, int, int, int, int, int, int) override { return false; }
    void GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle, int, int, int, int) override {}
    void SetupDrawState(bool) override {}
    bool TexGenUsesPosition(int) const override { return false; }
    bool TexGenUsesNormal(int) const override { return false; }
    bool AnyTexGenUsesPosition() const override { return false; }
    bool AnyTexGenUsesNormal() const override { return false; }
    void ResetDynamicResources() override {}

    void SetRenderer(int code) { m_Renderer = code; }
    void SetUsesBottomLeftWindowOrigin(bool uses) { m_UsesBottomLeftWindowOrigin = uses; }
    void SetNeedsHalfTexelOffset(bool needs) { m_NeedsHalfTexelOffset = needs; }
    // Any non-null pointer stands for a bound render texture.
    void SetActiveRenderTexture(void* texture) { m_ActiveRenderTextures[0] = texture; }

    NullDynamicVBO dynamicVBO;
    int backBufferHeight = 0;
    std::vector<ImmediateCall> immediate;
    int invalidateCount = 0;

private:
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    int m_Viewport[4] = {};
    int m_Scissor[4] = {};
    bool m_ScissorEnabled = false;
};
