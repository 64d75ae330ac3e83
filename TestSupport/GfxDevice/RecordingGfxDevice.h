#pragma once
// A device for tests of call sequences: on top of the null device it records, in
// order, the calls that set matrices, viewport and scissor, clears, texture
// bindings, normalisation and immediate-mode draws, texture uploads and sampler
// settings, render surfaces and targets, state objects and the fixed-function
// setters (with their unresolved references when the test makes it record),
// each with its arguments, and answers the texture-generation queries with
// settable flags. Render surfaces and state objects are real records it owns;
// the surfaces last bound are answered as the active ones. Built-in shader
// values are read from the device's own block (GetBuiltinParamValues). The
// renderer code is the test's to choose (4, the null device, among them).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/GfxDevice/DeviceStateObjects.h"
#include "Runtime/Shaders/ParserValue.h"

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"

class RecordingGfxDevice : public NullGfxDevice
{
public:
    struct Call
    {
        // Always a string literal: recording a call allocates nothing for its name.
        std::string_view name;
        int ints[12] = {};
        float value = 0.0f;
        Matrix4x4f matrix;
        ColorRGBA color;
        // The bytes an upload handed over, and the surfaces or state a call named.
        std::vector<uint8_t> data;
        const void* pointers[2] = {nullptr, nullptr};
        // Unresolved references of a recorded fixed-function setter.
        Tintforge::ParserValue values[4];
        Tintforge::ParserColor colors[4];
        const Tintforge::PropertySheet* properties = nullptr;
    };

    explicit RecordingGfxDevice(int* destroyedCounter = nullptr);
    ~RecordingGfxDevice() override;

    void Clear(int clearFlags, const ColorRGBA& color, float depth, int stencil) override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void SetViewport(int x, int y, int width, int height) override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    void ApplyNormalizationBackface(int normalizationMode, bool backface) override;
    void SetLightCount(int count) override;
    void SetAmbient(const float color[4]) override;
    void SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float mipBias) override;
    void SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                             const Matrix4x4f& matrix) override;
    void ImmediateBegin(int mode) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateEnd() override;

    // Textures.
    void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap, int anisoLevel,
                          bool hasMipmaps) override;
    // ints: texture, dimension, byte size, width, height, format, mip count, flags, skipped levels,
    // usage, colour space; data: the first image's bytes.
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode,
                         int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size, int format,
                           int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth, int format,
                         int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    // ints: the fence.
    void WaitOnCPUFence(uint32_t fence) override;

    // Render surfaces and targets.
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
    void KeepTargetContents() override;
    // ints: the eye.
    void SetStereoTarget(int eye) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override { return m_ActiveDepth; }
    void SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepMask) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;
    void SetInvertProjectionMatrix(bool invert) override;
    void SetSRGBWrite(bool enable) override;
    int GetDefaultRTFormat() const override { return defaultRTFormat; }
    int GetDefaultHDRRTFormat() const override { return defaultHDRRTFormat; }

    // State objects: equal descriptions give the same object.
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetWireframe(bool wire) override;
    bool GetWireframe() const override { return m_Wireframe; }

    // Fixed-function setters, resolved and recorded.
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emission[4],
                     float shininess) override;
    void SetColor(const float color[4]) override;
    void SetFog(const GfxFogParams& fog) override;
    void RecordSetBlendState(const DeviceBlendState* state, const Tintforge::ParserValue& alphaRef,
                             const Tintforge::PropertySheet* properties) override;
    void RecordSetMaterial(const Tintforge::ParserColor& ambient, const Tintforge::ParserColor& diffuse,
                           const Tintforge::ParserColor& specular, const Tintforge::ParserColor& emission,
                           const Tintforge::ParserValue& shininess, const Tintforge::PropertySheet* properties) override;
    void RecordSetColor(const Tintforge::ParserColor& color, const Tintforge::PropertySheet* properties) override;
    void RecordSetFog(int mode, const Tintforge::ParserValue& start, const Tintforge::ParserValue& end,
                      const Tintforge::ParserValue& density, const Tintforge::ParserColor& color,
                      const Tintforge::PropertySheet* properties) override;

    // Texture combiners: an opaque record per creation (null while failCombiners is
    // set); SetTextureCombiners and the program hand-over are recorded.
    TextureCombiners* CreateTextureCombiners(int count, const Tintforge::ParserTextureStage* stages,
                                             const Tintforge::PropertySheet* properties, bool perVertexColor,
                                             bool separateSpecular) override;
    void DeleteTextureCombiners(TextureCombiners*& combiners) override;
    void SetTextureCombiners(TextureCombiners* combiners, const Tintforge::PropertySheet* properties) override;
    // ints: whether each of the six programs is set; pointers: the vertex and fragment programs.
    void SetShadersMainThread(GpuProgram* const programs[kShaderTypeCount],
                              const Tintforge::PropertySheet* properties) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetDepthState(const DeviceDepthState* state) override;
    int GetLiveCombinerCount() const { return m_LiveCombiners; }

    // The device records commands for another thread (the fixed-function setters then
    // receive unresolved references).
    void SetRecording(bool recording) { m_IsRecording = recording; }
    void SetKeepsRenderTexturesUpright(bool upright) { m_KeepsRenderTexturesUpright = upright; }
    // Back-buffer surfaces of the given size, owned by the device.
    void CreateBackBufferSurfaces(int width, int height);
    // Surfaces created and not yet destroyed.
    int GetLiveSurfaceCount() const;
    bool AnyTexGenUsesPosition() const override
    {
        ++positionQueries;
        return texGenUsesPosition;
    }
    bool AnyTexGenUsesNormal() const override
    {
        ++normalQueries;
        return texGenUsesNormal;
    }

    // The recorded calls of that name, in order.
    std::vector<Call> CallsNamed(const std::string& name) const;
    // The names of all recorded calls, in order.
    std::vector<std::string> CallNames() const;

    std::vector<Call> calls;
    // Surface creation answers null while set.
    bool failSurfaceCreation = false;
    int defaultRTFormat = 0;
    int defaultHDRRTFormat = 2;
    bool texGenUsesPosition = false;
    bool texGenUsesNormal = false;
    bool failCombiners = false;
    mutable int positionQueries = 0;
    mutable int normalQueries = 0;

private:
    void RecordRect(const char* name, int x, int y, int width, int height);
    RenderSurfaceHandle NewSurface(TextureID texture, int width, int height, int samples, uint32_t flags, bool color);

    std::vector<std::unique_ptr<RenderSurfaceBase>> m_Surfaces;
    RenderSurfaceHandle m_ActiveColors[4] = {};
    RenderSurfaceHandle m_ActiveDepth = nullptr;
    std::vector<std::unique_ptr<DeviceBlendState>> m_BlendStates;
    std::vector<std::unique_ptr<DeviceDepthState>> m_DepthStates;
    std::vector<std::unique_ptr<DeviceStencilState>> m_StencilStates;
    std::vector<std::unique_ptr<DeviceRasterState>> m_RasterStates;
    bool m_Wireframe = false;
    std::vector<std::unique_ptr<uint64_t>> m_Combiners;
    int m_LiveCombiners = 0;

    int* m_DestroyedCounter;
};
