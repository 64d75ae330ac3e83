#pragma once
// The command-stream device: a GfxDevice in front of a real device. Every
// call either becomes a command in the stream, which the worker replays on
// the real device (on the render thread when threaded), or goes straight to
// the real device. What the engine reads back (matrices, viewport, scissor,
// fog, lights, state objects, targets) is answered from a mirror kept here.
//
// It takes programs in threadable form, so the shader code prepares program
// values on the calling thread against this device's built-in block.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Threaded/BatchForecast.h"
#include "Runtime/GfxDevice/Threaded/DisplayListPatches.h"
#include "Runtime/Jobs/CommandRingBuffer.h"
#include "Runtime/Math/Matrix4x4f.h"

class GfxDeviceWorker;
class ThreadedDisplayList;
class ThreadedDynamicVBO;
struct ClientRenderSurface;

enum ClientDeviceFlags
{
    kClientDeviceThreaded = 1,
    kClientDevicePassToRealDevice = 2,
    kClientDeviceDirect = 4,
    kClientDeviceWorkerless = 8,
    kClientDeviceNoRenderThread = 16,
};

// Bit 2 returns the real device made directly; otherwise a client, or null when no real
// device could be made. A buffer size of 0 means 8 MiB; memory, when given, holds the ring.
GfxDevice* CreateClientGfxDevice(int renderer, uint32_t flags, uint32_t bufferSize = 0, void* memory = nullptr);

class GfxDeviceClient : public GfxThreadableDevice
{
public:
    static constexpr uint32_t kDefaultBufferSize = 0x800000;

    GfxDeviceClient(bool threaded, bool workerless, uint32_t bufferSize, void* memory);
    ~GfxDeviceClient() override;

    // Starts the worker and adopts its real device; false when there is none.
    bool StartWorker(int renderer, bool ownThread, bool creationFlag);
    // Without a worker: the capability values as the party reading the stream answers them
    // (the exchange waits for that answer).
    void ReadCapabilitiesFromStream();
    static constexpr uint32_t kCapabilityChunkSize = 16384;

    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    GfxDeviceWorker* GetWorker() const { return m_Worker.get(); }
    CommandRingBuffer& GetMainStream() { return m_MainStream; }
    CommandRingBuffer& GetCurrentStream() { return *m_CurrentStream; }
    bool IsThreaded() const { return m_Threaded; }
    bool IsSerializing() const { return m_Serializing; }
    int GetPresentCount() const { return m_PresentCount; }
    bool IsInsideDisplayListRecording() const { return m_RecordingDepth > 0; }

    // Display-list recording into the second buffer. EndRecording plays the list once, then gives
    // it (one reference for the caller), or false and no list when the recording is invalid.
    bool BeginRecording();
    bool EndRecording(ThreadedDisplayList*& outList);
    // Plays the list where the stream stands; lists nest at most 4 deep.
    void CallDisplayList(ThreadedDisplayList* list);

    // For the buffer proxies: the stream recordable calls go to, and the cost of bulk data.
    void WriteBulkData(const void* data, uint32_t size);
    void Submit();
    // A texture command's data, last in the command, then Submit; waits for the render thread when
    // the data goes by address (see PassesTextureDataByAddress).
    void SubmitTextureData(const void* data, uint32_t size);
    // Before every draw: built-in values the real device reads itself.
    void BeforeDraw();

    void InvalidateState() override;
    #include "Runtime/GfxDevice/GfxDeviceCalls.inc"
    void SetInvertProjectionMatrix(bool invert) override;

