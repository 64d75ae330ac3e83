#include "Runtime/Player/PlayerLoop.h"

#include <cmath>

#include "Platform/Managed/Managed.h"

#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Core/Clock.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/MainThreadScriptCalls.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Modules/IAudio.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Modules/PlayerLoopHooks.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/GUIServices.h"
#include "Runtime/Player/ParticleServices.h"
#include "Runtime/Player/PlayerState.h"
#include "Runtime/Player/RenderingServices.h"
#include "Runtime/Player/ShellServices.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/GUIEventQueue.h"
#include "Runtime/WebStream/StreamDownloadList.h"

namespace playerloop_detail
{
constexpr int kTemporaryRenderTextureMaxAge = 15;
constexpr float kTimeScaleZero = 1e-6f;

int g_TargetFrameRate = -1;
int g_GlobalFrameCount = 0;

// Adds the ticks of its lifetime to one accumulator.
class ScopedTicks
{
public:
    explicit ScopedTicks(uint64_t& accumulator) : m_Accumulator(accumulator), m_Start(GetClockTicks()) {}
    ~ScopedTicks() { m_Accumulator += GetClockTicks() - m_Start; }
    ScopedTicks(const ScopedTicks&) = delete;
    ScopedTicks& operator=(const ScopedTicks&) = delete;

private:
    uint64_t& m_Accumulator;
    uint64_t m_Start;
};

// Clears the re-entry guard on every way out of the frame.
class InPlayerLoopScope
{
public:
    InPlayerLoopScope() { GetPlayerState().inPlayerLoop = true; }
    ~InPlayerLoopScope() { GetPlayerState().inPlayerLoop = false; }
    InPlayerLoopScope(const InPlayerLoopScope&) = delete;
    InPlayerLoopScope& operator=(const InPlayerLoopScope&) = delete;
};

// Null while no device exists (a headless player).
GfxDevice* GetDeviceIfCreated() { return IsGfxDeviceCreated() ? GetGfxDevice() : nullptr; }

// Without a device the frame counts as valid.
bool IsDeviceValid()
{
    GfxDevice* device = GetDeviceIfCreated();
    return device == nullptr || device->IsValidState();
}

void RunTimedDelayedCalls(int mask)
{
    ScopedTicks ticks(GetPlayerState().timings.delayedCallTicks);
    if (DelayedCallManager* calls = GetDelayedCallManager())
        calls->Update(mask);
}

void RunFixedSteps(TimeManager* time)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    FrameTimings& timings = GetPlayerState().timings;
    int steps = 0;
    while (time != nullptr && time->StepFixedTime())
    {
        if (steps == 0)
            CallPlayerLoopHook(hooks.fixedStepPhysicsPreStepHook);
        if (IAudio* audio = GetIAudio())
            audio->FixedUpdate();
        {
            ScopedTicks ticks(timings.fixedBehaviourTicks);
            GetFixedBehaviourManager().Update();
        }
        {
            ScopedTicks ticks(timings.animationTicks);
            CallPlayerLoopHook(hooks.fixedStepAnimatorHook);
            CallPlayerLoopHook(hooks.fixedStepAnimationHook);
        }
        {
            ScopedTicks ticks(timings.physicsTicks);
            CallPlayerLoopHook(hooks.fixedStepPhysicsHook);
            CallPlayerLoopHook(hooks.fixedStepPhysics2DHook);
        }
        CallPlayerLoopHook(hooks.fixedStepAnimatorEndHook);
        RunTimedDelayedCalls(kRunFixedStep);
        ++steps;
    }
    timings.fixedStepCount = steps;
}

void SendMouseEvents(bool mouseUsed)
{
    managed::Class* klass = ScriptingClassFromName(GetEngineImage(), "ZelvoEngine", "SendMouseEvents");
    ScriptingMethodRef method = ScriptingFindMethod(klass, "DoSendMouseEvents", 2, kScriptingMethodStaticOnly);
    if (!method)
        return;
    int32_t used = mouseUsed ? 1 : 0;
    int32_t always = 1;
    void* arguments[] = {&used, &always};
    managed::Ref<managed::Exception> exception;
    ScriptingInvokeMethod(method, nullptr, arguments, &exception, 0);
    if (exception)
        LogScriptingException(exception.Get(), 0);
}

