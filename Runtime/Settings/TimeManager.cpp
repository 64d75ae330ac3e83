/*
 * Advances a frame clock once per Update and lets a fixed-step clock catch up with it through
 * StepFixedTime. Readers get m_ActiveTime, a copy taken from one of the two clocks, so a change to
 * either shows there only after the next copy. Wall time minus m_RealtimeOffset is the game time a
 * frame should reach, and SetTime moves that offset whenever game time departs from the wall
 * clock. After a reset or level load, two flags make the first frame stand still and the second
 * advance by one set step. Stored settings are corrected as they are read, before anything divides
 * by them.
 */
#include "Runtime/Settings/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/PlatformInfo.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameTimeSource.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/ProcessState/CommandLine.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace timemanager_detail
{
constexpr int32_t kTimeFieldFlags = 0x800;
constexpr float kDefaultFixedTimestep = 0.02f;
constexpr float kDefaultMaximumTimestep = 1.0f / 3.0f;
constexpr float kMinimumFixedTimestep = 0.0001f;
constexpr float kMaximumFixedTimestep = 10.0f;
constexpr float kMaximumTimeScale = 100.0f;
constexpr const char* kFixedDeltaOption = "fixedDeltaTime";

TimeManagerClock g_Clock = nullptr;

// Feeds the scene services' game clock from whichever time manager the context holds.
class ContextTimeSource : public GameTimeSource
{
public:
    double GetCurTime() const override
    {
        // The manager is looked up on every call, so this source holds no pointer that a destroyed
        // manager could leave dangling.
        const TimeManager* manager = GetTimeManager();
        return manager != nullptr ? manager->GetCurTime() : 0.0;
    }
    int GetFrameCount() const override
    {
        const TimeManager* manager = GetTimeManager();
        return manager != nullptr ? manager->GetFrameCount() : 0;
    }
};
ContextTimeSource g_TimeSource;

float ClampFloat(float value, float minimum, float maximum)
{
    // A NaN fails both comparisons and comes back unchanged, which is why the loading code tests
    // for it first.
    return value < minimum ? minimum : (value > maximum ? maximum : value);
}

void RegisterTimeManagerClassRecord()
{
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kTimeManagerClassID, kGlobalGameManagerClassID, "TimeManager", sizeof(TimeManager),
                          ProduceObject<TimeManager>, false);
}

void InstallGameTimeSource() { SetGameTimeSource(&g_TimeSource); }
void UninstallGameTimeSource() { SetGameTimeSource(nullptr); }
}  // namespace timemanager_detail

using namespace timemanager_detail;

void SetTimeManagerClock(TimeManagerClock clock) { g_Clock = clock; }

double GetTimeManagerClockNow() { return g_Clock != nullptr ? g_Clock() : GetTimeSinceStartup(); }

// A delta at or near 0, as with a time scale of 0, gives 1 instead of infinity or a huge number;
// 0.02 gives 50.
float SafeInverse(float x) { return x > 1e-5f ? 1.0f / x : 1.0f; }

TimeManager::TimeManager(MemoryLabel label) : GlobalGameManager(label)
{
    // Must be set before ResetTime below, which divides by it; a TimeHolder starts with a delta of
    // 0.
    m_FixedTime.deltaTime = kDefaultFixedTimestep;
    m_MaximumTimestep = kDefaultMaximumTimestep;
    if (HasCommandLineOption(kFixedDeltaOption))
    {
        const std::string value = GetFirstCommandLineValue(kFixedDeltaOption);
        // A negative step means none was given, and GetFixedDeltaStep then uses the fixed
        // timestep.
        double step = -1.0;
        if (!value.empty())
        {
            char* end = nullptr;
            step = std::strtod(value.c_str(), &end);
            // Rejects trailing text ("0.05s" stops at the s), text that is no number, zero,
            // negatives and infinity. The negated comparison also catches NaN.
            if (end != value.c_str() + value.size() || !(step > 0.0) || !std::isfinite(step))
            {
                // Appended to a string that starts with the dash: "-" + std::string draws a false
                // -Wrestrict from g++ 12 at -O3.
                ErrorString(std::string(1, '-') + kFixedDeltaOption + " needs a step above 0 in seconds; using the fixed timestep.");
                step = -1.0;
            }
        }
        // The option switches the mode on even when its value is missing or rejected.
        SetFixedDeltaMode(true, step);
    }
    ResetTime();
}

