// Time: the clocks and the time scale of the time manager.
#include <cstdint>

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Settings/TimeManager.h"

namespace timecalls_detail
{
// Without a loaded time manager (before the first level) every clock reads 0.

float Time_GetTime()
{
    // Looked up on each call and not kept, so a manager that appears or is replaced later is
    // picked up at once. The other functions here do the same.
    const TimeManager* manager = GetTimeManager();
    // Cast to the float the script property returns. Floats grow coarser with size: from 131072
    // seconds, about 36 hours, neighbouring values are 1/64 second apart.
    return manager != nullptr ? static_cast<float>(manager->GetCurTime()) : 0;
}

float Time_GetDeltaTime()
{
    const TimeManager* manager = GetTimeManager();
    return manager != nullptr ? manager->GetDeltaTime() : 0;
}

float Time_GetUnscaledTime()
{
    const TimeManager* manager = GetTimeManager();
    // The same cast to float applies here, with the same loss of fine steps in long runs.
    return manager != nullptr ? static_cast<float>(manager->GetUnscaledTime()) : 0;
}

float Time_GetUnscaledDeltaTime()
{
    const TimeManager* manager = GetTimeManager();
    return manager != nullptr ? static_cast<float>(manager->GetUnscaledDeltaTime()) : 0;
}

float Time_GetFixedDeltaTime()
{
    const TimeManager* manager = GetTimeManager();
    return manager != nullptr ? manager->GetFixedDeltaTime() : 0;
}

float Time_GetSmoothDeltaTime()
{
    const TimeManager* manager = GetTimeManager();
    return manager != nullptr ? manager->GetSmoothDeltaTime() : 0;
}

float Time_GetTimeScale()
{
    const TimeManager* manager = GetTimeManager();
    // Without a manager the scale reads 0 and not 1, so a script cannot tell that case from a
    // scale set to 0.
    return manager != nullptr ? manager->GetTimeScale() : 0;
}

void Time_SetTimeScale(float scale)
{
    // Without a manager the value is dropped, not kept for later. With one it is passed on as
    // given, with no limit applied here.
    if (TimeManager* manager = GetTimeManager())
        manager->SetTimeScale(scale);
}

int32_t Time_GetFrameCount()
{
    const TimeManager* manager = GetTimeManager();
    // The count stays an integer, so it is free of the rounding that the float clocks have.
    return manager != nullptr ? manager->GetFrameCount() : 0;
}

float Time_GetRealtimeSinceStartup()
{
    const TimeManager* manager = GetTimeManager();
    // Also reads 0 without a manager, although the process is already running by then.
    return manager != nullptr ? static_cast<float>(manager->GetRealtimeSinceStartup()) : 0;
}
}  // namespace timecalls_detail

using namespace timecalls_detail;

// The time scale is the one property registered with a setter; the rest, the fixed step included,
// can just be read. These are static properties, so the functions take no script object.
void RegisterTimeCalls()
{
    RegisterInternalCall("ZelvoEngine.Time::get_time", &Time_GetTime);
    RegisterInternalCall("ZelvoEngine.Time::get_deltaTime", &Time_GetDeltaTime);
    RegisterInternalCall("ZelvoEngine.Time::get_unscaledTime", &Time_GetUnscaledTime);
    RegisterInternalCall("ZelvoEngine.Time::get_unscaledDeltaTime", &Time_GetUnscaledDeltaTime);
    RegisterInternalCall("ZelvoEngine.Time::get_fixedDeltaTime", &Time_GetFixedDeltaTime);
    RegisterInternalCall("ZelvoEngine.Time::get_smoothDeltaTime", &Time_GetSmoothDeltaTime);
    RegisterInternalCall("ZelvoEngine.Time::get_timeScale", &Time_GetTimeScale);
    RegisterInternalCall("ZelvoEngine.Time::set_timeScale", &Time_SetTimeScale);
    RegisterInternalCall("ZelvoEngine.Time::get_frameCount", &Time_GetFrameCount);
    RegisterInternalCall("ZelvoEngine.Time::get_realtimeSinceStartup", &Time_GetRealtimeSinceStartup);
}
