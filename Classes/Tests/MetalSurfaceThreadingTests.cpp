// The shell's Metal surface textures made on the main thread while a render thread owns the
// device: the Metal layer has one GL context, so they must wait for the render thread to let go.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Zelvo/DisplaySurface.h"
#include "Classes/Zelvo/MetalHelper.h"
#include "Platform/GLES/Context.h"
#include "Platform/GLES/EGLConnection.h"
#include "Platform/Metal/GL/ExecutingBackend.h"
#include "Platform/Metal/Objects.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"
#include "TestSupport/RequireGL.h"

namespace
{
gles::Context* g_LayerContext = nullptr;
std::atomic<bool> g_Holding{false};

// Its plugin event keeps the Metal layer's context bound on the render thread for a while, as the
// Metal device's own uploads and draws bind it there.
class LayerContextHoldingDevice : public NullGfxDevice
{
public:
    void IssuePluginRenderEvent(int) override
    {
        gles::Context::SetCurrent(g_LayerContext);
        g_Holding.store(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        gles::Context::SetCurrent(nullptr);
    }
};

GfxDevice* MakeLayerContextHoldingDevice(int) { return NewObject<LayerContextHoldingDevice>(kMemGfxDevice); }

// Metal is offered only for this test: the shell's other tests start without it.
struct MetalOfferedForTheTest
{
    MetalOfferedForTheTest() { SetMetalOffered(true); }
    ~MetalOfferedForTheTest() { SetMetalOffered(false); }
};
}  // namespace

TEST(MetalSurfaceThreadingTest, AnOffscreenTargetMadeWhileTheRenderThreadHoldsTheLayerTakesItsPixels)
{
    if (!gles::GetEGLConnection().IsValid())
        STOP_WITHOUT_GL() << "no EGL display: " << gles::GetEGLConnection().error;
    const MetalOfferedForTheTest offered;
    ASSERT_TRUE(CreateShellMetalDevice());
    const mtl::Device& device = GetShellMetalDevice();
    g_LayerContext = &static_cast<mtl::ExecutingBackend*>(mtl::As<mtl::DeviceObject>(device)->backend.get())->GetContext();

    GfxDevice* previous = GetGfxDevice();
    SetRealGfxDeviceFactory(&MakeLayerContextHoldingDevice);
    GfxDevice* client = CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceThreaded);
    ASSERT_NE(client, nullptr);
    SetGfxDevice(client);
    g_Holding.store(false);
    client->IssuePluginRenderEvent(1);
    client->InsertCPUFence();  // sends the event on
    while (!g_Holding.load())
        std::this_thread::yield();

    // A target smaller than the screen is a texture of its own.
    ZelvoDisplaySurfaceMTL surface;
    surface.device = device;
    surface.systemWidth = 16;
    surface.systemHeight = 16;
    surface.targetWidth = 8;
    surface.targetHeight = 4;
    CreateOffscreenTargetMTL(&surface);
    client->FinishRendering();

    ASSERT_TRUE(surface.targetColorTexture);
    std::vector<uint8_t> pixels(8 * 4 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 5 + 1);
    const mtl::Region region = mtl::Region::Make2D(0, 0, 8, 4);
    surface.targetColorTexture.ReplaceRegion(region, 0, pixels.data(), 8 * 4);
    std::vector<uint8_t> read(pixels.size(), 0);
    surface.targetColorTexture.GetBytes(read.data(), 8 * 4, region, 0);
    EXPECT_EQ(read, pixels);

    DestroyOffscreenTargetMTL(&surface);
    SetGfxDevice(previous);
    DeleteObject(client, kMemGfxDevice);
    SetRealGfxDeviceFactory(nullptr);
    SetGfxThreadingMode(kGfxThreadingModeDirect);
    SetGfxDeviceOwnerThread();
}
