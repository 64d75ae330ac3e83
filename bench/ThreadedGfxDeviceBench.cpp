// The command-stream client's cost on the calling thread, beside the same calls
// made straight on the device, in the same run:
// - 100,000 pairs of SetWorldMatrix and DrawVBO through a threaded client into the
//   recording device, against the pairs made on it directly (aim: the client's
//   calling-thread time at most 2 times the direct calls), and the same into a
//   device that only counts them (the client's bare cost);
// - a 64 MB texture upload through a 1 MB ring against a direct upload into a
//   device that reads the bytes (aim: at most 1.5 times; the data goes by address and the
//   caller waits for the render thread), and, for comparison, the floor of the two copies
//   streaming it through the ring's chunks would ask for, made on one thread.
// Each client iteration ends with FinishRendering, so the render thread's work
// is inside the real time; the calling thread's CPU time is reported beside it.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace
{
class CountingVBO : public VBO
{
public:
    void UpdateVertexData(const VertexData&) override {}
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const VertexChannelBinding&, uint32_t, uint32_t indexCount, int, uint32_t, uint32_t) override
    {
        draws += indexCount;
    }
    void DrawCustomIndexed(const VertexChannelBinding&, const uint16_t*, uint32_t, int, uint32_t, uint32_t,
                           uint32_t) override
    {
    }
    bool MapVertexStream(VertexStreamMapping&, int) override { return false; }
    void UnmapVertexStream(int) override {}
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override { return 0; }
    uint64_t draws = 0;
};

// The recording device with buffers that count their draws.
class RecordingDeviceWithBuffers : public RecordingGfxDevice
{
public:
    VBO* CreateVBO() override { return new CountingVBO(); }
    void DeleteVBO(VBO* vbo) override { delete vbo; }
};