// One body serves reading, writing and the type tree, so the order of these calls is the stored
// layout. Reordering them would make existing data load into the wrong fields.
template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_FixedTime.deltaTime, "Fixed Timestep", kTimeFieldFlags);
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep", kTimeFieldFlags);
    transfer.Transfer(m_TimeScale, "m_TimeScale", kTimeFieldFlags);
}

// The template's body is in this source file, so the transfer kinds used elsewhere have to be
// instantiated here.
template void TimeManager::Transfer(BinaryReadTransfer&);
template void TimeManager::Transfer(BinaryWriteTransfer&);
template void TimeManager::Transfer(TypeTreeTransfer&);

void TimeManager::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void TimeManager::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // Has to follow the raw read at once: AwakeFromLoad divides by the fixed step.
    ValidateLoadedValues();
}

void TimeManager::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "TimeManager", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

void TimeManager::ValidateLoadedValues()
{
    // A fixed step of 0 would run fixed steps forever; out-of-range values are clamped as the
    // consistency check does, and said so.
    const float fixedStep = m_FixedTime.deltaTime;
    // Written as a negated range test so that NaN, which fails every comparison, is caught as
    // well.
    if (!(fixedStep >= kMinimumFixedTimestep && fixedStep <= kMaximumFixedTimestep))
    {
        m_FixedTime.deltaTime = std::isnan(fixedStep) ? kDefaultFixedTimestep
                                                      : ClampFloat(fixedStep, kMinimumFixedTimestep, kMaximumFixedTimestep);
        WarningString(FormatString("TimeManager: stored Fixed Timestep %g is out of range [0.0001, 10]; using %g.",
                                   fixedStep, m_FixedTime.deltaTime));
    }
    const float maximumStep = m_MaximumTimestep;
    // Uses the fixed step as corrected above, so the order matters: stored values of 20 and 0.5
    // become 10 and 10. A maximum equal to the fixed step passes.
    if (std::isnan(maximumStep) || maximumStep < m_FixedTime.deltaTime)
    {
        // A NaN maximum becomes the default third of a second, or the fixed step if that is
        // longer.
        m_MaximumTimestep = std::isnan(maximumStep) ? std::max(kDefaultMaximumTimestep, m_FixedTime.deltaTime)
                                                    : m_FixedTime.deltaTime;
        WarningString(FormatString("TimeManager: stored Maximum Allowed Timestep %g is below the fixed timestep; using %g.",
                                   maximumStep, m_MaximumTimestep));
    }
    const float scale = m_TimeScale;
    if (!(scale >= 0.0f && scale <= kMaximumTimeScale))
    {
        // Loading clamps where SetTimeScale refuses: 150 becomes 100 and -1 becomes 0, while NaN
        // becomes 1.
        m_TimeScale = std::isnan(scale) ? 1.0f : ClampFloat(scale, 0.0f, kMaximumTimeScale);
        WarningString(FormatString("TimeManager: stored m_TimeScale %g is out of range [0, 100]; using %g.", scale,
                                   m_TimeScale));
    }
}

void TimeManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    // Neither field is stored, so both are derived from the step. A step that was read is at least
    // 0.0001, which keeps the inverse finite.
    m_FixedTime.smoothDeltaTime = m_FixedTime.deltaTime;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;
}

void TimeManager::CheckConsistency()
{
    m_FixedTime.deltaTime = ClampFloat(m_FixedTime.deltaTime, kMinimumFixedTimestep, kMaximumFixedTimestep);
    // Comes second because it depends on the clamped fixed step.
    m_MaximumTimestep = std::max(m_MaximumTimestep, m_FixedTime.deltaTime);
}

// Restarts clocks, flags and counters but keeps the settings: fixed step, maximum step, time scale
// and fixed-delta mode.
void TimeManager::ResetTime()
{
    m_DynamicTime.curFrameTime = 0.0;
    m_DynamicTime.lastFrameTime = 0.0;
    m_DynamicTime.deltaTime = kDefaultFixedTimestep;
    m_DynamicTime.invDeltaTime = 1.0f / kDefaultFixedTimestep;
    m_DynamicTime.smoothDeltaTime = 0.0f;
    m_DynamicTime.smoothingWeight = 0.0f;

    m_FixedTime.curFrameTime = 0.0;
    m_FixedTime.lastFrameTime = 0.0;
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;

    m_ActiveTime = m_DynamicTime;
    m_FirstFrame = true;
    m_FirstFrameAfterReset = true;
    m_FirstFixedFrameAfterReset = true;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;

    m_RealtimeStart = GetTimeManagerClockNow();
    // With the offset equal to the current wall time, game time is 0 at this moment.
    m_RealtimeOffset = m_RealtimeStart;
    m_UnscaledTime = 0.0;
    m_UnscaledDeltaTime = 0.0;
    m_LevelLoadOffset = 0.0;
}

