#pragma once
// The graphics device on Metal. It keeps the fixed-function and matrix state
// as plain values, turns every draw into a cached render pipeline state and
// depth-stencil state, passes constants through a ring of buffers and records
// everything into the frame's command buffer (MetalFrame.h), which the shell
// presents and commits.

#include <cstdint>
#include <map>
#include <vector>

#include "Platform/Metal/Device.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Metal/MetalBlockRange.h"
#include "Runtime/GfxDevice/Metal/MetalConstantRing.h"
#include "Runtime/GfxDevice/Metal/MetalFixedFunctionKey.h"
#include "Runtime/GfxDevice/Metal/MetalFrame.h"
#include "Runtime/GfxDevice/Metal/MetalSamplerCache.h"
#include "Runtime/GfxDevice/Metal/MetalTextureEntry.h"
#include "Runtime/GfxDevice/Metal/MetalVertexDescriptorCache.h"
#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Math/Matrix4x4f.h"

class DynamicMetalVBO;
class GpuProgramMetal;
struct DeviceCaps;

// Pixels read from a surface: rows top-down in an engine image format.
struct MetalReadback
{
    int format = 0;
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    std::vector<uint8_t> pixels;
};

// The texture a Metal upload needs: its type, pixel format (0: Metal has none,
// textureFormat says which engine format that was), size and level count.
struct MetalTextureShape
{
    uint32_t type;
    uint32_t pixelFormat;
    int textureFormat;
    int width;
    int height;
    int depth;
    int levels;
};

// The cached state objects: a pointer to one is its identity.
struct MetalBlendState : DeviceBlendState
{
};
struct MetalDepthState : DeviceDepthState
{
};
struct MetalStencilState : DeviceStencilState
{
};
struct MetalRasterState : DeviceRasterState
{
};

class GfxDeviceMetal : public GfxThreadableDevice
{
public:
    enum
    {
        kStageCount = 6,
        kMaxTextureUnits = 8,
        kMaxLights = 8,
        kFogBufferSize = 0x8000,
        kTextureSlots = 32,
    };

    // Every field of a draw that makes its pipeline, compared as bytes.
    struct PipelineKey
    {
        const GpuProgramMetal* vertex;
        const GpuProgramMetal* fragment;
        const MetalVertexDescriptorEntry* vertexDescriptor;
        const MetalBlendState* blend;
        uint64_t colorFormats[4];
        uint64_t depthFormat;
        uint64_t stencilFormat;
        int32_t fogMode;
        int32_t sampleCount;
        uint8_t depthWrite;
        uint8_t hasStencil;
        uint8_t padding[6];

        PipelineKey();
        bool operator<(const PipelineKey& other) const;
        bool operator==(const PipelineKey& other) const;
    };

    struct DepthStencilKey
    {
        const MetalDepthState* depth;
        const MetalStencilState* stencil;
        uint8_t invertProjection;
        uint8_t padding[7];

        DepthStencilKey();
        bool operator<(const DepthStencilKey& other) const;
    };

    // A fixed-function texture unit.
    struct TextureUnit
    {
        Matrix4x4f matrix;
        float color[4];
        uint32_t colorCombiner;
        uint32_t alphaCombiner;
        uint8_t dimension;
        uint8_t texGen;
        uint8_t identity;
        uint8_t projected;
        uint8_t needsPosition;
        uint8_t needsNormal;

        void Reset();
    };

    explicit GfxDeviceMetal(const mtl::Device& device);
    ~GfxDeviceMetal() override;

    // ---- state objects ----
    void InvalidateState() override;
    #include "Runtime/GfxDevice/GfxDeviceCalls.inc"
    void SetInvertProjectionMatrix(bool invert) override;
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetWireframe(bool wire) override;
    bool GetWireframe() const override { return m_Wireframe; }

