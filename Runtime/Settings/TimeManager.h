#pragma once
// The engine's clocks (context index 7): the frame clock, advanced once per
// frame; the fixed-step clock, stepped by the player loop in whole fixed
// intervals; the time scale; real time; and the frame counters. "Now" for
// every reader is the active clock: the fixed-step clock while a fixed step
// runs, the frame clock otherwise.
//
// Fixed-delta mode ("-fixedDeltaTime [seconds]" on the command line, or
// SetFixedDeltaMode): every frame advances by exactly one configured step
// (times the time scale) and unscaled time by the step, whatever the wall
// clock says, so runs repeat exactly. Without a value the step is the fixed
// timestep.

#include <cstdint>

#include "Runtime/Objects/GameManager.h"

// One clock.
struct TimeHolder
{
    double curFrameTime = 0.0;
    double lastFrameTime = 0.0;
    float deltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float smoothingWeight = 0.0f;
    float invDeltaTime = 0.0f;
};

class TimeManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = kTimeManagerClassID;

    explicit TimeManager(MemoryLabel label);

    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // "Fixed Timestep" to [0.0001, 10]; the maximum step at least the fixed step.
    void CheckConsistency() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Once per frame, from the player loop.
    virtual void Update();
    // True while another fixed step is due; the player loop calls it until false.
    bool StepFixedTime();
    void SetTime(double time);
    void ResetTime();
    // After a single level load: time since level load restarts, and the next frame does not advance.
    void DidLoadLevel();
    // On every pause change: the next advance is one default step.
    void SetPauseChanged() { m_FirstFrameAfterReset = true; }
    // Refuses (with an error) values outside [0, 100].
    void SetTimeScale(float scale);
    double GetRealtimeSinceStartup() const;

    // A step of 0 or below uses the fixed timestep.
    void SetFixedDeltaMode(bool enabled, double step = -1.0);
    bool IsFixedDeltaMode() const { return m_FixedDeltaMode; }
    // The step a frame advances by in fixed-delta mode.
    double GetFixedDeltaStep() const;

    // The active clock.
    double GetCurTime() const { return m_ActiveTime.curFrameTime; }
    float GetDeltaTime() const { return m_ActiveTime.deltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.invDeltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.smoothDeltaTime; }
    const TimeHolder& GetActiveTime() const { return m_ActiveTime; }
    const TimeHolder& GetFrameTime() const { return m_DynamicTime; }
    const TimeHolder& GetFixedTime() const { return m_FixedTime; }

    float GetFixedDeltaTime() const { return m_FixedTime.deltaTime; }
    void SetFixedDeltaTime(float step);
    float GetMaximumDeltaTime() const { return m_MaximumTimestep; }
    void SetMaximumDeltaTime(float step);
    float GetTimeScale() const { return m_TimeScale; }
    int GetFrameCount() const { return m_FrameCount; }
    int GetRenderFrameCount() const { return m_RenderFrameCount; }
    double GetTimeSinceLevelLoad() const { return m_DynamicTime.curFrameTime + m_LevelLoadOffset; }
    double GetUnscaledTime() const { return m_UnscaledTime; }
    double GetUnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    bool IsUsingFixedTimeStep() const { return m_InFixedStep; }

private:
    // Delta, inverse and smoothing of the frame clock after it moved to time.
    void AdvanceDynamicTime(double time, float delta);
    // The next frame after a reset: one default step, smoothing restarted.
    void AdvanceFirstFrameAfterReset(float step);
    void UpdateFixedDelta();
    // Clamps stored values that would stall or break the clocks, with a warning.
    void ValidateLoadedValues();

    TimeHolder m_FixedTime;
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime;
    bool m_FirstFrame = true;
    bool m_FirstFrameAfterReset = true;
    bool m_FirstFixedFrameAfterReset = true;
    bool m_InFixedStep = false;
    bool m_FixedDeltaMode = false;
    int m_FrameCount = 0;
    int m_RenderFrameCount = 0;
    double m_RealtimeOffset = 0.0;
    double m_RealtimeStart = 0.0;
    double m_LevelLoadOffset = 0.0;
    double m_UnscaledTime = 0.0;
    double m_UnscaledDeltaTime = 0.0;
    double m_FixedDeltaStep = -1.0;
    float m_TimeScale = 1.0f;
    float m_MaximumTimestep = 1.0f / 3.0f;
};

// The manager at context index 7; null before it is loaded.
TimeManager* GetTimeManager();

// 1 / x when x > 1e-5, else 1.
float SafeInverse(float x);

// The platform clock the time manager reads (seconds since start-up). Null
// restores the system clock; tests install their own.
typedef double (*TimeManagerClock)();
void SetTimeManagerClock(TimeManagerClock clock);
double GetTimeManagerClockNow();

// Registers the class; its init callback makes the time manager the scene
// services' game clock.
void RegisterTimeManagerClass();