void TimeManager::AdvanceDynamicTime(double time, float delta)
{
    m_DynamicTime.lastFrameTime = m_DynamicTime.curFrameTime;
    m_DynamicTime.curFrameTime = time;
    m_DynamicTime.deltaTime = delta;
    m_DynamicTime.invDeltaTime = SafeInverse(delta);
    // From 0 the weight runs 0.2, 0.36, 0.488 and on towards 1, so the newest delta's share falls
    // from 1 towards 0.2. Early frames are thus averaged without a pull towards the initial 0, and
    // the weight is at least 0.2 when divided by.
    m_DynamicTime.smoothingWeight = m_DynamicTime.smoothingWeight * 0.8f + 0.2f;
    const float share = 0.2f / m_DynamicTime.smoothingWeight;
    m_DynamicTime.smoothDeltaTime = (1.0f - share) * m_DynamicTime.smoothDeltaTime + share * delta;
    m_ActiveTime = m_DynamicTime;
}

void TimeManager::SetTime(double time)
{
    AdvanceDynamicTime(time, static_cast<float>(time - m_DynamicTime.curFrameTime));
    // Ties the offset to the new game time, so that the next frame measures only the wall time
    // since now and time that was cut off or scaled away does not return. Wall time 101 with game
    // time 0.04 gives an offset of 100.96.
    m_RealtimeOffset = GetTimeManagerClockNow() - m_DynamicTime.curFrameTime;
}

void TimeManager::AdvanceFirstFrameAfterReset(float step)
{
    m_FirstFrameAfterReset = false;
    SetTime(m_DynamicTime.curFrameTime + static_cast<float>(m_TimeScale * step));
    // SetTime has just raised the weight, so it is cleared afterwards; the next measured delta
    // then has a share of 1 and this artificial step drops out of the smoothing. The active copy
    // was already taken, so both are cleared.
    m_ActiveTime.smoothingWeight = 0.0f;
    m_DynamicTime.smoothingWeight = 0.0f;
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderFrameCount;
    if (m_FirstFrame)
    {
        // Only the frame counters move here. m_FirstFrameAfterReset stays set, so the next frame
        // takes the default step.
        m_FirstFrame = false;
        return;
    }
    // Tested before the after-reset flag, because this mode handles that flag itself with its own
    // step.
    if (m_FixedDeltaMode)
    {
        UpdateFixedDelta();
        return;
    }
    if (m_FirstFrameAfterReset)
    {
        AdvanceFirstFrameAfterReset(kDefaultFixedTimestep);
        return;
    }

    const double now = GetTimeManagerClockNow();
    const double gameNow = now - m_RealtimeOffset;
    const double real = now - m_RealtimeStart;
    // Taken as a difference from the last recorded total, so the first measured frame also
    // includes the wall time of the held frames before it.
    m_UnscaledDeltaTime = real - m_UnscaledTime;
    m_UnscaledTime = real;

    const double current = m_DynamicTime.curFrameTime;
    const double elapsed = gameNow - current;
    // The limit applies to wall time before scaling: a maximum of 0.1 at scale 2 moves the clock
    // by 0.2. Below 1e-5, including a wall clock that stood still or went back, the frame counts
    // as 1e-5, so game time still advances unless the scale is 0.
    if (elapsed > m_MaximumTimestep)
        SetTime(current + static_cast<float>(m_MaximumTimestep * m_TimeScale));
    else if (elapsed < 1e-5)
        SetTime(current + static_cast<float>(1e-5f * m_TimeScale));
    else if (std::fabs(m_TimeScale - 1.0f) < 1e-6f)
        // The frame clock follows real time: the offset stays as it is.
        AdvanceDynamicTime(gameNow, static_cast<float>(elapsed));
    else
        SetTime(current + static_cast<float>(static_cast<float>(elapsed) * m_TimeScale));
}