    // ---- matrices and fixed-function values ----
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_WorldMatrix; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_ProjectionMatrix; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override;
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }

    // ---- texture stages and textures ----
    TextureCombiners* CreateTextureCombiners(int count, const Tintforge::ParserTextureStage* stages,
                                             const Tintforge::PropertySheet* properties, bool hasVertexColorOrLighting,
                                             bool usesAddSpecular) override;
    // The native object (the texture's object pointer) stored under the ID; 0 removes the ID's entry.
    void SetTextureName(TextureID texture, uint64_t nativeObject) override;
    void RegisterNativeTexture(TextureID texture, uint64_t nativeObject) override;
    // A Metal texture has no 32-bit name; its pointer is GetNativeTexturePointer's.
    uint32_t GetNativeTextureID(TextureID) override { return 0; }
    // Names the texture's Metal object (its label); nothing for an unknown ID.
    void SetTextureLabel(TextureID texture, const char* name);
    // The shared 4 x 4 placeholder (contents never written) under the ID, bilinear, clamped, no mip levels.
    void BindPlaceholderTexture(TextureID texture);
    // The cached sampler state of the key (made on first need).
    mtl::SamplerState GetSamplerState(const MetalSamplerKey& key);
    // Sends the texture of the ID and its sampler to the open encoder; false for an unknown ID.
    bool BindTextureAndSampler(int stage, int textureUnit, int samplerUnit, TextureID texture);
    void ClearSamplerCache();

    // ---- programs ----
    GpuProgram* CreateGpuProgram(const char* source, ProgramCreateResult& result) override;

    // ---- lights and fog ----
    void SetLightCount(int count) override;
    // The fog of the draws that follow (the fog operation "EnableFog").
    void SetFog(const GfxFogParams& fog) override;

    // ---- buffers ----
    VBO* CreateVBO() override;
    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    void SkinOnGPU(GPUSkinningInfo*, bool) override {}
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int, const Matrix4x4f*) override {}

    // ---- render surfaces ----
    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                 TextureDimension dimension, int colorFormat,
                                                 uint32_t createFlags) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override;
    int GetBackBufferHeight() const override;
    void SetSurfaceFlags(RenderSurfaceHandle, uint32_t, uint32_t) override {}

    // ---- frames ----
    bool PresentAtEndOfFrame() const override { return true; }
    bool IsValidState() override { return true; }
    void FinishRendering() override {}

    // ---- immediate mode ----
    void ImmediateVertex(float x, float y, float z) override;

    // The screenshot: RGBA8 pixels of the back buffer, bottom row first. The pass ends for it.
    bool ReadbackImage(int x, int y, int width, int height, uint8_t* rgba) override;
    // Pixels of colour target 0 into the image; the pass returns to not begun.
    bool ReadbackImageBuffer(ImageBuffer& image, int left, int bottom, int width, int height, int destX,
                             int destY) override;
    // The surface's pixels (its resolve texture's when it has one) from the engine's bottom-left
    // origin; false (logged) outside the surface. The frame's work so far is committed and waited for.
    bool ReadPixels(RenderSurfaceMetal* surface, int x, int y, int width, int height, MetalReadback& image);

    // Writes the per-draw built-in matrices and binds the constants (before every draw).
    void SetupDrawState(bool immediate) override;

    void ResetDynamicResources() override {}
    int GetDefaultRTFormat() const override { return 0; }
    int GetDefaultHDRRTFormat() const override { return 2; }
    void* GetNativeDevicePointer() override { return m_Device.GetObject(); }

    // ---- the draw path (MetalVBO, DynamicMetalVBO) ----
    // Pipeline, constants, depth-stencil and raster state for the coming draw;
    // false when it must not draw (no entry, no program, a failed pipeline).
    bool PrepareDraw(const MetalVertexDescriptorEntry* entry, const VertexChannelBinding& binding);
    // Sends the buffer unless that stream already has it at that offset.
    void SetVertexBuffer(const mtl::Buffer& buffer, uint64_t offset, int stream);
    void BindDummyColorBuffer();
    mtl::RenderPipelineState GetPipelineState(const PipelineKey& key);
    mtl::DepthStencilState GetDepthStencilState(const DepthStencilKey& key);
    MetalVertexDescriptorCache& GetVertexDescriptors() { return m_VertexDescriptors; }
    MetalTexGenMasks GetTexGenMasks() const { return MetalTexGenMasks{m_TexGenPositionMask, m_TexGenNormalMask}; }
    // Counts one draw in the statistics.
    void AddDrawStats(uint32_t primitives, uint32_t vertices);
    mtl::RenderCommandEncoder& Encoder() { return GetMetalFrameState().renderEncoder; }

    // ---- fixed-function drawing (GfxDeviceMetalFixedFunction.cpp) ----
    void BuildFixedFunctionKey(MetalFixedFunctionKey& key, const VertexChannelBinding& binding) const;
    // The programs of the draw's fixed-function state into the program slots, with their constants
    // laid out and filled; false when one of them failed to build.
    bool SelectFixedFunctionPrograms(const VertexChannelBinding& binding);
    size_t GetFixedFunctionVertexProgramCount() const { return m_FixedFunctionVertexPrograms.size(); }
    size_t GetFixedFunctionFragmentProgramCount() const { return m_FixedFunctionFragmentPrograms.size(); }
    GpuProgramMetal* GetProgram(int stage) const { return m_Programs[stage]; }

    // ---- frames (MetalFrame) ----
    void SetFrameIndex(int32_t frame);
    void SetCompletedFrameIndex(int32_t frame);

    // ---- what tests read ----
    MetalConstantRing& GetConstantRing() { return m_ConstantRing; }
    // The bytes of a stage's part of the constant block.
    int GetStageBlockSize(int stage) const { return m_StageBlockSizes[stage]; }
    const mtl::Device& GetMetalDevice() const { return m_Device; }
    bool IsRasterDirty() const { return m_RasterDirty; }
    bool IsDepthStencilDirty() const { return m_DepthStencilDirty; }
    void ClearDirtyFlags() { m_RasterDirty = m_DepthStencilDirty = false; }
    const MetalDepthState* GetCurrentDepthState() const { return m_CurrentDepthState; }
    size_t GetPipelineStateCount() const { return m_PipelineStates.size(); }
    size_t GetSamplerStateCount() const { return m_Samplers.Size(); }
    size_t GetDepthStencilStateCount() const { return m_DepthStencilStates.size(); }
    const float* GetMaterialShininess() const { return &m_MaterialShininess; }
    int GetLightCount() const { return m_LightCount; }
    const TextureUnit& GetTextureUnit(int unit) const { return m_TextureUnits[unit]; }
    int GetTextureUnitCount() const { return m_TextureUnitCount; }
    // The vertex the immediate-mode calls edit (76 bytes).
    const uint8_t* GetImmediateVertex() const { return m_CurrentVertex; }
    void SetTextureUnitCount(int count) { m_TextureUnitCount = count; }
    int32_t GetFrameIndex() const { return m_FrameIndex; }
    const mtl::Buffer& GetFogConstantBuffer() const { return m_FogConstantBuffer; }
    int32_t GetFogBufferOffset() const { return m_FogBufferOffset; }

