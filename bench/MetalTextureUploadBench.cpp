// 64 textures of 512 x 512 RGBA32 made, uploaded and deleted through the
// Metal device on the executing backend (Mesa), against the same through the
// OpenGL ES 3.0 device on a headless context, in the same run; each round
// ends when the GPU has the pixels. Aim: the Metal device at most 1.5 times.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Metal/GL/ExecutingBackend.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShellHooks.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "TestSupport/GL/HeadlessGLContext.h"

namespace
{
const int kTextures = 64;
const int kSide = 512;

const std::vector<uint8_t>& Pixels()
{
    static const std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> bytes(size_t(kSide) * kSide * 4);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(i * 7 + 3);
        return bytes;
    }();
    return pixels;
}

void UploadRound(GfxDevice& device)
{
    TextureID ids[kTextures];
    for (TextureID& id : ids)
    {
        id = device.CreateTextureID();
        device.UploadTexture2D(id, kTexDim2D, Pixels().data(), int(Pixels().size()), kSide, kSide, kTexFormatRGBA32, 1,
                               0, 0, 0, 0);
    }
    for (TextureID id : ids)
        device.DeleteTexture(id);
}

mtl::Device g_MetalDevice;
mtl::CommandQueue g_MetalQueue;

void BM_Upload64_Metal(benchmark::State& state)
{
    std::string error;
    g_MetalDevice = mtl::CreateExecutingDevice(error);
    if (!g_MetalDevice)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    g_MetalQueue = g_MetalDevice.NewCommandQueue();
    MetalShellHooks hooks;
    hooks.getMetalDevice = [] { return g_MetalDevice; };
    hooks.getMainCommandQueue = [] { return g_MetalQueue; };
    SetMetalShellHooks(hooks);
    InitMetalCaps(GetDeviceCaps(), g_MetalDevice.Name());
    {
        GfxDeviceMetal device(g_MetalDevice);
        SetGfxDevice(&device);
        for (auto _ : state)
        {
            UploadRound(device);
            // An empty command buffer, committed and waited for: the texture work is done on the GPU and
            // the deleted textures' names go.
            mtl::CommandBuffer buffer = g_MetalQueue.NewCommandBuffer();
            buffer.Commit();
            buffer.WaitUntilCompleted();
        }
        SetGfxDevice(nullptr);
    }
    SetMetalShellHooks(MetalShellHooks());
    g_MetalQueue = mtl::CommandQueue();
    g_MetalDevice = mtl::Device();
    state.SetItemsProcessed(state.iterations() * kTextures);
}
BENCHMARK(BM_Upload64_Metal)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Upload64_GLES30(benchmark::State& state)
{
    testsupport::HeadlessGLContext::Options options;
    options.clientVersion = 3;
    options.width = options.height = 64;
    testsupport::HeadlessGLContext context(options);
    if (!context.IsValid())
    {
        state.SkipWithError(context.Error().c_str());
        return;
    }
    GfxDeviceGLES30* device = static_cast<GfxDeviceGLES30*>(CreateGfxDeviceGLES30());
    SetGfxDevice(device);
    for (auto _ : state)
    {
        UploadRound(*device);
        GL().Finish();
    }
    SetGfxDevice(nullptr);
    DeleteObject(device, kMemGfxDevice);
    state.SetItemsProcessed(state.iterations() * kTextures);
}
BENCHMARK(BM_Upload64_GLES30)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