void UpdateNetworkManager(int slot)
{
    if (Object* manager = GetManagerPtrFromContext(slot))
        static_cast<GameManager*>(manager)->NetworkUpdate();
}
}  // namespace playerloop_detail

using namespace playerloop_detail;

void UpdatePointerInsideScreen()
{
    ScreenManager* screen = GetScreenManager();
    if (screen == nullptr)
        return;
    float x = 0.0f;
    float y = 0.0f;
    if (InputManager* input = GetInputManager())
    {
        x = input->GetMousePosition().x;
        y = input->GetMousePosition().y;
    }
    const bool inside = x >= 0.0f && x <= static_cast<float>(screen->GetWidth()) && y >= 0.0f &&
                        y <= static_cast<float>(screen->GetHeight());
    screen->SetCursorInsideWindow(inside);
}

const FrameTimings& GetFrameTimings() { return GetPlayerState().timings; }

void PresentAndResetFrameTimings()
{
    PlayerState& player = GetPlayerState();
    if (GfxDevice* device = GetDeviceIfCreated())
        device->PresentToScreen();
    player.frameRenderedNotPresented = false;
    player.timings = FrameTimings();
}

void PresentIfPending(bool presentAtFrameEnd)
{
    PlayerState& player = GetPlayerState();
    if (presentAtFrameEnd || !player.presentedOnce)
        PresentAndResetFrameTimings();
    player.presentedOnce = true;
}

void RenderFrame(bool presentNow)
{
    PlayerState& player = GetPlayerState();
    GfxDevice* device = GetDeviceIfCreated();
    while (device != nullptr)
    {
        if (!device->IsInsideFrame())
            device->BeginFrame();
        if (device->IsValidState())
            break;
        if (!device->HandleInvalidState())
        {
            LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
            return;
        }
    }

    if (RenderingServices* rendering = GetRenderingServices())
    {
        rendering->RenderOffscreenCameras();
        rendering->RenderOnscreenCameras();
    }
    CallPlayerLoopHook(GetPlayerLoopHooks().canvasRenderWithViewHook);
    // Screens of this platform are never stereoscopic: one pass.
    if (GUIServices* gui = GetGUIServices())
        gui->Repaint();
    player.frameRenderedNotPresented = true;

    if (presentNow)
    {
        if (device != nullptr)
        {
            device->EndFrame();
            device->PresentToScreen();
        }
        player.frameRenderedNotPresented = false;
    }
}