protected:

private:
    struct TextureBinding
    {
        TextureID texture;
        int32_t samplerUnit;
    };
    // What the open encoder was last sent for a stage and unit.
    struct SentTexture
    {
        TextureID texture;
        int32_t samplerUnit;
        const void* object;
        MetalSamplerKey sampler;
    };

    // The entry of the ID holding a texture of the shape (made, or made anew when the old one differs).
    MetalTextureEntry* PrepareTexture(TextureID id, const MetalTextureShape& shape, size_t trackedBytes);
    void UploadTexture2DLevels(TextureID id, const uint8_t* data, size_t available, int width, int height, int format,
                               int levels, bool sRGB);
    // False (logged) when the level needs more than the available bytes.
    bool UploadTextureLevel(const uint8_t* data, size_t available, int format, int width, int height,
                            const mtl::Texture& texture, int uploadFormat, int level, int slice, int depthSlice);
    void DestroyFixedFunctionPrograms();
    void ResetImmediateVertex();
    void SendTexture(int stage, int unit);
    void SendWantedTextures();
    void ForgetSentTextures();
    // What an encoder was sent is forgotten when another encoder has begun.
    void SyncEncoder();
    void WriteBuiltinMatrices(int stage, GpuProgramMetal& program, const ProgramParamSet& params);
    void ApplyMaterialOverrides(int stage, const ProgramParamSet& params);
    PipelineKey MakePipelineKey(const MetalVertexDescriptorEntry* entry) const;
    // Told once for each thing.
    void ReportOnce(const void* what, const char* message);
    void UpdateWorldView();
    static void Fill(float into[4], const float from[4]) { into[0] = from[0], into[1] = from[1], into[2] = from[2], into[3] = from[3]; }

    mtl::Device m_Device;
    MetalConstantRing m_ConstantRing;
    int m_StageBlockSizes[kStageCount] = {};
    // Per stage, the texture matrices of the current block layout known to hold the identity.
    uint32_t m_IdentityTextureMatrices[kStageCount] = {};
    // Per stage, the built-in matrix slots of the layout its program never reads: not written.
    uint32_t m_UnreadMatrixSlots[kStageCount] = {};
    GpuProgramMetal* m_Programs[kStageCount] = {};
    const ProgramParamSet* m_ProgramParams[kStageCount] = {};
    GpuProgram* m_BoundPrograms[kStageCount] = {};
    std::map<PipelineKey, mtl::RenderPipelineState> m_PipelineStates;
    // The entry the last draw found: runs of draws share a pipeline.
    const std::pair<const PipelineKey, mtl::RenderPipelineState>* m_LastPipeline = nullptr;
    std::map<DepthStencilKey, mtl::DepthStencilState> m_DepthStencilStates;
    const MetalBlendState* m_CurrentBlendState = nullptr;
    const MetalRasterState* m_CurrentRasterState = nullptr;
    const MetalDepthState* m_CurrentDepthState = nullptr;
    const MetalStencilState* m_CurrentStencilState = nullptr;
    // Bound when nothing else is: draws need a depth state.
    const MetalDepthState* m_DefaultDepthState = nullptr;
    bool m_RasterDirty = true;
    bool m_DepthStencilDirty = true;
    int32_t m_StencilRef = -1;
    mtl::Buffer m_BoundVertexBuffers[4];
    int64_t m_BoundVertexOffsets[4] = {-1, -1, -1, -1};
    TextureBinding m_WantedTextures[kStageCount][kTextureSlots] = {};
    uint32_t m_WantedTextureMask[kStageCount] = {};
    SentTexture m_SentTextures[kStageCount][kTextureSlots];
    uint32_t m_EncoderSerial = ~0u;
    MetalSamplerCache m_Samplers;
    mtl::Texture m_PlaceholderTexture;
    mtl::RenderPipelineState m_CurrentPipelineState;
    bool m_PipelineSent = false;
    std::map<GfxBlendState, MetalBlendState, bool (*)(const GfxBlendState&, const GfxBlendState&)> m_BlendStates;
    std::map<GfxDepthState, MetalDepthState, bool (*)(const GfxDepthState&, const GfxDepthState&)> m_DepthStates;
    std::map<GfxStencilState, MetalStencilState, bool (*)(const GfxStencilState&, const GfxStencilState&)>
        m_StencilStates;
    std::map<GfxRasterState, MetalRasterState, bool (*)(const GfxRasterState&, const GfxRasterState&)> m_RasterStates;
    MetalVertexDescriptorCache m_VertexDescriptors;
    int m_Viewport[4] = {};
    int m_Scissor[4] = {};
    bool m_ScissorEnabled = false;
    DynamicMetalVBO* m_DynamicVBO = nullptr;
    VertexChannelBinding m_ChannelBinding;
    mtl::Buffer m_DummyColorBuffer;
    mtl::Buffer m_FogConstantBuffer;
    int32_t m_FogBufferOffset = 0;
    // The fog parameters and colour last written (all -1 at first: the first fog is written).
    float m_FogValues[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    // The last frame that wrote or bound the fog buffer.
    int32_t m_FogBufferFrame = -1;
    int32_t m_FrameIndex = 0;
    int32_t m_StartedFrameIndex = -1;
    int32_t m_NormalizationMode = -1;
    bool m_Backface = false;
    bool m_UserBackface = false;
    bool m_Wireframe = false;
    TextureUnit m_TextureUnits[kMaxTextureUnits];
    int m_TextureUnitCount = 0;
    uint32_t m_TexGenPositionMask = 0;
    uint32_t m_TexGenNormalMask = 0;
    float m_MaterialAmbient[4] = {};
    float m_MaterialDiffuse[4] = {};
    float m_MaterialSpecular[4] = {};
    float m_MaterialEmission[4] = {};
    float m_MaterialShininess = 0.0f;
    int32_t m_LightTypes[kMaxLights] = {};
    int m_LightCount = 0;
    int m_ColorMaterialMode = 0;
    bool m_LightingEnabled = false;
    bool m_SpecularEnabled = false;
    bool m_VertexColorPresent = false;
    // Immediate mode: 76-byte vertices.
    std::vector<uint8_t> m_ImmediateVertices;
    uint8_t m_CurrentVertex[76] = {};
    int m_ImmediatePrimitive = 0;
    // Matrices.
    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_WorldViewMatrix;
    Matrix4x4f m_ProjectionMatrix;
    uint32_t m_MatrixChangeFlags = 0;
    // A generated program (null: failed) and the stretches of the shared layout it reads.
    struct FixedFunctionProgram
    {
        GpuProgramMetal* program = nullptr;
        std::vector<MetalBlockRange> reads;
    };
    // The generated programs by key and the layouts they share.
    std::map<MetalFixedFunctionKey, FixedFunctionProgram, MetalFixedFunctionVertexOrder> m_FixedFunctionVertexPrograms;
    std::map<MetalFixedFunctionKey, FixedFunctionProgram, MetalFixedFunctionFragmentOrder>
        m_FixedFunctionFragmentPrograms;
    ProgramParamSet m_FixedFunctionVertexParams;
    ProgramParamSet m_FixedFunctionFragmentParams;
    bool m_FixedFunctionParamsBuilt = false;
    // What was told once.
    std::vector<const void*> m_Reported;
};

// The installed real device when it is the Metal device, else null.
GfxDeviceMetal* GetRealGfxDeviceMetal();
// Fills the capability record for the Metal device of that name.
void InitMetalCaps(DeviceCaps& caps, const std::string& deviceName);
// The device the shell's Metal device runs; null without one.
GfxDevice* CreateGfxDeviceMetal();
