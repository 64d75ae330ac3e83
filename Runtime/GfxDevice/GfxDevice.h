#pragma once
// The abstract graphics device through which the engine draws. The operation
// set is fixed here; the part that does not depend on the graphics API (the
// built-in parameter block, the vertex buffer registry, texture identifiers,
// light parameters, immediate shapes, statistics) is implemented here too.
// Concrete devices derive from GfxThreadableDevice.

#include <cstdint>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/GfxDevice/BuiltinProgramParams.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/DeviceStateObjects.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ListElement.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/TextureID.h"
#include "Runtime/Math/ColorRGBA.h"

class DynamicVBO;
class GfxThreadableDevice;
class GpuProgram;
class Matrix4x4f;
class ProgramCreateResult;
class ProgramParamSet;
class TextureCombiners;
class VBO;
class ImageBuffer;
struct IndexBufferData;
struct TexturePropertyRecord;
class VertexData;
struct VertexLight;
class VertexChannelBinding;
namespace Tintforge
{
class PropertySheet;
struct ParserColor;
struct ParserValue;
class SubProgram;
struct ParserTextureStage;
}

// Renderer codes of the concrete devices.
enum GfxDeviceRenderer
{
    kGfxRendererNone = 0,
    kGfxRendererUnknown = 4,
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES20Alt = 10,
    kGfxRendererOpenGLES30 = 11,
    kGfxRendererMetal = 16,
};

// Clear flag bits.
enum
{
    kClearColor = 1,
    kClearDepth = 2,
    kClearStencil = 4,
    kClearAll = 7,
};

enum ImmediateShape
{
    kImmediateShapeCube = 0,
    kImmediateShapeSphereProxy = 1, // a dodecahedron whose faces lie at distance size
};

enum { kShaderTypeCount = 6 };

struct GfxFogParams
{
    int32_t mode = 0; // FogMode; -1 after InvalidateState
    ColorRGBA color;
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
};

// The property overrides a renderer applies on top of its material for its own
// draws. Property i's values start at offsets[i] and hold sizes[i] floats (1, 4
// or 16); without offsets, property i is the single float values[i].
struct MaterialPropertyOverrides
{
    const int32_t* ids = nullptr;
    int idCount = 0;
    const float* values = nullptr;
    int valueCount = 0;
    const int32_t* offsets = nullptr;
    const int32_t* sizes = nullptr;
};

// One entry of a property block: where its values start among the block's floats.
struct GfxPropertyEntry
{
    int32_t property = 0;
    uint8_t rows = 1;
    uint8_t columns = 1;
    uint8_t textureDimension = 0;
    uint8_t reserved = 0;
    int32_t count = 1;
    int32_t offset = 0;
};
static_assert(sizeof(GfxPropertyEntry) == 16, "entries travel as 16 bytes");

// Arguments of the extension calls, which no device of this program acts on.
struct GfxExtensionEntry
{
    int64_t value = 0;
    int32_t extra = 0;
};
struct GfxExtensionWideEntry
{
    int64_t first = 0;
    int64_t second = 0;
    int32_t extra = 0;
};
enum { kGfxMaxExtensionEntries = 16 };

// Optional output of program value preparation, kept by a recording device.
class ParamPropertyRefs;
struct SkinMeshInfo;
class GPUSkinningInfo;