// Counts what it is given and reads uploaded bytes, as a device copying them to the GPU would.
class CountingDevice : public NullGfxDevice
{
public:
    VBO* CreateVBO() override { return new CountingVBO(); }
    void DeleteVBO(VBO* vbo) override { delete vbo; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override { sum += matrix[12]; }
    void UploadTexture2D(TextureID, TextureDimension, const uint8_t* data, int dataSize, int, int, int, int, uint32_t,
                         int, int, int) override
    {
        uint64_t total = 0;
        for (int i = 0; i < dataSize; i += 64)
            total += data[i];
        sum += float(total);
    }
    float sum = 0.0f;
};

GfxDevice* MakeCountingDevice(int)
{
    return NewObject<CountingDevice>(kMemGfxDevice);
}

RecordingDeviceWithBuffers* g_Recording = nullptr;

GfxDevice* MakeRecordingDevice(int)
{
    g_Recording = NewObject<RecordingDeviceWithBuffers>(kMemGfxDevice);
    return g_Recording;
}

constexpr int kPairs = 100000;

void DrawPairs(GfxDevice& device, VBO& vbo, const VertexChannelBinding& channels)
{
    Matrix4x4f matrix;
    for (int i = 0; i < kPairs; ++i)
    {
        matrix[12] = float(i & 15);
        device.SetWorldMatrix(matrix);
        vbo.DrawVBO(channels, 0, 36, 0, 0, 24);
    }
}

void BM_DirectWorldMatrixAndDraw(benchmark::State& state)
{
    CountingDevice device;
    VBO* vbo = device.CreateVBO();
    VertexChannelBinding channels;
    for (auto _ : state)
        DrawPairs(device, *vbo, channels);
    benchmark::DoNotOptimize(device.sum);
    state.SetItemsProcessed(state.iterations() * kPairs);
    device.DeleteVBO(vbo);
}

void BM_DirectRecordingWorldMatrixAndDraw(benchmark::State& state)
{
    RecordingDeviceWithBuffers device;
    VBO* vbo = device.CreateVBO();
    VertexChannelBinding channels;
    for (auto _ : state)
    {
        DrawPairs(device, *vbo, channels);
        state.PauseTiming();
        device.calls.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
    device.DeleteVBO(vbo);
}

void BM_ThreadedClientRecordingWorldMatrixAndDraw(benchmark::State& state)
{
    SetRealGfxDeviceFactory(&MakeRecordingDevice);
    GfxDevice* client = CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceThreaded);
    VBO* vbo = client->CreateVBO();
    VertexChannelBinding channels;
    for (auto _ : state)
    {
        DrawPairs(*client, *vbo, channels);
        client->FinishRendering();
        state.PauseTiming();
        g_Recording->calls.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
    client->DeleteVBO(vbo);
    DeleteObject(client, kMemGfxDevice);
    SetRealGfxDeviceFactory(nullptr);
    SetGfxThreadingMode(kGfxThreadingModeDirect);
}

void BM_ThreadedClientWorldMatrixAndDraw(benchmark::State& state)
{
    SetRealGfxDeviceFactory(&MakeCountingDevice);
    GfxDevice* client = CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceThreaded);
    VBO* vbo = client->CreateVBO();
    VertexChannelBinding channels;
    for (auto _ : state)
    {
        DrawPairs(*client, *vbo, channels);
        client->FinishRendering();
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
    client->DeleteVBO(vbo);
    DeleteObject(client, kMemGfxDevice);
    SetRealGfxDeviceFactory(nullptr);
    SetGfxThreadingMode(kGfxThreadingModeDirect);
}

constexpr int kUploadBytes = 64 << 20;

void BM_DirectUpload64MB(benchmark::State& state)
{
    std::vector<uint8_t> pixels(kUploadBytes, 7);
    CountingDevice device;
    for (auto _ : state)
        device.UploadTexture2D(1, kTexDim2D, pixels.data(), kUploadBytes, 4096, 4096, 4, 1, 0, 0, 0, 0);
    benchmark::DoNotOptimize(device.sum);
    state.SetBytesProcessed(state.iterations() * int64_t(kUploadBytes));
}

// The floor of streaming an upload through the ring, on one thread: every 4096-byte chunk
// copied into a 1 MB ring and out of it into one block, then the device reads the block.
void BM_TwoCopiesUpload64MBFloor(benchmark::State& state)
{
    constexpr int kChunk = 4096;
    std::vector<uint8_t> pixels(kUploadBytes, 7);
    std::vector<uint8_t> ring(1 << 20);
    std::vector<uint8_t> block(kUploadBytes);
    CountingDevice device;
    for (auto _ : state)
    {
        size_t at = 0;
        for (int offset = 0; offset < kUploadBytes; offset += kChunk)
        {
            memcpy(ring.data() + at, pixels.data() + offset, kChunk);
            memcpy(block.data() + offset, ring.data() + at, kChunk);
            at = (at + kChunk) % ring.size();
        }
        device.UploadTexture2D(1, kTexDim2D, block.data(), kUploadBytes, 4096, 4096, 4, 1, 0, 0, 0, 0);
    }
    benchmark::DoNotOptimize(device.sum);
    state.SetBytesProcessed(state.iterations() * int64_t(kUploadBytes));
}

void BM_ThreadedClientUpload64MBThrough1MBRing(benchmark::State& state)
{
    std::vector<uint8_t> pixels(kUploadBytes, 7);
    SetRealGfxDeviceFactory(&MakeCountingDevice);
    GfxDevice* client = CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceThreaded, 1 << 20);
    for (auto _ : state)
    {
        client->UploadTexture2D(1, kTexDim2D, pixels.data(), kUploadBytes, 4096, 4096, 4, 1, 0, 0, 0, 0);
        client->FinishRendering();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kUploadBytes));
    DeleteObject(client, kMemGfxDevice);
    SetRealGfxDeviceFactory(nullptr);
    SetGfxThreadingMode(kGfxThreadingModeDirect);
}
}

BENCHMARK(BM_DirectRecordingWorldMatrixAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThreadedClientRecordingWorldMatrixAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectWorldMatrixAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThreadedClientWorldMatrixAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectUpload64MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwoCopiesUpload64MBFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThreadedClientUpload64MBThrough1MBRing)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
