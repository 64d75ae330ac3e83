#include "Classes/EngineEntryPoints.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/DeviceInfo.h"
#include "Classes/RenderingAPIChoice.h"
#include "Classes/ShellPartHooks.h"
#include "Classes/ShellScreen.h"
#include "Classes/ShellState.h"
#include "Classes/SystemFontConfig.h"
#include "Classes/ZelvoAppController.h"
#include "Classes/Zelvo/DisplayManager.h"
#include "Classes/Zelvo/EngineSurfacesGLES.h"
#include "Classes/Zelvo/RenderThreadBorrow.h"
#include "Platform/GLES/Context.h"
#include "Platform/UIKit/UserDefaults.h"
#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GLES/GlesExtensions.h"
#include "Runtime/GfxDevice/Metal/MetalFrame.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Player/PlayerShutdown.h"
#include "Runtime/Player/PlayerState.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/ProcessState/CommandLine.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Textures/InvalidateGraphicsState.h"

namespace
{
void (*g_Exit)(int) = &std::exit;

// A failed start step: one line on the engine's console, then the end.
void FailStart(const char* message)
{
    ConsolePrintf("   %s\n", message);
    g_Exit(1);
}

void DestroyGraphicsDevice()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (DisplayManager::Exists())
        DisplayManager::Instance().ReleaseEngineWrappers();
    // The device frees its GL objects in its own context.
    device->AcquireThreadOwnership();
    SetGfxDevice(nullptr);
    DeleteObject(device, kMemGfxDevice);
}

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }
}  // namespace

void SetShellExitFunction(void (*exitFunction)(int code)) { g_Exit = exitFunction != nullptr ? exitFunction : &std::exit; }

bool ParseEngineCommandLine(int argc, const char* const* argv)
{
    InitializeRuntimeOnce();
    InitializeCommandLine(argc, argv);
    return true;
}

void InitEngineWithoutGraphics(const std::string& bundlePath)
{
    const std::string dataFolder = AppendPathName(bundlePath, "Data");
    const std::string managedFolder = AppendPathName(dataFolder, "Managed");
    SetApplicationBundlePath(bundlePath);
    const ShellPartHooks& parts = GetShellPartHooks();
    if (parts.initializeScriptingRuntime && !parts.initializeScriptingRuntime(managedFolder))
    {
        FailStart("scripting runtime intialization failed");
        return;
    }
    if (!PlayerInitEngineNoGraphics(dataFolder, bundlePath))
    {
        FailStart("engine intialization failed");
        return;
    }
    ApplyLaunchOrientation();
}

void StartEngineGraphics()
{
    if (!InitializeGfxDevice())
    {
        FailStart("gfx device intialization failed");
        return;
    }
    CallbackGfxInited();
    if (!PlayerInitEngineGraphics())
    {
        FailStart("gfx intialization failed");
        return;
    }
    CallShellPart(GetShellPartHooks().startMotionSensors);
    CallShellPart(GetShellPartHooks().inputInit);
}

void LoadFirstLevel()
{
    PlayerStartFirstLevel();
    if (GfxDevice* device = GetGfxDevice())
        device->BeginFrameTiming();
}

void CleanupEngineKeepingRuntime()
{
    // Nothing of the player exists before phase 1 made the persistent manager.
    if (GetPersistentManager() != nullptr)
        ShutdownPlayer();
    DestroyGraphicsDevice();
}

void CleanupEngineAndRuntime()
{
    if (!IsEngineRuntimeStarted())
        return;
    CleanupEngineKeepingRuntime();
    CleanupRuntime();
}

bool RunEngineFrame()
{
    if (GetPlayerPause() != kPlayerRunning)
        return false;
    PlayerLoop();
    InputManager* input = GetInputManager();
    if (input == nullptr || !input->GetQuitRequested())
        return false;
    CleanupEngineAndRuntime();
    return true;
}

void RunEngineFrameForced() { PlayerLoop(); }

void UpdateInputForFrame()
{
    if (GetPlayerPause() != kPlayerRunning)
        return;
    CallShellPart(GetShellPartHooks().reportMotionState);
    CallShellPart(GetShellPartHooks().processInputFrame);
}

void SetEngineFocus(bool focused) { SendApplicationFocus(focused); }

void SetEnginePaused(bool paused)
{
    SetPlayerPause(paused ? kPlayerPausedByShell : kPlayerRunning);
    std::string error;
    if (!uikit::UserDefaults::Standard().Synchronize(&error))
        ConsolePrintf("Preferences were not saved: %s\n", error.c_str());
}

bool IsEnginePaused() { return GetPlayerPause() == kPlayerPausedByShell; }

int ZelvoSelectedRenderingAPI() { return GetShellState().renderingAPI; }

namespace
{
int g_RenderingAPICap = 0;
}

void SetRenderingAPICap(int highestAPI) { g_RenderingAPICap = highestAPI; }

bool IsRenderingAPIAllowed(int api)
{
    if (g_RenderingAPICap > 0 && api > g_RenderingAPICap)
        return false;
    const PlayerSettings* settings = GetPlayerSettings();
    return settings == nullptr || settings->targetIOSGraphics == -1 || settings->targetIOSGraphics >= api;
}

void PrepareMainDisplayForGraphics(int* width, int* height)
{
    int targetWidth = 0;
    int targetHeight = 0;
    DeviceInfo::GetTargetResolution(targetWidth, targetHeight);
    RequestMainRenderingResolution(targetWidth, targetHeight);
    if (DisplayConnection* main = DisplayManager::Instance().GetMainDisplay())
        main->InitRendering();
    if (width != nullptr)
        *width = targetWidth;
    if (height != nullptr)
        *height = targetHeight;
    if (ZelvoSelectedRenderingAPI() != kAPIMetal)
        gles::Context::SetCurrent(GetSelectionContextGLES());
}

