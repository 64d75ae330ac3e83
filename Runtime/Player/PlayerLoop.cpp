/*
 * Drives one frame through fixed stages: start, fixed steps, update, late update, render
 * preparation, rendering with presentation, and upkeep. PlayerLoop looks the services up once,
 * bundles them in FrameServices and passes that from stage to stage; a missing service just skips
 * its calls. The player state carries what outlives a stage, such as the re-entry guard, the
 * presentation flags and the timings, which the stages add to until the present clears them. The
 * order of the stages matters, since later ones use what earlier ones leave behind.
 */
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
#include "Runtime/Modules/ParticleServices.h"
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
// Time scales nearer to zero than this count as stopped: 0.0000005 does, 0.001 does not.
constexpr float kTimeScaleZero = 1e-6f;

int g_TargetFrameRate = -1;
int g_GlobalFrameCount = 0;

// Adds the ticks of its lifetime to one accumulator.
class ScopedTicks
{
public:
    // Holds a reference, so the accumulator must outlive the scope.
    explicit ScopedTicks(uint64_t& accumulator) : m_Accumulator(accumulator), m_Start(GetClockTicks()) {}
    // Adds instead of assigning, because several spans of a frame share one accumulator:
    // animationTicks sums the fixed steps and the update.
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

// The mask names the point of the frame, and its time counts towards delayedCallTicks wherever it
// runs. kRunAfterUpdate is used twice a frame, after Update and after LateUpdate.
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
    // The time manager decides how many steps this frame needs, possibly none. If StepFixedTime
    // returns true three times and then false, the body runs three times and fixedStepCount
    // becomes 3; without a time manager it becomes 0.
    while (time != nullptr && time->StepFixedTime())
    {
        // Called once before the first step, and not at all in a frame without steps.
        if (steps == 0)
            CallPlayerLoopHook(hooks.fixedStepPhysicsPreStepHook);
        if (IAudio* audio = GetIAudio())
            audio->FixedUpdate();
        {
            // The inner braces end each timed span, so that behaviours, animation and physics are
            // counted apart.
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
    // Looked up by name and parameter count; when the method is not found, no mouse events are
    // sent.
    ScriptingMethodRef method = ScriptingFindMethod(klass, "DoSendMouseEvents", 2, kScriptingMethodStaticOnly);
    if (!method)
        return;
    // The arguments are passed by address, so these locals have to stay alive until the invoke
    // returns.
    int32_t used = mouseUsed ? 1 : 0;
    int32_t always = 1;
    void* arguments[] = {&used, &always};
    managed::Ref<managed::Exception> exception;
    ScriptingInvokeMethod(method, nullptr, arguments, &exception, 0);
    // A script exception is logged and goes no further, so the frame carries on.
    if (exception)
        LogScriptingException(exception.Get(), 0);
}

void UpdateNetworkManager(int slot)
{
    // The cast is unchecked: the slot has to hold an object derived from GameManager, or null.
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
    // Both edges count as inside: on a screen 960 wide, x = 960 passes and x = 961 does not.
    // Without an input manager the point is (0, 0), which is inside.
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
    // Assigned in place, so references to the timings taken earlier in the frame stay valid and
    // now read the fresh record.
    player.timings = FrameTimings();
}

void PresentIfPending(bool presentAtFrameEnd)
{
    PlayerState& player = GetPlayerState();
    // When the argument is false, only the first call after presentedOnce was cleared presents.
    if (presentAtFrameEnd || !player.presentedOnce)
        PresentAndResetFrameTimings();
    player.presentedOnce = true;
}

void RenderFrame(bool presentNow)
{
    PlayerState& player = GetPlayerState();
    GfxDevice* device = GetDeviceIfCreated();
    // Repeats until the device is inside a frame and valid. Each successful HandleInvalidState
    // leads to another round, which begins a frame again if none is open; a failed one gives up
    // before anything is drawn. Without a device the loop is skipped and the calls below still
    // run.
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

    ShellServices* shell = GetShellServices();
    // Kept for the next StartFrame, which skips NotifyInvisible after a hidden frame. Hiding
    // leaves out the cameras and the canvas hook, but the GUI still repaints.
    player.lastFrameHidden = shell != nullptr && shell->IsFrameHidden();
    if (!player.lastFrameHidden)
    {
        if (RenderingServices* rendering = GetRenderingServices())
        {
            rendering->RenderOffscreenCameras();
            rendering->RenderOnscreenCameras();
        }
        CallPlayerLoopHook(GetPlayerLoopHooks().canvasRenderWithViewHook);
    }
    // Screens of this platform are never stereoscopic: one pass.
    if (GUIServices* gui = GetGUIServices())
        gui->Repaint();
    player.frameRenderedNotPresented = true;

    // With false the device frame stays open and the caller has to end and present it, as
    // RenderAndPresentFrame does.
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

namespace playerloop_detail
{
// The services a frame calls, looked up once at its start (null where absent).
struct FrameServices
{
    // The two references bind to long-lived records, so writes through them reach the player state
    // even where the struct is passed as const.
    PlayerLoopHooks& hooks;
    RenderingServices* rendering;
    GUIServices* gui;
    ParticleServices* particles;
    ShellServices* shell;
    InputManager* input;
    TimeManager* time;
    FrameTimings& timings;
    // Looked up where the frame first uses it, after the late behaviours.
    IAudio* audio = nullptr;
};

// False when the device stays lost: the frame is skipped.
bool RecoverInvalidDevice(PlayerState& player, GfxDevice* device)
{
    // Having no device is not a failure: a headless player runs the whole frame.
    if (device == nullptr || device->IsValidState())
        return true;
    // Whatever was drawn before the loss can no longer be presented.
    player.frameRenderedNotPresented = false;
    if (device->HandleInvalidState())
        return true;
    LogString("Skipped frame because GfxDevice is in invalid state (device lost)");
    return false;
}

// Time, downloads, loading, stale resources, input axes, the frame-start calls and what native
// threads queued for script code since the last frame.
void StartFrame(const FrameServices& frame)
{
    if (frame.rendering != nullptr)
        frame.rendering->UpdateProceduralMaterials();
    UpdatePointerInsideScreen();
    if (frame.time != nullptr)
        frame.time->Update();
    // Comes after the time update, so the hook sees this frame's time.
    CallPlayerLoopHook(frame.hooks.timeUpdatedHook);
    UpdateStreamingDownloads();
    // Set before UpdatePreloading, so that a change of mode already applies to this frame's
    // loading.
    GetPreloadManager().SetCompletesLoadsAtOnce(frame.time != nullptr && frame.time->IsFixedDeltaMode());
    GetPreloadManager().UpdatePreloading();
    if (frame.rendering != nullptr)
    {
        // After a hidden frame the renderers keep the visibility of the last frame drawn, so that
        // hiding the frame tells no script its renderers went out of sight.
        if (!GetPlayerState().lastFrameHidden)
            frame.rendering->NotifyInvisible();
        frame.rendering->ReleaseStaleTemporaryRenderTextures(kTemporaryRenderTextureMaxAge);
    }
    if (frame.gui != nullptr)
    {
        frame.gui->FreeStaleGUIStates();
        frame.gui->CollectUnusedTextMeshes();
    }
    CallPlayerLoopHook(frame.hooks.canvasFrameStartHook);
    if (frame.input != nullptr)
        frame.input->UpdateAxes();
    // Runs after the time and the input axes have been updated, so these calls work with this
    // frame's values.
    RunTimedDelayedCalls(kRunFrameStart);
    // The absolute value keeps a negative time scale from passing as stopped.
    if (frame.time != nullptr && std::fabs(frame.time->GetTimeScale()) < kTimeScaleZero)
        CallPlayerLoopHook(frame.hooks.timeScaleZeroPhysicsHook);
    if (frame.shell != nullptr)
        frame.shell->ProcessDeferredPlatformEvents();
    RunQueuedScriptCalls();
}

// The frame's physics, the GUI and mouse events, navigation, the behaviours' Update, animation
// and networking.
void RunUpdate(const FrameServices& frame)
{
    CallPlayerLoopHook(frame.hooks.framePhysicsHook);
    CallPlayerLoopHook(frame.hooks.framePhysics2DHook);
    // The GUI pass goes first because its result, whether it used the mouse, is an argument of the
    // mouse events. Without a GUI the result is false.
    const bool mouseUsed = frame.gui != nullptr && frame.gui->DoGUIPass();
    BuildSettings* build = GetBuildSettings();
    // The script call is made only for builds that declare a use of mouse events.
    if (build != nullptr && build->usesOnMouseEvents)
        SendMouseEvents(mouseUsed);
    CallPlayerLoopHook(frame.hooks.navMeshUpdateHook);
    {
        ScopedTicks ticks(frame.timings.behaviourTicks);
        GetBehaviourManager().Update();
    }
    RunTimedDelayedCalls(kRunAfterUpdate);
    {
        ScopedTicks ticks(frame.timings.animationTicks);
        CallPlayerLoopHook(frame.hooks.updateAnimatorHook);
        CallPlayerLoopHook(frame.hooks.fixedStepAnimationHook);
        CallPlayerLoopHook(frame.hooks.updateAnimatorEndHook);
    }
    UpdateNetworkManager(ManagerContext::kNetworkManager);
    UpdateNetworkManager(ManagerContext::kMasterServerInterface);
}

// The behaviours' LateUpdate, inside the particles' update, with audio and the emitters.
void RunLateUpdate(FrameServices& frame)
{
    // BeginUpdateAll and EndUpdateAll bracket the stage: LateUpdate, audio and the emitters run
    // between them. Keep both in this function so that the pair stays matched.
    if (frame.particles != nullptr)
        frame.particles->BeginUpdateAll();
    {
        ScopedTicks ticks(frame.timings.behaviourTicks);
        GetLateBehaviourManager().Update();
    }
    RunTimedDelayedCalls(kRunAfterUpdate);
    // Stored in the frame for PrepareRendering, which updates the video textures through it; this
    // write is why the parameter is not const.
    frame.audio = GetIAudio();
    if (frame.audio != nullptr)
        frame.audio->Update();
    if (frame.particles != nullptr)
        frame.particles->UpdateAllEmitters();
    // Asked anew here, since the device may have become invalid since the frame began.
    if (IsDeviceValid())
        CallPlayerLoopHook(frame.hooks.preRenderPhysicsHook);
    if (frame.particles != nullptr)
        frame.particles->EndUpdateAll();
}

// Renderer registrations, skinning, queued messages, video textures and the canvases' preparation.
void PrepareRendering(const FrameServices& frame)
{
    if (frame.rendering != nullptr)
        frame.rendering->UpdateRendererRegistrations();
    {
        ScopedTicks ticks(frame.timings.skinningTicks);
        if (frame.rendering != nullptr && IsDeviceValid())
            frame.rendering->UpdateAllSkinnedMeshes();
    }
    if (frame.shell != nullptr)
        frame.shell->ProcessSendMessageQueue();
    GetUpdateManager().Update();
    if (frame.audio != nullptr && IsDeviceValid())
        frame.audio->UpdateVideoTextures();
    // The canvas hooks run in a fixed sequence: prepare, will-render, render, overlay. The hook
    // that needs the camera view follows later, in RenderFrame.
    CallPlayerLoopHook(frame.hooks.canvasPrepareHook);
    CallPlayerLoopHook(frame.hooks.canvasWillRenderHook);
    CallPlayerLoopHook(frame.hooks.canvasRenderHook);
    CallPlayerLoopHook(frame.hooks.canvasRenderOverlayHook);
}

void RenderAndPresentFrame(GfxDevice* device, FrameTimings& timings)
{
    // The present zeroes the timings, so this span lands in the next frame's record.
    ScopedTicks ticks(timings.renderTicks);
    // Passing false leaves the device frame open, so the end-of-frame calls run after the drawing
    // but before EndFrame and the present.
    RenderFrame(false);
    RunTimedDelayedCalls(kRunEndOfFrame);
    if (device != nullptr)
        device->EndFrame();
    PresentIfPending(true);
}

// A pending resolution change, the end of the frame's input and GUI events, the frame count, and
// the per-frame upkeep of rendering, memory and the shell.
void EndFrame(const FrameServices& frame, PlayerState& player, GfxDevice* device)
{
    if (frame.rendering != nullptr)
        frame.rendering->ClearIntermediateRenderers();
    ScreenManager* screen = GetScreenManager();
    if (screen != nullptr && screen->UpdatePendingResolution())
    {
        // After a resolution change nothing counts as drawn or presented, so the next
        // PresentIfPending presents whatever its argument.
        player.frameRenderedNotPresented = false;
        player.presentedOnce = false;
    }
    if (frame.input != nullptr)
        frame.input->EndFrame();
    if (frame.gui != nullptr)
    {
        frame.gui->ClearEventQueue();
        frame.gui->AdvanceFontFrame();
    }
    // Emptied here too, so that the shell's mouse events never pile up without a GUI.
    GetGUIEventQueue().Clear();
    // Counted near the end, so the first frame runs with 0. Frames skipped for a lost device or
    // refused as recursive are not counted.
    ++g_GlobalFrameCount;
    if (frame.rendering != nullptr)
        frame.rendering->ApplyFallbacks();
    GetMemoryManager().FrameMaintenance(false);
    if (frame.shell != nullptr)
        frame.shell->ProcessGameCenterCallbacks();
    if (device != nullptr)
        device->ResetFrameStats();
}
}  // namespace playerloop_detail

bool PlayerLoop()
{
    PlayerState& player = GetPlayerState();
    // A nested call, for example from a script the frame runs, is refused with an error. It
    // returns true because false is reserved for a lost device.
    if (player.inPlayerLoop)
    {
        ErrorString("PlayerLoop called recursively!");
        return true;
    }
    // Created only after the check above: a refused nested call must not clear the guard of the
    // frame still running around it.
    InPlayerLoopScope inLoop;
    GfxDevice* device = GetDeviceIfCreated();
    if (!RecoverInvalidDevice(player, device))
        return false;

    // The initialisers follow the member order of FrameServices; audio is left out and starts as
    // null.
    FrameServices frame{GetPlayerLoopHooks(), GetRenderingServices(), GetGUIServices(), GetParticleServices(),
                        GetShellServices(), GetInputManager(), GetTimeManager(), player.timings};
    StartFrame(frame);
    RunFixedSteps(frame.time);
    RunUpdate(frame);
    RunLateUpdate(frame);
    PrepareRendering(frame);
    RenderAndPresentFrame(device, frame.timings);
    EndFrame(frame, player, device);
    return true;
}

int GetTargetFrameRate() { return g_TargetFrameRate; }

void SetTargetFrameRate(int frameRate)
{
    // Stored even without a shell, so that GetTargetFrameRate still returns it; a shell present
    // now is told at once.
    g_TargetFrameRate = frameRate;
    if (ShellServices* shell = GetShellServices())
        shell->FramerateChanged(frameRate);
}

int GetGlobalFrameCount() { return g_GlobalFrameCount; }
