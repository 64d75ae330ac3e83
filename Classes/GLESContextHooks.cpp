/*
 * Fills the graphics device's hook table with the shell's functions and caches the contexts they
 * work with. InitializeGLESContext prepares the main display first, then looks up the surface
 * context and makes it current; later acquires bind the cached one again. The contexts are
 * borrowed, and nothing here destroys them.
 */
#include "Classes/GLESContextHooks.h"

#include "Classes/DeviceInfo.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/PlatformUtilities.h"
#include "Classes/SystemInformation.h"
#include "Classes/Zelvo/DisplayManager.h"
#include "Classes/Zelvo/GlesHelper.h"
#include "Platform/GLES/Context.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceShellHooks.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"

namespace
{
gles::Context* g_MainContext = nullptr;
gles::Context* g_SurfaceContext = nullptr;

// Two attempts, as the surface may be made by the first.
gles::Context* LookUpSurfaceContext()
{
    // Once found, the context is kept until a new start or a reset; while it is null, every call
    // looks again.
    if (g_SurfaceContext == nullptr)
        g_SurfaceContext = GetMainContextGLES();
    if (g_SurfaceContext == nullptr)
        g_SurfaceContext = GetMainContextGLES();
    return g_SurfaceContext;
}

int DeviceGeneration() { return DeviceInfo::GetDeviceGeneration(); }
}  // namespace

bool InitializeGLESContext()
{
    g_MainContext = GetSelectionContextGLES();
    int width = 0;
    int height = 0;
    PrepareMainDisplayForGraphics(&width, &height);
    // Dropped only after the display is prepared, so the lookup below cannot return a context
    // cached by an earlier start.
    g_SurfaceContext = nullptr;
    gles::Context::SetCurrent(LookUpSurfaceContext());
    if (CameraManager* cameras = GetCameraManager())
        cameras->SetWindowRect(Rectf(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
    // Success depends on the selection context alone; the surface context is not part of the
    // result.
    return g_MainContext != nullptr;
}

bool IsGLESDeviceStateValid() { return true; }

bool HandleGLESDeviceInvalidState(bool& needsReset)
{
    needsReset = false;
    return true;
}

void AcquireGLESContext() { gles::Context::SetCurrent(LookUpSurfaceContext()); }

// The cached pointer stays, so the next acquire needs no new lookup.
void ReleaseGLESContext() { gles::Context::SetCurrent(nullptr); }

void DestroyGLESContext() {}

void WaitForRenderThread()
{
    GfxDevice* device = GetGfxDevice();
    // Without a device, or in another threading mode, this returns at once.
    if (device != nullptr && GetGfxThreadingMode() == kGfxThreadingModeThreaded)
        device->FinishRendering();
}

void ResetGLESContextHooks()
{
    g_MainContext = nullptr;
    g_SurfaceContext = nullptr;
}

void InstallGfxDeviceShellHooks()
{
    GfxDeviceShellHooks hooks;
    hooks.getSelectedRenderingAPI = &ZelvoSelectedRenderingAPI;
    hooks.initializeGLESContext = &InitializeGLESContext;
    hooks.isGLESDeviceStateValid = &IsGLESDeviceStateValid;
    hooks.handleGLESDeviceInvalidState = &HandleGLESDeviceInvalidState;
    hooks.acquireGLESContext = &AcquireGLESContext;
    hooks.releaseGLESContext = &ReleaseGLESContext;
    hooks.getPhysicalMemoryMB = &SystemInformation::GetPhysicalMemoryMB;
    hooks.getDeviceGeneration = &DeviceGeneration;
    hooks.isSystemVersionInRange = &PlatformUtilities::IsSystemVersionInRange;
    hooks.presentFrame = &PresentFrame;
    hooks.beginFrame = &BindMainBuffersAtFrameStartGLES;
    SetGfxDeviceShellHooks(hooks);
}