void TimeManager::UpdateFixedDelta()
{
    const double step = GetFixedDeltaStep();
    // Unscaled time also grows on the after-reset frame, unlike in the measured mode, so it totals
    // the steps of all frames but the held one.
    m_UnscaledDeltaTime = step;
    m_UnscaledTime += step;
    if (m_FirstFrameAfterReset)
    {
        AdvanceFirstFrameAfterReset(static_cast<float>(step));
        return;
    }
    // The maximum timestep does not limit this step.
    SetTime(m_DynamicTime.curFrameTime + static_cast<float>(static_cast<float>(step) * m_TimeScale));
}

bool TimeManager::StepFixedTime()
{
    // With the fixed clock at 0.02 and the frame clock at 0.12, the calls step to 0.04, 0.06,
    // 0.08, 0.1 and 0.12; 0.14 lies ahead, so the next call returns false.
    const double next = m_FixedTime.curFrameTime + m_FixedTime.deltaTime;
    if (next <= m_DynamicTime.curFrameTime)
    {
        m_FixedTime.lastFrameTime = m_FixedTime.curFrameTime;
        // The first step after a reset is granted whether due or not, and in both cases leaves the
        // fixed clock where it is.
        if (!m_FirstFixedFrameAfterReset)
            m_FixedTime.curFrameTime = next;
    }
    else if (m_FirstFixedFrameAfterReset)
    {
        m_FixedTime.lastFrameTime = m_FixedTime.curFrameTime;
    }
    else
    {
        // Only this branch makes the frame clock active again, so the caller must keep calling
        // until it gets false.
        m_ActiveTime = m_DynamicTime;
        m_InFixedStep = false;
        return false;
    }
    m_ActiveTime = m_FixedTime;
    m_InFixedStep = true;
    m_FirstFixedFrameAfterReset = false;
    return true;
}

void TimeManager::DidLoadLevel()
{
    // GetTimeSinceLevelLoad adds this to the frame clock: at 0.27 the offset is -0.27 and the sum
    // 0.
    m_LevelLoadOffset = -m_DynamicTime.curFrameTime;
    m_FirstFrame = true;
    m_FirstFrameAfterReset = true;
}

void TimeManager::SetTimeScale(float scale)
{
    // NaN fails both comparisons and is refused too; the old scale stays.
    if (scale >= 0.0f && scale <= kMaximumTimeScale)
        m_TimeScale = scale;
    else
        ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
}

// In fixed-delta mode real time too is the steps added up, so that a run repeats exactly, down to
// what the game times in real time (interface feedback that runs while paused).
double TimeManager::GetRealtimeSinceStartup() const
{
    return m_FixedDeltaMode ? m_UnscaledTime : GetTimeManagerClockNow() - m_RealtimeStart;
}

void TimeManager::SetFixedDeltaMode(bool enabled, double step)
{
    // Takes effect at the next Update; the clocks are not touched here.
    m_FixedDeltaMode = enabled;
    m_FixedDeltaStep = step;
}

double TimeManager::GetFixedDeltaStep() const
{
    // The fallback is read at each call, so a later SetFixedDeltaTime also changes the frame step.
    return m_FixedDeltaStep > 0.0 ? m_FixedDeltaStep : static_cast<double>(m_FixedTime.deltaTime);
}

void TimeManager::SetFixedDeltaTime(float step)
{
    m_FixedTime.deltaTime = ClampFloat(step, kMinimumFixedTimestep, kMaximumFixedTimestep);
    m_FixedTime.invDeltaTime = 1.0f / m_FixedTime.deltaTime;
    // Keeps the maximum from falling below the fixed step: raising the step to 0.5 lifts a maximum
    // of 1/3 to 0.5.
    m_MaximumTimestep = std::max(m_MaximumTimestep, m_FixedTime.deltaTime);
}

void TimeManager::SetMaximumDeltaTime(float step)
{
    // A value below the fixed step is raised to it: 0.01 becomes 0.02 with the default step.
    m_MaximumTimestep = std::max(step, m_FixedTime.deltaTime);
}

TimeManager* GetTimeManager()
{
    // The cast is unchecked, so this slot must hold a TimeManager or null.
    return static_cast<TimeManager*>(GetManagerFromContext(ManagerContext::kTimeManager));
}

void RegisterTimeManagerClass()
{
    // Installing the time source needs no manager yet, since the source looks one up when asked.
    RegisterClassCallbacks(kTimeManagerClassID, RegisterTimeManagerClassRecord, InstallGameTimeSource, nullptr,
                           UninstallGameTimeSource);
}