void RequestMainRenderingResolution(int width, int height)
{
    ConsolePrintf("Requesting Resolution: %ux%u\n", static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (ScreenManager* screen = GetScreenManager())
        screen->RequestResolution(width, height, 1, -1);
}

void GetRequestedRenderingSize(int* width, int* height)
{
    const ShellScreenState& state = GetShellScreenState();
    if (width != nullptr)
        *width = state.requestedWidth > 0 ? state.requestedWidth : state.currentWidth;
    if (height != nullptr)
        *height = state.requestedHeight > 0 ? state.requestedHeight : state.currentHeight;
}

void GetMainViewSurfaceSize(int* width, int* height) { GetSystemScreenSurfaceSize(width, height); }

void SetMainViewSurfaceSize(int width, int height, int orientation) { SetSystemScreenSize(width, height, orientation); }

void SetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // The real device's back buffer; a render thread's client then takes its size.
    RenderThreadBorrow borrow;
    if (ZelvoSelectedRenderingAPI() == kAPIMetal)
        SetBackBufferMTL(static_cast<RenderSurfaceMetal*>(color), static_cast<RenderSurfaceMetal*>(depth));
    else
        SetBackBufferGLES(color, depth);
    if (color != nullptr)
        SetRenderingScreenSize(color->width, color->height);
}

int GetDisplayMSAASamples(int defaultSamples)
{
    const QualitySettings* quality = GetQualitySettings();
    const int samples = quality != nullptr ? quality->GetCurrent().antiAliasing : defaultSamples;
    return Clamp(samples, 0, 4);
}

// Without player settings the answers are those of freshly made settings.
bool Use32BitDisplayBuffer()
{
    const PlayerSettings* settings = GetPlayerSettings();
    return settings != nullptr ? settings->use32BitDisplayBuffer : true;
}

bool Use24BitDepthBuffer()
{
    const PlayerSettings* settings = GetPlayerSettings();
    return settings != nullptr ? settings->use24BitDepthBuffer : true;
}

bool UseOSAutorotation()
{
    const PlayerSettings* settings = GetPlayerSettings();
    return settings != nullptr ? settings->useOSAutorotation : true;
}

int GetTargetResolutionSetting()
{
    const PlayerSettings* settings = GetPlayerSettings();
    return settings != nullptr ? settings->targetResolution : 0;
}

int GetAccelerometerFrequency()
{
    const PlayerSettings* settings = GetPlayerSettings();
    return settings != nullptr ? settings->accelerometerFrequency : 60;
}

int GetDisplayLinkTargetFrameRate()
{
    const int rate = GetTargetFrameRate();
    if (rate < 1)
        return 30;
    return rate > 60 ? 60 : rate;
}

bool QueryGLExtension(const char* name) { return HasGLExtension(name); }

void FinishGraphicsWork()
{
    if (GfxDevice* device = GetGfxDevice())
        device->FinishRendering();
}

void InvalidateGraphicsState()
{
    if (GfxDevice* device = GetGfxDevice())
        InvalidateGraphicsState(*device);
}

gles::Context* GetSelectionContextGLES()
{
    ZelvoAppController* controller = GetAppController();
    return controller != nullptr ? controller->GetSelectionContext() : nullptr;
}

void PresentFrame()
{
    ZelvoFrameStats stats;
    stats.timings = GetFrameTimings();
    if (GfxDevice* device = GetGfxDevice())
    {
        stats.drawCalls = device->GetFrameStats().counters.drawCalls;
        stats.triangles = device->GetFrameStats().counters.triangles;
        stats.vertices = device->GetFrameStats().counters.vertices;
    }
    CallbackPresent(&stats);
}

void CallbackGfxInited()
{
    if (ZelvoAppController* controller = GetAppController())
        controller->CallbackGfxInited();
}

void CallbackPresent(const ZelvoFrameStats* stats)
{
    if (ZelvoAppController* controller = GetAppController())
        controller->CallbackPresent(stats);
}

void CallbackFramerateChange(int rate)
{
    if (ZelvoAppController* controller = GetAppController())
        controller->CallbackFramerateChange(rate);
}

int GetRequestedOrientation() { return GetShellScreenState().requestedOrientation; }

bool IsAutorotationAllowed(int bit)
{
    const ScreenManager* screen = GetScreenManager();
    return screen != nullptr && (screen->GetAllowedOrientations() & bit) != 0;
}

const char* const* GetSystemFontFolders()
{
    // Fontconfig's folders, read once for the process.
    static const std::vector<std::string> folders = GetFontConfigFolders();
    static const std::vector<const char*> list = [] {
        std::vector<const char*> pointers;
        for (const std::string& folder : folders)
            pointers.push_back(folder.c_str());
        pointers.push_back(nullptr);
        return pointers;
    }();
    return list.data();
}

const char* const* GetFallbackFontFamilies()
{
    static const char* const kFamilies[] = {"Hiragino Kaku Gothic ProN", "Heiti TC", "Heiti SC", "PingFang TC",
                                            "PingFang SC", "AppleSDGothic Neo", ".Sukhumvit Set UI", "AppleGothic",
                                            "Noto Sans Yi", "Helvetica", ".LastResort", nullptr};
    return kFamilies;
}