    // While a list is recorded: the references are resolved now, so a list keeps the values of
    // its recording (there are no patch values).
    void RecordSetBlendState(const DeviceBlendState* state, const Tintforge::ParserValue& alphaRef,
                             const Tintforge::PropertySheet* properties) override;
    void RecordSetMaterial(const Tintforge::ParserColor& ambient, const Tintforge::ParserColor& diffuse,
                           const Tintforge::ParserColor& specular, const Tintforge::ParserColor& emission,
                           const Tintforge::ParserValue& shininess, const Tintforge::PropertySheet* properties) override;
    void RecordSetColor(const Tintforge::ParserColor& color, const Tintforge::PropertySheet* properties) override;
    void RecordSetFog(int mode, const Tintforge::ParserValue& start, const Tintforge::ParserValue& end,
                      const Tintforge::ParserValue& density, const Tintforge::ParserColor& color,
                      const Tintforge::PropertySheet* properties) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override { return m_SRGBWrite; }
    void SetWireframe(bool wire) override;
    bool GetWireframe() const override { return m_Wireframe; }

    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_WorldMatrix; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_ProjectionMatrix; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_DeviceProjectionMatrix; }

    bool IsScissorEnabled() const override { return m_ScissorEnabled == 1; }

    TextureCombiners* CreateTextureCombiners(int count, const Tintforge::ParserTextureStage* stages,
                                             const Tintforge::PropertySheet* properties,
                                             bool hasVertexColorOrLighting, bool usesAddSpecular) override;

    void SetTextureName(TextureID texture, uint64_t nativeObject) override;

    GpuProgram* CreateGpuProgram(const char* source, ProgramCreateResult& result) override;
    void SetShaderValueSources(const ParamPropertyRefs* const refs[kShaderTypeCount],
                               const Tintforge::PropertySheet* properties, bool missingTexture) override;
    void DestroyGpuProgram(GpuProgram*& program) override;

    void SetLightCount(int count) override;
    void SetFog(const GfxFogParams& fog) override;

    VBO* CreateVBO() override;

    // CPU skinning into a buffer runs on the render side while threaded (outside recording); into
    // the caller's memory, and otherwise, on this thread.
    void BeginSkinning(int count) override;
    bool SkinMesh(const SkinMeshInfo& skin, VBO* vbo) override;
    void EndSkinning() override;

    // Batches are built by the real device (through the worker while serialising), from copies of
    // the mesh data they read; their counts stay there, where the statistics are synchronised from.
    void BeginStaticBatching(const VertexChannelBinding& channels, int primitiveType) override;
    void StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                         uint32_t firstIndexByte, uint32_t indexCount) override;
    void EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int transformType) override;
    void BeginDynamicBatching(const VertexChannelBinding& channels, uint32_t channelMask, uint32_t maxVertices,
                              uint32_t maxIndices, int primitiveType) override;
    void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexData& vertices, uint32_t firstVertex,
                          uint32_t vertexCount, const IndexBufferData& indices, uint32_t firstIndexByte,
                          uint32_t indexCount) override;
    void EndDynamicBatching(int transformType) override;
    void DynamicBatchSprite(const Matrix4x4f* matrix, const void* spriteVertices, uint32_t vertexCount,
                            const uint16_t* indices, uint32_t indexCount, uint32_t color) override;
    void AddBatchingStats(int batchedTriangles, int batchedVertices, int batchedDrawCalls) override;

    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* skin, bool dirty) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses) override;

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                 TextureDimension dimension, int colorFormat,
                                                 uint32_t createFlags) override;
    void SetStereoTarget(int eye) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override { return m_ActiveDepth; }
    int GetBackBufferHeight() const override;
    RenderSurfaceHandle GetBackBufferColorSurface() const override;
    RenderSurfaceHandle GetBackBufferDepthSurface() const override;
    bool IsRenderTargetSizeSupported(int width, int height) const override;
    void SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepMask) override;

    void RegisterNativeTexture(TextureID texture, uint64_t nativeObject) override;
    uint64_t GetNativeTextureObject(uint64_t nativeObject) override;
    void UpdateTextureData(TextureID texture, int a, int b, int c, const uint8_t* data, int size, int e) override;
    void QueryTextureInfo(TextureID texture, int a, int b, int c, int d, int e, int32_t out[2]) override;
    void SetPropertyBlock(const GfxPropertyEntry* entries, int entryCount, const float* values,
                          int valueCount) override;

    // Extension calls: handed on to the real device (handles are the client's records).
    void ExtensionCall119() override;
    void ExtensionCall143(int64_t value) override;
    void ExtensionCall163(int64_t id, const uint8_t* data, int64_t size) override;
    void ExtensionCall164(int64_t a, int64_t b, int64_t c) override;
    void ExtensionCall165(int64_t a, int64_t b, int32_t c) override;
    void ExtensionCall166(int32_t a, int64_t b) override;
    void ExtensionCall167(int32_t a, int64_t b) override;
    void ExtensionCall168() override;
    uint64_t CreateExtensionHandle(const uint8_t* data, int64_t size) override;
    void DestroyExtensionHandle(uint64_t& handle) override;
    void CreateExtensionHandles(int count, const int32_t* sizes, uint64_t* handles) override;
    void DestroyExtensionHandles(int count, uint64_t* handles) override;
    void ExtensionCall173(int64_t a, int64_t b, int64_t c, int32_t d) override;
    void ExtensionCall174(int64_t a) override;
    void ExtensionCall175(int count, const uint64_t* handles, int32_t a, int64_t dataSize, const uint8_t* data,
                          const int32_t* p, const int32_t* q, const int32_t* r) override;
    void ExtensionCall176(int countA, const GfxExtensionEntry* a, int countB, const int32_t* b, int countC,
                          const GfxExtensionEntry* c, int countD, const GfxExtensionWideEntry* d) override;
    void ExtensionCall177(uint64_t handle, int32_t a, int32_t b, int32_t c) override;
    void ExtensionCall178(int32_t a, int32_t b, int32_t c) override;
    void ExtensionCall179(int32_t a, int64_t b, int32_t c) override;
    bool ExtensionCall182(int32_t count) override;

    bool PresentAtEndOfFrame() const override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void FinishRendering() override;

    uint32_t InsertCPUFence() override;
    uint32_t GetNextCPUFence() override;
    void WaitOnCPUFence(uint32_t fence) override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;

    void ImmediateVertex(float x, float y, float z) override;

    bool ReadbackImage(int x, int y, int width, int height, uint8_t* rgba) override;
    bool ReadbackImageBuffer(ImageBuffer& image, int left, int bottom, int width, int height, int destX,
                             int destY) override;

    void SetupDrawState(bool immediate) override;

    void ResetFrameStats() override;
    void BeginFrameTiming() override;
    void EndFrameTiming() override;
    void SaveFrameStats() override;
    void RestoreFrameStats() override;
    void ResetDynamicResources() override {}
    int GetDefaultRTFormat() const override;
    int GetDefaultHDRRTFormat() const override;
    void* GetNativeDevicePointer() override;
    uint32_t GetNativeTextureID(TextureID texture) override;
    void IssuePluginRenderEvent(int eventID) override;

    // Copies the real device's counters into this device's statistics.
    void SynchronizeStats();