bool PlayerLoop()
{
    PlayerState& player = GetPlayerState();
    if (player.inPlayerLoop)
    {
        ErrorString("PlayerLoop called recursively!");
        return true;
    }
    InPlayerLoopScope inLoop;

    GfxDevice* device = GetDeviceIfCreated();
    if (device != nullptr && !device->IsValidState())
    {
        player.frameRenderedNotPresented = false;
        if (!device->HandleInvalidState())
        {
            LogString("Skipped frame because GfxDevice is in invalid state (device lost)");
            return false;
        }
    }

    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    RenderingServices* rendering = GetRenderingServices();
    GUIServices* gui = GetGUIServices();
    ParticleServices* particles = GetParticleServices();
    ShellServices* shell = GetShellServices();
    InputManager* input = GetInputManager();
    TimeManager* time = GetTimeManager();
    FrameTimings& timings = player.timings;

    if (rendering != nullptr)
        rendering->UpdateProceduralMaterials();
    UpdatePointerInsideScreen();
    if (time != nullptr)
        time->Update();
    CallPlayerLoopHook(hooks.timeUpdatedHook);
    UpdateStreamingDownloads();
    GetPreloadManager().SetCompletesLoadsAtOnce(time != nullptr && time->IsFixedDeltaMode());
    GetPreloadManager().UpdatePreloading();
    if (rendering != nullptr)
    {
        rendering->NotifyInvisible();
        rendering->ReleaseStaleTemporaryRenderTextures(kTemporaryRenderTextureMaxAge);
    }
    if (gui != nullptr)
    {
        gui->FreeStaleGUIStates();
        gui->CollectUnusedTextMeshes();
    }
    CallPlayerLoopHook(hooks.canvasFrameStartHook);
    if (input != nullptr)
        input->UpdateAxes();
    RunTimedDelayedCalls(kRunFrameStart);
    if (time != nullptr && std::fabs(time->GetTimeScale()) < kTimeScaleZero)
        CallPlayerLoopHook(hooks.timeScaleZeroPhysicsHook);
    if (shell != nullptr)
        shell->ProcessDeferredPlatformEvents();
    // Calls into script code that native threads queued since the last frame.
    RunQueuedScriptCalls();

    RunFixedSteps(time);

    CallPlayerLoopHook(hooks.framePhysicsHook);
    CallPlayerLoopHook(hooks.framePhysics2DHook);
    const bool mouseUsed = gui != nullptr && gui->DoGUIPass();
    BuildSettings* build = GetBuildSettings();
    if (build != nullptr && build->usesOnMouseEvents)
        SendMouseEvents(mouseUsed);
    CallPlayerLoopHook(hooks.navMeshUpdateHook);
    {
        ScopedTicks ticks(timings.behaviourTicks);
        GetBehaviourManager().Update();
    }
    RunTimedDelayedCalls(kRunAfterUpdate);
    {
        ScopedTicks ticks(timings.animationTicks);
        CallPlayerLoopHook(hooks.updateAnimatorHook);
        CallPlayerLoopHook(hooks.fixedStepAnimationHook);
        CallPlayerLoopHook(hooks.updateAnimatorEndHook);
    }
    UpdateNetworkManager(ManagerContext::kNetworkManager);
    UpdateNetworkManager(ManagerContext::kMasterServerInterface);
    if (particles != nullptr)
        particles->BeginUpdateAll();
    {
        ScopedTicks ticks(timings.behaviourTicks);
        GetLateBehaviourManager().Update();
    }
    RunTimedDelayedCalls(kRunAfterUpdate);
    IAudio* audio = GetIAudio();
    if (audio != nullptr)
        audio->Update();
    if (particles != nullptr)
        particles->UpdateAllEmitters();
    if (IsDeviceValid())
        CallPlayerLoopHook(hooks.preRenderPhysicsHook);
    if (particles != nullptr)
        particles->EndUpdateAll();
    if (rendering != nullptr)
        rendering->UpdateRendererRegistrations();
    {
        ScopedTicks ticks(timings.skinningTicks);
        if (rendering != nullptr && IsDeviceValid())
            rendering->UpdateAllSkinnedMeshes();
    }
    if (shell != nullptr)
        shell->ProcessSendMessageQueue();
    GetUpdateManager().Update();
    if (audio != nullptr && IsDeviceValid())
        audio->UpdateVideoTextures();
    CallPlayerLoopHook(hooks.canvasPrepareHook);
    CallPlayerLoopHook(hooks.canvasWillRenderHook);
    CallPlayerLoopHook(hooks.canvasRenderHook);
    CallPlayerLoopHook(hooks.canvasRenderOverlayHook);

    {
        // The present zeroes the timings, so this span lands in the next frame's record.
        ScopedTicks ticks(timings.renderTicks);
        RenderFrame(false);
        RunTimedDelayedCalls(kRunEndOfFrame);
        if (device != nullptr)
            device->EndFrame();
        PresentIfPending(true);
    }

    if (rendering != nullptr)
        rendering->ClearIntermediateRenderers();
    ScreenManager* screen = GetScreenManager();
    if (screen != nullptr && screen->UpdatePendingResolution())
    {
        player.frameRenderedNotPresented = false;
        player.presentedOnce = false;
    }
    if (input != nullptr)
        input->EndFrame();
    if (gui != nullptr)
    {
        gui->ClearEventQueue();
        gui->AdvanceFontFrame();
    }
    // Emptied here too, so that the shell's mouse events never pile up without a GUI.
    GetGUIEventQueue().Clear();
    ++g_GlobalFrameCount;
    if (rendering != nullptr)
        rendering->ApplyFallbacks();
    GetMemoryManager().FrameMaintenance(false);
    if (shell != nullptr)
        shell->ProcessGameCenterCallbacks();
    if (device != nullptr)
        device->ResetFrameStats();
    return true;
}

int GetTargetFrameRate() { return g_TargetFrameRate; }

void SetTargetFrameRate(int frameRate)
{
    g_TargetFrameRate = frameRate;
    if (ShellServices* shell = GetShellServices())
        shell->FramerateChanged(frameRate);
}

int GetGlobalFrameCount() { return g_GlobalFrameCount; }
