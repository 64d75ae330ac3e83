#pragma once
// TimeScaleControl: the game's pause. Pausing sets the engine's time scale to 0 and resuming to 1,
// and every call announces PauseChanged. Two real-time clocks (one per frame, one per fixed step)
// keep running while paused, each clamping a stall to one second. Suspend and resume messages of the
// application pause the game without losing a pause the player chose. All state is static; the
// component, kept across scene loads, drives the clocks.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class TimeScaleControl : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TimeScaleControl, ZelvoEngine::MonoBehaviour)
public:
    // The texts of the application's suspend and resume messages.
    static constexpr const char* kSuspendMessage = "suspend";
    static constexpr const char* kResumeMessage = "resume";

    static managed::Ref<TimeScaleControl> instance;
    static float frameRealDelta;
    static float frameRealTime;
    static float stepRealTime;
    static float stepRealDelta;
    static bool lastClockWasStep;
    static bool paused;
    static bool pausedBeforeSuspend;
    static bool suspended;

    static bool IsPaused() { return paused; }
    // Acts and announces even when the flag does not change.
    static void SetPaused(bool value);
    // The real-time delta of whichever clock advanced last.
    static float GetRealDeltaTime() { return lastClockWasStep ? stepRealDelta : frameRealDelta; }
    // The engine's scaled frame delta.
    static float DeltaTime();
    void OnSuspendMessage(managed::Ref<managed::String> message);

    void Awake();
    void Update();
    void FixedUpdate();
};
}  // namespace Game