protected:

private:
    CommandRingBuffer& Stream() { return *m_CurrentStream; }
    void WriteCommand(int32_t command);
    // Writes a synchronous command's end, publishes and waits for the worker's answer.
    bool WaitForAnswer();
    bool RefuseWhileRecording(const char* operation);
    // A batch end as written: the mirror takes the transform the drawing device sets.
    void MirrorBatchTransform(const Matrix4x4f& matrix, int transformType);
    // Lists the worker collects into arrays of kGfxMaxExtensionEntries; false (told) beyond.
    bool RefuseLongList(const char* operation, int count);
    // After a list call: the fog mirror takes what the list left the fog at.
    void UpdateFogMirrorFrom(ThreadedDisplayList& list);
    // While recording: the value just written at the given distance before the end of the
    // recording becomes a patch when its property can change before the list is called.
    void AddFloatPatch(const Tintforge::ParserValue& value, const Tintforge::PropertySheet* properties,
                       uint32_t bytesBeforeEnd);
    void AddColorPatches(const Tintforge::ParserColor& color, const Tintforge::PropertySheet* properties,
                         uint32_t bytesBeforeEnd);
    // While recording: patches for a program's value buffer written at offset of the recording.
    void AddProgramPatches(const ParamPropertyRefs& refs, const uint8_t* buffer, uint32_t offset);
    // While recording: the texture bindings of the combiners just written, refreshed at each call.
    void AddCombinerTexturePatches(const class ClientTextureCombiners& combiners,
                                   const Tintforge::PropertySheet* properties);
    RenderSurfaceHandle RealSurface(RenderSurfaceHandle surface) const;
    void AdoptRealDevice(GfxDevice* device);
    // The proxies take the real back buffer's size; only while the real device is not in use elsewhere.
    void RefreshBackBufferProxies() const;
    void UpdateDeviceProjection();
    template <class Record, class State, class Description>
    State* CreateStateRecord(std::map<std::string, std::unique_ptr<Record>>& cache, const Description& description,
                             int32_t command, State* (GfxDevice::*create)(const Description&));

    std::unique_ptr<GfxDeviceWorker> m_Worker;
    GfxDevice* m_RealDevice = nullptr;
    bool m_Threaded;
    bool m_Serializing;
    bool m_Workerless;
    int32_t m_RecordingDepth = 0;
    bool m_RecordingInvalid = false;
    // The deepest nesting of the lists called by the one being recorded.
    int m_RecordedCallDepth = 0;
    std::vector<ThreadedDisplayList*> m_RecordedCalls; // one reference each, for the recorded list
    DisplayListPatches m_RecordingPatches;
    int32_t m_RecordingFogOffset = -1; // see ThreadedDisplayList's fog record offset
    // Given by SetShaderValueSources for the next SetShadersThreadable while recording.
    const ParamPropertyRefs* m_ShaderValueSources[kShaderTypeCount] = {};
    const Tintforge::PropertySheet* m_ShaderValueSheet = nullptr;
    uint32_t m_CombinerBindingsEnd = 0; // where the last combiner texture bindings end in the stream
    CommandRingBuffer m_MainStream;
    CommandRingBuffer m_RecordingStream;
    CommandRingBuffer* m_CurrentStream;
    std::unique_ptr<ThreadedDynamicVBO> m_DynamicVBO;

    std::map<std::string, std::unique_ptr<struct ClientBlendState>> m_BlendStates;
    std::map<std::string, std::unique_ptr<struct ClientDepthState>> m_DepthStates;
    std::map<std::string, std::unique_ptr<struct ClientStencilState>> m_StencilStates;
    std::map<std::string, std::unique_ptr<struct ClientRasterState>> m_RasterStates;

    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_WorldViewMatrix;
    Matrix4x4f m_ProjectionMatrix;
    Matrix4x4f m_DeviceProjectionMatrix;
    bool m_WorldViewDirty = true;
    bool m_OpenGLClipSpace = true;
    int m_Viewport[4] = {};
    int m_Scissor[4] = {};
    int m_ScissorEnabled = -1;
    RenderSurfaceHandle m_ActiveColors[4] = {};
    RenderSurfaceHandle m_ActiveDepth = nullptr;
    std::unique_ptr<ClientRenderSurface> m_BackBufferColorProxy;
    std::unique_ptr<ClientRenderSurface> m_BackBufferDepthProxy;
    mutable int m_BackBufferHeight = 0;
    uint32_t m_TexGenPositionMask = 0;
    uint32_t m_TexGenNormalMask = 0;
    int m_TextureUnitCount = 0;
    bool m_ShaderActive[kShaderTypeCount] = {};
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;

    // Whether the skinning pass's meshes into buffers go to the render thread, and how many went.
    bool m_SkinningOnRenderThread = false;
    int32_t m_SkinMeshesAnnounced = 0;
    int32_t m_SkinMeshesSent = 0;

    // What the client knows of the open batches: whether the static one ends with a draw, and the
    // dynamic one's room (no more than that is ever copied for a sprite).
    StaticBatchForecast m_StaticBatchForecast;
    uint32_t m_DynamicBatchMaxVertices = 0;
    uint64_t m_DynamicBatchIndexBudget = 0;
    std::vector<uint8_t> m_BatchVertexScratch;
    std::vector<uint16_t> m_BatchIndexScratch;

    int32_t m_OwnershipCount = 0;
    uint32_t m_CPUFence = 0;
    int32_t m_PresentCount = 0;
    bool m_PresentPending = false;
    Vector4f m_SentInverseScale;
};