class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    // Forget every cached GPU state so that the next setters apply fully.
    virtual void InvalidateState() = 0;
    // This device as one taking programs in threadable form; null for the others.
    virtual GfxThreadableDevice* AsThreadable() { return nullptr; }
    // Around each native plug-in render callback; the base invalidates in both.
    virtual void BeforePluginRenderEvent();
    virtual void AfterPluginRenderEvent();

    virtual void Clear(int clearFlags, const ColorRGBA& color, float depth, int stencil) = 0;
    // Flips row 1 of the built-in projection and the projection-flip vector.
    virtual void SetInvertProjectionMatrix(bool invert);

    virtual DeviceBlendState* CreateBlendState(const GfxBlendState& state) = 0;
    virtual DeviceDepthState* CreateDepthState(const GfxDepthState& state) = 0;
    virtual DeviceStencilState* CreateStencilState(const GfxStencilState& state) = 0;
    virtual DeviceRasterState* CreateRasterState(const GfxRasterState& state) = 0;

    // Only the command-stream client records; every device here logs an error.
    virtual void RecordSetBlendState(const DeviceBlendState* state, const Tintforge::ParserValue& alphaRef,
                                     const Tintforge::PropertySheet* properties);
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0;
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() = 0;
    virtual void SetUserBackfaceMode(bool enable) = 0;
    virtual void SetWireframe(bool wire) = 0;
    virtual bool GetWireframe() const = 0;

    // transformType bits 0-1: normalization mode, bit 2: flip the backface. The normalization is
    // handed on only when it differs from the last one set.
    virtual void SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    virtual const Matrix4x4f& GetWorldViewMatrix() = 0;
    virtual const Matrix4x4f& GetWorldMatrix() const = 0;
    virtual const Matrix4x4f& GetViewMatrix() const = 0;
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0;
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const = 0;
    // Stores (0, 0, 0, scale) in the built-in inverse-scale vector. Inline and not virtual: every
    // draw of the render loops sets it, and it is the base's own state on every device.
    void SetInverseScale(float scale) { m_BuiltinParamValues.SetInverseScale(Vector4f(0.0f, 0.0f, 0.0f, scale)); }
    void SetNormalizationBackface(int normalizationMode, bool backface);
    virtual void SetLightingFlags(bool lighting, bool separateSpecular, int colorMaterial) = 0;
    virtual void RecordSetMaterial(const Tintforge::ParserColor& ambient, const Tintforge::ParserColor& diffuse,
                                   const Tintforge::ParserColor& specular, const Tintforge::ParserColor& emission,
                                   const Tintforge::ParserValue& shininess, const Tintforge::PropertySheet* properties);
    virtual void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                             const float emission[4], float shininess) = 0;
    virtual void RecordSetColor(const Tintforge::ParserColor& color, const Tintforge::PropertySheet* properties);
    virtual void SetColor(const float color[4]) = 0;

    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void GetViewport(int out[4]) const = 0;
    virtual void SetScissorRect(int x, int y, int width, int height) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual void GetScissorRect(int out[4]) const = 0;

    // Fixed-function texture stages; null when the device cannot run them.
    virtual TextureCombiners* CreateTextureCombiners(int count, const Tintforge::ParserTextureStage* stages,
                                                     const Tintforge::PropertySheet* properties,
                                                     bool hasVertexColorOrLighting, bool usesAddSpecular) = 0;
    virtual void DeleteTextureCombiners(TextureCombiners*& combiners) = 0;
    virtual void SetTextureCombiners(TextureCombiners* combiners, const Tintforge::PropertySheet* properties) = 0;

    virtual void SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture,
                            TextureDimension dimension, float mipBias) = 0;
    virtual void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap,
                                  int anisoLevel, bool hasMipmaps) = 0;
    // identity set means the unit's texture matrix is the identity and matrix is ignored.
    virtual void SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                                     const Matrix4x4f& matrix) = 0;
    virtual void SetTextureName(TextureID texture, uint64_t nativeObject) = 0;
    // Appends the entries and their values to the pending property block (GetPendingPropertyBlock).
    virtual void SetPropertyBlock(const GfxPropertyEntry* entries, int entryCount, const float* values,
                                  int valueCount);

    // Replaces the stored renderer property overrides.
    virtual void SetMaterialProperties(const MaterialPropertyOverrides& properties);
    // Whether the stored overrides are exactly these.
    bool HoldsMaterialProperties(const MaterialPropertyOverrides& properties) const;

    // Hands the source to the program header dispatch; null when no program fits.
    virtual GpuProgram* CreateGpuProgram(const char* source, ProgramCreateResult& result);
    virtual void SetShadersMainThread(GpuProgram* const programs[kShaderTypeCount],
                                      const Tintforge::PropertySheet* properties) = 0;
    virtual bool IsShaderActive(ShaderType type) const = 0;
    virtual void DestroySubProgram(Tintforge::SubProgram*& program) = 0;
    virtual void DestroyGpuProgram(GpuProgram*& program);
    virtual void RegisterConstantBuffer(int bindingIndex, int size) {}

    virtual void SetLightCount(int count) = 0;
    virtual void SetLight(int index, const VertexLight& light) = 0;
    virtual void SetAmbient(const float color[4]) = 0;
    virtual void RecordSetFog(int mode, const Tintforge::ParserValue& start, const Tintforge::ParserValue& end,
                              const Tintforge::ParserValue& density, const Tintforge::ParserColor& color,
                              const Tintforge::PropertySheet* properties);
    virtual void SetFog(const GfxFogParams& fog) = 0;
    virtual void DisableFog() = 0;

    virtual VBO* CreateVBO() = 0;
    virtual void DeleteVBO(VBO* vbo) = 0;
    virtual DynamicVBO& GetDynamicVBO() = 0;

    // CPU skinning and batching (filled by the batching code of the device base).
    virtual void BeginSkinning(int count);
    virtual bool SkinMesh(const SkinMeshInfo& skin, VBO* vbo);
    virtual void EndSkinning();
    virtual void BeginStaticBatching(const VertexChannelBinding& channels, int primitiveType);
    virtual void StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                 uint32_t firstIndexByte, uint32_t indexCount);
    virtual void EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int transformType);
    virtual void BeginDynamicBatching(const VertexChannelBinding& channels, uint32_t channelMask,
                                      uint32_t maxVertices, uint32_t maxIndices, int primitiveType);
    virtual void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexData& vertices, uint32_t firstVertex,
                                  uint32_t vertexCount, const IndexBufferData& indices, uint32_t firstIndexByte,
                                  uint32_t indexCount);
    virtual void EndDynamicBatching(int transformType);
    virtual void DynamicBatchSprite(const Matrix4x4f* matrix, const void* spriteVertices, uint32_t vertexCount,
                                    const uint16_t* indices, uint32_t indexCount, uint32_t color);
    virtual void AddBatchingStats(int batchedTriangles, int batchedVertices, int batchedDrawCalls);

    // Transform-feedback skinning: only the OpenGL ES 3.0 device has it.
    virtual GPUSkinningInfo* CreateGPUSkinningInfo() = 0;
    virtual void DeleteGPUSkinningInfo(GPUSkinningInfo* info) = 0;
    virtual void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) = 0;
    virtual void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* skin,
                                      bool dirty) = 0;
    virtual void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses) = 0;

    virtual RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                         int depth, TextureDimension dimension, int colorFormat,
                                                         uint32_t createFlags) = 0;
    virtual RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                         TextureDimension dimension, int depthFormat,
                                                         uint32_t createFlags) = 0;
    virtual void DestroyRenderSurface(RenderSurfaceHandle& surface) = 0;
    // True when the targets changed.
    virtual bool SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                  int mipLevel, int cubeFace) = 0;
    // One colour surface through SetRenderTargets.
    virtual bool SetRenderTarget(RenderSurfaceHandle color, RenderSurfaceHandle depth, int mipLevel, int cubeFace);
    virtual void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) = 0;
    virtual void DiscardContents(RenderSurfaceHandle surface) = 0;
    // The bound target's contents are drawn over rather than cleared first; no device here needs it.
    virtual void KeepTargetContents() {}
    // Which eye a stereoscopic display draws next (0 left, 1 right); no device here draws stereo.
    virtual void SetStereoTarget(int eye) {}
    virtual void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth) {}
    virtual RenderSurfaceHandle GetActiveRenderColorSurface(int index) const = 0;
    virtual RenderSurfaceHandle GetActiveRenderDepthSurface() const = 0;
    virtual RenderSurfaceHandle GetBackBufferColorSurface() const { return m_BackBufferColor; }
    virtual RenderSurfaceHandle GetBackBufferDepthSurface() const { return m_BackBufferDepth; }
    virtual void SetBackBufferColorSurface(RenderSurfaceHandle surface) { m_BackBufferColor = surface; }
    virtual void SetBackBufferDepthSurface(RenderSurfaceHandle surface) { m_BackBufferDepth = surface; }
    // The current drawable's height in pixels where the device knows it (Metal); 0 on the others,
    // which go by the screen's height instead.
    virtual int GetBackBufferHeight() const { return 0; }
    // Both sides at most maxRenderBufferSize.
    virtual bool IsRenderTargetSizeSupported(int width, int height) const;
    virtual void SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepMask) = 0;

    // Never 0, never the same twice, also when several threads take them at once.
    virtual TextureID CreateTextureID();
    virtual void FreeTextureID(TextureID texture) {}
    virtual uint64_t GetNativeTextureObject(uint64_t nativeObject) { return nativeObject; }
    // Inserts or updates the pair in the texture name map.
    virtual void RegisterNativeTexture(TextureID texture, uint64_t nativeObject);
    virtual void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize,
                                 int width, int height, int format, int mipCount, uint32_t uploadFlags,
                                 int skipMipLevels, int usageMode, int colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int mipLevel, int x, int y,
                                        int width, int height, int format, int colorSpace) = 0;
    virtual void UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size, int format,
                                   int mipCount, uint32_t uploadFlags, int colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth,
                                 int format, int mipCount, uint32_t uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    // Data for a texture besides its images; no device here keeps any.
    virtual void UpdateTextureData(TextureID texture, int a, int b, int c, const uint8_t* data, int size, int e) {}
    // Two values a device knows of a texture; the base answers 1 and 1.
    virtual void QueryTextureInfo(TextureID texture, int a, int b, int c, int d, int e, int32_t out[2]);

    virtual bool PresentAtEndOfFrame() const = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    virtual void PresentToScreen() { PresentFrame(); }
    virtual bool IsValidState() = 0;
    virtual bool HandleInvalidState() { return true; }
    virtual void FinishRendering() = 0;

    // CPU fences for the mesh code; every device here works on the calling thread.
    virtual uint32_t InsertCPUFence() { return 0; }
    virtual uint32_t GetNextCPUFence() { return 0; }
    virtual void WaitOnCPUFence(uint32_t fence) {}

    virtual void AcquireThreadOwnership() {}
    virtual void ReleaseThreadOwnership() {}

    // Shape 0 a cube of half-size size, 1 a dodecahedron; others log an error.
    virtual void DrawImmediateShape(int shape, float x, float y, float z, float size);
    virtual void ImmediateVertex(float x, float y, float z) = 0;
    virtual void ImmediateNormal(float x, float y, float z) = 0;
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;
    virtual void ImmediateTexCoordAll(float x, float y, float z) = 0;
    virtual void ImmediateTexCoord(int unit, float x, float y, float z) = 0;
    virtual void ImmediateBegin(int primitiveType) = 0;
    virtual void ImmediateEnd() = 0;

    // RGBA8 pixels of the bound target.
    virtual bool ReadbackImage(int x, int y, int width, int height, uint8_t* rgba) = 0;
    virtual bool ReadbackImageBuffer(ImageBuffer& image, int left, int bottom, int width, int height,
                                     int destX, int destY) = 0;
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y,
                                       int width, int height) = 0;

    // Right before every draw: fixed-function programs, TexGen, render targets.
    virtual void SetupDrawState(bool immediate) = 0;

    virtual bool TexGenUsesPosition(int unit) const = 0;
    virtual bool TexGenUsesNormal(int unit) const = 0;
    // Whether some unit generates texture coordinates from vertex positions (or normals)
    // while no GPU program is bound; such draws must see untransformed vertices.
    virtual bool AnyTexGenUsesPosition() const = 0;
    virtual bool AnyTexGenUsesNormal() const = 0;

    // Zero every counter of the current statistics; screen and render-texture memory stay.
    virtual void ResetFrameStats();
    virtual void BeginFrameTiming();
    virtual void EndFrameTiming();
    virtual void SaveFrameStats();
    virtual void RestoreFrameStats();

    // Rebuilds what a context loss destroyed.
    virtual void ResetDynamicResources() = 0;

    virtual int GetDefaultRTFormat() const { return 0; }
    virtual int GetDefaultHDRRTFormat() const { return 2; }
    virtual void* GetNativeDevicePointer() { return nullptr; }
    virtual uint64_t GetNativeTexturePointer(TextureID texture) { return 0; }
    // The stored native name, 0 when absent.
    virtual uint32_t GetNativeTextureID(TextureID texture);
    // Hands the event to the plug-in dispatcher the player loop installs.
    virtual void IssuePluginRenderEvent(int eventID);
    virtual int32_t CreateRenderSurfaceID();
    virtual void FreeRenderSurfaceID(int32_t id) {}

    // Extension calls: no device of this program acts on them (the command-stream device hands
    // them on). Handles are opaque 64-bit values of the device that made them, 0 for none.
    virtual void ExtensionCall119() {}
    virtual void ExtensionCall143(int64_t value) {}
    virtual void ExtensionCall163(int64_t id, const uint8_t* data, int64_t size) {}
    virtual void ExtensionCall164(int64_t a, int64_t b, int64_t c) {}
    virtual void ExtensionCall165(int64_t a, int64_t b, int32_t c) {}
    virtual void ExtensionCall166(int32_t a, int64_t b) {}
    virtual void ExtensionCall167(int32_t a, int64_t b) {}
    virtual void ExtensionCall168() {}
    virtual uint64_t CreateExtensionHandle(const uint8_t* data, int64_t size) { return 0; }
    // Clears the caller's handle.
    virtual void DestroyExtensionHandle(uint64_t& handle) { handle = 0; }
    // One handle per size into handles (at most kGfxMaxExtensionEntries).
    virtual void CreateExtensionHandles(int count, const int32_t* sizes, uint64_t* handles);
    // Zeroes the caller's array.
    virtual void DestroyExtensionHandles(int count, uint64_t* handles);
    virtual void ExtensionCall173(int64_t a, int64_t b, int64_t c, int32_t d) {}
    virtual void ExtensionCall174(int64_t a) {}
    virtual void ExtensionCall175(int count, const uint64_t* handles, int32_t a, int64_t dataSize, const uint8_t* data,
                                  const int32_t* p, const int32_t* q, const int32_t* r)
    {
    }
    virtual void ExtensionCall176(int countA, const GfxExtensionEntry* a, int countB, const int32_t* b, int countC,
                                  const GfxExtensionEntry* c, int countD, const GfxExtensionWideEntry* d)
    {
    }
    virtual void ExtensionCall177(uint64_t handle, int32_t a, int32_t b, int32_t c) {}
    virtual void ExtensionCall178(int32_t a, int32_t b, int32_t c) {}
    virtual void ExtensionCall179(int32_t a, int64_t b, int32_t c) {}
    virtual bool ExtensionCall182(int32_t count) { return true; }

    // Base routines the devices share.
    // The built-in parameters of one light: colour, view-space position, spot direction, attenuation.
    void SetupLightParams(int index, const VertexLight& light);
    void RegisterVBO(VBO* vbo);
    void UnregisterVBO(VBO* vbo);
    // RecreateBuffers on every registered buffer, then on the dynamic buffer.
    void RecreateAllBuffers();
    void MarkAllVBOsLost();

    int GetRenderer() const { return m_Renderer; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    bool IsRecording() const { return m_IsRecording; }
    bool GetInvertProjectionMatrix() const { return m_InvertProjectionMatrix; }
    // Window coordinates count from the bottom-left corner (the OpenGL ES devices).
    bool UsesBottomLeftWindowOrigin() const { return m_UsesBottomLeftWindowOrigin; }
    // Pixel-exact drawing needs the projection shifted by half a texel (no device here does).
    bool NeedsHalfTexelOffset() const { return m_NeedsHalfTexelOffset; }
    // The render texture bound as the first colour target; null for the back buffer.
    void* GetActiveRenderTexture() const { return m_ActiveRenderTextures[0]; }
    // The render textures bound by the last target change (up to four) and their count.
    void* GetActiveRenderTexture(int index) const { return m_ActiveRenderTextures[index]; }
    int GetActiveRenderTextureCount() const { return m_ActiveRenderTextureCount; }
    // Entries past count are cleared.
    void SetActiveRenderTextures(int count, void* const* textures);
    // Render textures are sampled the way they were drawn (the OpenGL ES devices): no
    // projection inversion and no negative texel height for them.
    bool KeepsRenderTexturesUpright() const { return m_KeepsRenderTexturesUpright; }
    // Copies of the bound target into render textures made so far.
    int GetGrabCount() const { return m_GrabCount; }
    void IncrementGrabCount() { ++m_GrabCount; }
    const GfxFogParams& GetFogParams() const { return m_FogParams; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetFrameStats() const { return m_Stats; }
    const GfxDeviceStats& GetSavedFrameStats() const { return m_SavedStats; }
    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    const BuiltinProgramParams* GetShaderTypeBuiltinParams(int shaderType) const
    {
        return m_BuiltinParamsByShaderType[shaderType];
    }
    const std::vector<int32_t, LabelledStlAllocator<int32_t, kMemDynamicArray>>& GetMaterialPropertyIDs() const
    {
        return m_MaterialPropertyIDs;
    }
    const std::vector<float, LabelledStlAllocator<float, kMemDynamicArray>>& GetMaterialPropertyValues() const
    {
        return m_MaterialPropertyValues;
    }
    // Where each stored override's floats start and how many there are (both 0 for an override out of range).
    const std::vector<int32_t, LabelledStlAllocator<int32_t, kMemDynamicArray>>& GetMaterialPropertyOffsets() const
    {
        return m_MaterialPropertyOffsets;
    }
    const std::vector<int32_t, LabelledStlAllocator<int32_t, kMemDynamicArray>>& GetMaterialPropertySizes() const
    {
        return m_MaterialPropertySizes;
    }
    // The override of a property set by the last SetMaterialProperties: its floats and their number.
    bool FindMaterialPropertyOverride(int32_t id, const float*& outValues, int& outSize) const;
    // The override as a vector (missing components 0); null without one.
    const Vector4f* FindMaterialPropertyVectorOverride(int32_t id) const;
    bool HasMaterialPropertyOverrides() const { return !m_MaterialPropertyIDs.empty(); }
    // What SetPropertyBlock appended since the last ClearPendingPropertyBlock.
    const std::vector<GfxPropertyEntry>& GetPendingPropertyEntries() const { return m_PendingPropertyEntries; }
    const std::vector<float>& GetPendingPropertyValues() const { return m_PendingPropertyValues; }
    void ClearPendingPropertyBlock();

protected:
    // Run by the base constructor and again by each concrete constructor after its set-up.
    void InitializeBase();
    // What SetNormalizationBackface hands on, always.
    virtual void ApplyNormalizationBackface(int normalizationMode, bool backface) = 0;
    // For InvalidateState: the next SetWorldMatrixAndType hands its normalization on.
    void ForgetNormalizationBackface() { m_NormalizationKnown = false; }
    // For a device whose draws run elsewhere: takes the normalization as set there, applying nothing.
    void NoteNormalizationBackface(int normalizationMode, bool backface)
    {
        m_NormalizationKnown = true;
        m_NormalizationMode = normalizationMode;
        m_NormalizationBackface = backface;
    }
    // The built-in values the device owns and InvalidateState restores.
    void RestoreBuiltinParamDefaults();

    BuiltinShaderParamValues m_BuiltinParamValues;
    GfxFogParams m_FogParams;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_IsRecording = false;
    void* m_ActiveRenderTextures[4] = {};
    void* m_ActiveExtraRenderTexture = nullptr;
    const BuiltinProgramParams* m_BuiltinParamsByShaderType[kShaderTypeCount] = {};
    std::vector<int32_t, LabelledStlAllocator<int32_t, kMemDynamicArray>> m_MaterialPropertyIDs;
    std::vector<float, LabelledStlAllocator<float, kMemDynamicArray>> m_MaterialPropertyValues;
    // Per override: where its floats start and how many, and its first four as a vector.
    std::vector<int32_t, LabelledStlAllocator<int32_t, kMemDynamicArray>> m_MaterialPropertyOffsets;
    std::vector<int32_t, LabelledStlAllocator<int32_t, kMemDynamicArray>> m_MaterialPropertySizes;
    std::vector<Vector4f, LabelledStlAllocator<Vector4f, kMemDynamicArray>> m_MaterialPropertyVectors;
    std::vector<GfxPropertyEntry> m_PendingPropertyEntries;
    std::vector<float> m_PendingPropertyValues;
    bool m_InvertProjectionMatrix = false;
    // The normalization last set, when known.
    bool m_NormalizationKnown = false;
    bool m_NormalizationBackface = false;
    int m_NormalizationMode = 0;
    bool m_UsesBottomLeftWindowOrigin = false;
    bool m_KeepsRenderTexturesUpright = false;
    int m_ActiveRenderTextureCount = 1;
    int m_GrabCount = 0;
    bool m_NeedsHalfTexelOffset = false;
    int32_t m_Renderer = kGfxRendererNone;
    RenderSurfaceHandle m_BackBufferColor = nullptr;
    RenderSurfaceHandle m_BackBufferDepth = nullptr;
    ListElement* m_VBOList = nullptr;

private:
    BuiltinProgramParams m_EmptyBuiltinParams;
};

// Devices that run their commands on the calling thread (all devices of this
// program): they take programs and combiners in threadable form.
class GfxThreadableDevice : public GfxDevice
{
public:
    GfxThreadableDevice* AsThreadable() override { return this; }
    void SetShadersMainThread(GpuProgram* const programs[kShaderTypeCount],
                              const Tintforge::PropertySheet* properties) override;

    virtual void SetTextureCombinersThreadable(TextureCombiners* combiners, const TexturePropertyRecord* bindings,
                                               const ColorRGBA* colors) = 0;
    // programs, their parameter sets and their prepared value buffers, by shader type.
    virtual void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                      const ProgramParamSet* const params[kShaderTypeCount],
                                      const uint8_t* const buffers[kShaderTypeCount]) = 0;
    // Builds (on first use) the program's variant for the fog mode and fills
    // that mode's parameter set; false when the program has no such variant.
    virtual bool PatchFogForProgram(GpuProgram* program, int fogMode, ProgramParamSet& fogParams) = 0;
    // While a display list is recorded: where the values of the buffers that the next
    // SetShadersThreadable gives came from (by shader type, null for none), so a recorder can
    // refresh them at each call; missingTexture when a program's texture has no value of its own.
    virtual void SetShaderValueSources(const ParamPropertyRefs* const refs[kShaderTypeCount],
                                       const Tintforge::PropertySheet* properties, bool missingTexture)
    {
    }
    virtual GpuProgram* GetOrCreateDeviceProgram(const ProgramParamSet* params) { return nullptr; }
};

// Adjusts a projection matrix to a device's clip space: nothing for the OpenGL
// convention; otherwise row 1 negated when invertY, and depth mapped to [0, 1].
void MakeDeviceProjectionMatrix(Matrix4x4f& matrix, bool openGLConvention, bool invertY);
// The invert-projection flag of the installed device (false without one).
bool GetInvertProjectionMatrix();
// The largest number of indices of one static batch.
int GetMaxStaticBatchIndices();
// Why the GPU cannot run the engine; empty (every GPU is accepted).
const char* GetGpuSupportMessage();

// The program header dispatch lives above this library; it installs itself here.
typedef GpuProgram* (*GpuProgramFactory)(const char* source, ProgramCreateResult& result);
void SetGpuProgramFactory(GpuProgramFactory factory);

// The player loop's plug-in render event dispatcher.
typedef void (*PluginRenderEventDispatcher)(int eventID);
void SetPluginRenderEventDispatcher(PluginRenderEventDispatcher dispatcher);

// Seconds since start-up, as frame timing reads them (a test seam; null restores the default).
typedef double (*FrameTimingClock)();
void SetFrameTimingClock(FrameTimingClock clock);
