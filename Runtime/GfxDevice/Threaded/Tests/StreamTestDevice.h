/*
 * Declares a device whose calls end up as comparable records, together with the buffers and
 * skinning records it hands out. Simple overrides log right here, while those that copy data or
 * compute a result are defined in the source file. The helper objects keep a reference to the
 * device and log into its list, so the device must outlive them. Public counters and switches let
 * a test check lifetimes and choose behavior such as a slow present or a refused mapping.
 * DescribeCall sets the text form of one record, on which every transcript comparison rests.
 */
#pragma once
// The real device of the command-stream tests: the recording device that
// also logs frames, buffers, dynamic chunks, immediate vertices, lights, fog
// and read-backs, so that a call sequence made straight on it and one made
// through a client can be compared call for call.

#include <chrono>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/GfxDevice/VertexLight.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

// Declared ahead because the buffer classes hold references to the device, while the device holds
// one of them as a member.
class StreamTestDevice;

// A GPU-skinning record that notes what reached it.
class StreamTestSkinningInfo : public GPUSkinningInfo
{
public:
    int GetVertexCount() const override { return vertexCount; }
    uint32_t GetChannelMask() const override { return mask; }
    int GetStride() const override { return stride; }
    VBO* GetDestVBO() const override { return destination; }
    int GetBonesPerVertex() const override { return bones; }
    // setterCalls counts the calls and not the changes, so setting the same value twice adds 2.
    void SetVertexCount(int count) override { vertexCount = count; ++setterCalls; }
    void SetChannelMask(uint32_t value) override { mask = value; ++setterCalls; }
    void SetStride(int value) override { stride = value; ++setterCalls; }
    // Unlike the other four setters, this one does not add to setterCalls.
    void SetDestVBO(VBO* vbo) override { destination = vbo; }
    void SetBonesPerVertex(int value) override { bones = value; ++setterCalls; }
    // These three do nothing: the device logs skinning data in its own UpdateSkinSourceData,
    // UpdateSkinBonePoses and SkinOnGPU.
    void UpdateSourceData(const void*, const void*, bool) override {}
    void UpdateSourceBones(int, const Matrix4x4f*) override {}
    void Skin(bool) override {}
    int vertexCount = 0;
    uint32_t mask = 0;
    int stride = 0;
    int bones = 0;
    int setterCalls = 0;
    // Not owned. SkinOnGPU logs only whether it is set.
    VBO* destination = nullptr;
};

// A buffer that keeps its contents in plain memory, so a test can read back what was uploaded, and
// that logs uploads, draws and unmaps to its device.
class StreamTestVBO : public VBO
{
public:
    explicit StreamTestVBO(StreamTestDevice& device) : m_Device(device) {}
    void UpdateVertexData(const VertexData& vertexData) override;
    void UpdateIndexData(const IndexBufferData& indexData) override;
    void DrawVBO(const VertexChannelBinding& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 int primitiveType, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const VertexChannelBinding&, const uint16_t* indices, uint32_t indexCount, int,
                           uint32_t, uint32_t, uint32_t) override;
    bool MapVertexStream(VertexStreamMapping& out, int stream) override;
    void UnmapVertexStream(int stream) override;
    // This buffer never reports its contents as lost, so nothing here prompts a caller to upload
    // again.
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override { return 0; }

    // The last uploaded bytes. A mapping points into them, so writes through it change them in
    // place.
    std::vector<uint8_t> vertices;
    // The last uploaded indices; DrawCustomIndexed leaves them alone.
    std::vector<uint16_t> indices;
    // While set, MapVertexStream returns false for every stream.
    bool failMapping = false;

private:
    StreamTestDevice& m_Device;
};

// Hands out one chunk at a time from its own memory. GetChunk comes first, as ReleaseChunk uses
// the stride and the buffers it set, and DrawChunk logs only the channel mask.
class StreamTestDynamicVBO : public DynamicVBO
{
public:
    explicit StreamTestDynamicVBO(StreamTestDevice& device) : m_Device(device) {}
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const VertexChannelBinding& channels) override;

private:
    StreamTestDevice& m_Device;
    // Reused by each GetChunk, which makes the pointers from the previous one invalid.
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
    // Bytes for each vertex of the current chunk, derived from its channel mask; ReleaseChunk
    // turns vertex counts into bytes with it.
    uint32_t m_Stride = 0;
};

