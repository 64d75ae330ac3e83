/*
 * Keeps the pause flag, the engine's time scale and the PauseChanged event in step by passing
 * changes through SetPaused. OnSuspendMessage uses it too, remembering the pause state from before
 * the suspension. Separately, Update and FixedUpdate each advance their own real-time clock
 * through Advance and mark it as the latest, which decides the delta GetRealDeltaTime returns.
 */
#include "Game/Utility/TimeScaleControl.h"

#include <algorithm>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "ScriptApi/Core/Time.h"

MANAGED_REGISTER(Game::TimeScaleControl, Game::kGameImage, "", "TimeScaleControl")
{
    MANAGED_STATIC_FIELD(instance);
    MANAGED_STATIC_FIELD(frameRealDelta);
    MANAGED_STATIC_FIELD(frameRealTime);
    MANAGED_STATIC_FIELD(stepRealTime);
    MANAGED_STATIC_FIELD(stepRealDelta);
    MANAGED_STATIC_FIELD(lastClockWasStep);
    MANAGED_STATIC_FIELD(paused);
    MANAGED_STATIC_FIELD(pausedBeforeSuspend);
    MANAGED_STATIC_FIELD(suspended);
    MANAGED_METHOD(IsPaused);
    MANAGED_METHOD(SetPaused);
    MANAGED_METHOD(GetRealDeltaTime);
    MANAGED_METHOD(DeltaTime);
    MANAGED_METHOD(OnSuspendMessage);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(FixedUpdate);
}

namespace Game
{
namespace
{
// A clock's delta since its last reading, a stall counting at most one second.
float Advance(float& lastTime)
{
    const float now = ZelvoEngine::Time::get_realtimeSinceStartup();
    // With a last reading of 10.0 and a present one of 13.5 the delta is 1.0, and the remaining
    // 2.5 seconds are dropped, not carried over. The lower bound keeps a delta from being
    // negative.
    const float delta = std::clamp(now - lastTime, 0.0f, 1.0f);
    lastTime = now;
    return delta;
}
}  // namespace

managed::Ref<TimeScaleControl> TimeScaleControl::instance;
float TimeScaleControl::frameRealDelta = 0;
// The clock's last reading, not a delta. It starts at 0, so the first delta is the time since
// startup, capped at one second.
float TimeScaleControl::frameRealTime = 0;
float TimeScaleControl::stepRealTime = 0;
float TimeScaleControl::stepRealDelta = 0;
bool TimeScaleControl::lastClockWasStep = false;
bool TimeScaleControl::paused = false;
bool TimeScaleControl::pausedBeforeSuspend = false;
bool TimeScaleControl::suspended = false;

void TimeScaleControl::SetPaused(bool value)
{
    // Flag and time scale are set before the event goes out, so listeners that query them see the
    // new state.
    paused = value;
    ZelvoEngine::Time::set_timeScale(value ? 0.0f : 1.0f);
    TypedEventHub<PauseChanged>::Send(PauseChanged(value));
}

float TimeScaleControl::DeltaTime() { return ZelvoEngine::Time::get_deltaTime(); }

void TimeScaleControl::OnSuspendMessage(managed::Ref<managed::String> message)
{
    const std::string text = message.IsNull() ? std::string() : message->ToUtf8();
    if (text == kSuspendMessage)
    {
        // A repeated suspend must not record again: paused is true by then because of the first
        // one, and the resume would leave the game paused.
        if (!suspended)
            pausedBeforeSuspend = paused;
        suspended = true;
        SetPaused(true);
    }
    else if (text == kResumeMessage)
    {
        suspended = false;
        // If the game was already paused before the suspension, it stays paused and no event is
        // sent.
        if (!pausedBeforeSuspend)
            SetPaused(false);
    }
}

void TimeScaleControl::Awake()
{
    ZelvoEngine::Object::DontDestroyOnLoad(this);
    instance = managed::Ref<TimeScaleControl>(this);
}

void TimeScaleControl::Update()
{
    lastClockWasStep = false;
    frameRealDelta = Advance(frameRealTime);
}

void TimeScaleControl::FixedUpdate()
{
    lastClockWasStep = true;
    stepRealDelta = Advance(stepRealTime);
}
}  // namespace Game