// Owns its call list and its dynamic buffer, but not the vertex buffers and skinning records it
// creates: those live until they are handed back to the matching delete method.
class StreamTestDevice : public RecordingGfxDevice
{
public:
    StreamTestDevice();

    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    // The same object for the whole life of the device, so callers may keep the reference.
    DynamicVBO& GetDynamicVBO() override { return m_Dynamic; }
    void BeginFrame() override { Log("BeginFrame"); }
    void EndFrame() override { Log("EndFrame"); }
    void PresentFrame() override
    {
        // The wait comes before the log entry, so PresentFrame appears in the list only once the
        // delay is over.
        if (presentDelayMilliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(presentDelayMilliseconds));
        Log("PresentFrame");
    }
    // A render thread slower than the caller.
    int presentDelayMilliseconds = 0;
    void FinishRendering() override { Log("FinishRendering"); }
    void ImmediateVertex(float x, float y, float z) override;
    void SetLight(int index, const VertexLight& light) override;
    void DisableFog() override { Log("DisableFog"); }
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emission[4],
                     float shininess) override;
    void InvalidateState() override { Log("InvalidateState"); }
    // Only when skinsOnGPU is set, as the OpenGL ES 3.0 device; else null as the 2.0 device.
    GPUSkinningInfo* CreateGPUSkinningInfo() override
    {
        // The caller gets ownership and returns the record through DeleteGPUSkinningInfo. Creation
        // itself is not logged, while deletion is.
        return skinsOnGPU ? new StreamTestSkinningInfo() : nullptr;
    }
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override
    {
        Log("DeleteGPUSkinningInfo");
        delete info;
    }
    void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override
    {
        // The cast is unchecked, so info must be a record made by CreateGPUSkinningInfo of this
        // device type.
        StreamTestSkinningInfo* real = static_cast<StreamTestSkinningInfo*>(info);
        Call& call = Log("SkinOnGPU");
        call.ints[0] = real->vertexCount;
        call.ints[1] = real->stride;
        call.ints[2] = real->bones;
        call.ints[3] = lastThisFrame ? 1 : 0;
        // Logged as set or not set, because an address would differ from run to run.
        call.ints[4] = real->destination != nullptr ? 1 : 0;
    }
    void UpdateSkinSourceData(GPUSkinningInfo*, const void* vertices, const void*, bool) override
    {
        // Only the first 4 bytes are logged, as the method is not told a size. The vertices must
        // therefore be non-null and at least that long.
        Log("UpdateSkinSourceData").data.assign(static_cast<const uint8_t*>(vertices),
                                                static_cast<const uint8_t*>(vertices) + 4);
    }
    void UpdateSkinBonePoses(GPUSkinningInfo*, int boneCount, const Matrix4x4f* poses) override
    {
        Call& call = Log("UpdateSkinBonePoses");
        call.ints[0] = boneCount;
        // Keeps the last pose only: for 3 bones that is poses[2], which comes out right only if
        // the whole array arrived. With no bones, poses is not read.
        if (boneCount > 0)
            call.matrix = poses[boneCount - 1];
    }
    // Read at each CreateGPUSkinningInfo call, so it must be set before the record is asked for.
    bool skinsOnGPU = false;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override
    {
        // Counts the requests that reach this device, so a test can tell whether a state was
        // created again or reused.
        ++blendStateCreations;
        return RecordingGfxDevice::CreateBlendState(state);
    }
    bool ReadbackImage(int x, int y, int width, int height, uint8_t* rgba) override;
    void ApplyNormalizationBackface(int normalizationMode, bool backface) override;

    // Texture data, queries, property blocks and the extension calls, each logged with its values
    // (64-bit ones as their low 32 bits). Handles it makes are 1000 plus the size asked for.
    void UpdateTextureData(TextureID texture, int a, int b, int c, const uint8_t* data, int size, int e) override;
    // Answers texture + a and b - c.
    void QueryTextureInfo(TextureID texture, int a, int b, int c, int d, int e, int32_t out[2]) override;
    void SetPropertyBlock(const GfxPropertyEntry* entries, int entryCount, const float* values,
                          int valueCount) override;
    void ExtensionCall119() override { Log("ExtensionCall119"); }
    void ExtensionCall143(int64_t value) override { LogValues("ExtensionCall143", {value}); }
    void ExtensionCall163(int64_t id, const uint8_t* data, int64_t size) override;
    void ExtensionCall164(int64_t a, int64_t b, int64_t c) override { LogValues("ExtensionCall164", {a, b, c}); }
    // A 32-bit argument widens to 64 bits in the list without a cast.
    void ExtensionCall165(int64_t a, int64_t b, int32_t c) override { LogValues("ExtensionCall165", {a, b, c}); }
    void ExtensionCall166(int32_t a, int64_t b) override { LogValues("ExtensionCall166", {a, b}); }
    void ExtensionCall167(int32_t a, int64_t b) override { LogValues("ExtensionCall167", {a, b}); }
    void ExtensionCall168() override { Log("ExtensionCall168"); }
    uint64_t CreateExtensionHandle(const uint8_t* data, int64_t size) override;
    void DestroyExtensionHandle(uint64_t& handle) override;
    void CreateExtensionHandles(int count, const int32_t* sizes, uint64_t* handles) override;
    void DestroyExtensionHandles(int count, uint64_t* handles) override;
    void ExtensionCall173(int64_t a, int64_t b, int64_t c, int32_t d) override
    {
        LogValues("ExtensionCall173", {a, b, c, d});
    }
    void ExtensionCall174(int64_t a) override { LogValues("ExtensionCall174", {a}); }
    void ExtensionCall175(int count, const uint64_t* handles, int32_t a, int64_t dataSize, const uint8_t* data,
                          const int32_t* p, const int32_t* q, const int32_t* r) override;
    void ExtensionCall176(int countA, const GfxExtensionEntry* a, int countB, const int32_t* b, int countC,
                          const GfxExtensionEntry* c, int countD, const GfxExtensionWideEntry* d) override;
    void ExtensionCall177(uint64_t handle, int32_t a, int32_t b, int32_t c) override
    {
        // The unsigned handle needs an explicit cast, since a braced list does not accept a
        // narrowing conversion.
        LogValues("ExtensionCall177", {int64_t(handle), a, b, c});
    }
    void ExtensionCall178(int32_t a, int32_t b, int32_t c) override { LogValues("ExtensionCall178", {a, b, c}); }
    void ExtensionCall179(int32_t a, int64_t b, int32_t c) override { LogValues("ExtensionCall179", {a, b, c}); }
    bool ExtensionCall182(int32_t count) override
    {
        // Logs the count and always reports success.
        LogValues("ExtensionCall182", {count});
        return true;
    }
    Call& LogValues(const char* name, std::initializer_list<int64_t> values);
    // Raised by the create calls and lowered by the destroy calls, by the whole count for the
    // array versions.
    int liveExtensionHandles = 0;

    // Appends a record and returns it for filling in; use the reference before the next call is
    // logged.
    Call& Log(const char* name);
    // One line per call: the name and every recorded value except addresses.
    std::string Transcript() const;

    // Buffers created minus buffers deleted, so 0 means that each one was given back.
    int liveVBOs = 0;
    int blendStateCreations = 0;
    // The newest buffer, or null once that one is deleted. It does not fall back to an earlier
    // buffer.
    StreamTestVBO* lastVBO = nullptr;

private:
    StreamTestDynamicVBO m_Dynamic;
};

// Writes the fields in a fixed order with short marks: v for the value, c for the color, d for the
// byte count and hash. It is inline because the definition sits in a header that several sources
// may include.
inline std::string DescribeCall(const RecordingGfxDevice::Call& call)
{
    std::ostringstream out;
    out << call.name;
    for (int value : call.ints)
        out << ' ' << value;
    // Floats print with the stream's default six significant digits, so 0.12345678 appears as
    // 0.123457 and smaller differences do not show.
    out << " v" << call.value;
    for (int i = 0; i < 16; ++i)
        out << ' ' << call.matrix[i];
    // The bytes as their count and a hash: transcripts stay short enough to show.
    uint32_t hash = 2166136261u;
    // Each byte is mixed in before the multiplication, which wraps at 32 bits, so the order of the
    // bytes matters as well as their values. A record without data prints d0:2166136261.
    for (uint8_t byte : call.data)
        hash = (hash ^ byte) * 16777619u;
    out << " c" << call.color.r << ',' << call.color.g << ',' << call.color.b << ',' << call.color.a << " d"
        << call.data.size() << ':' << hash;
    return out.str();
}
