#include "ScriptApi/Core/Time.h"

#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Binding/SharedInternalCalls.h"

MANAGED_REGISTER(ZelvoEngine::Time, kEngineAssemblyName, "ZelvoEngine", "Time") { builder.Sealed(); }

namespace ZelvoEngine {

namespace {
INTERNAL_CALL(s_GetTime, "ZelvoEngine.Time::get_time()", float());
INTERNAL_CALL(s_GetUnscaledTime, "ZelvoEngine.Time::get_unscaledTime()", float());
INTERNAL_CALL(s_GetUnscaledDeltaTime, "ZelvoEngine.Time::get_unscaledDeltaTime()", float());
INTERNAL_CALL(s_GetFixedDeltaTime, "ZelvoEngine.Time::get_fixedDeltaTime()", float());
INTERNAL_CALL(s_GetSmoothDeltaTime, "ZelvoEngine.Time::get_smoothDeltaTime()", float());
INTERNAL_CALL(s_GetTimeScale, "ZelvoEngine.Time::get_timeScale()", float());
INTERNAL_CALL(s_SetTimeScale, "ZelvoEngine.Time::set_timeScale(System.Single)", void(float));
INTERNAL_CALL(s_GetFrameCount, "ZelvoEngine.Time::get_frameCount()", int32_t());
INTERNAL_CALL(s_GetRealtimeSinceStartup, "ZelvoEngine.Time::get_realtimeSinceStartup()", float());
}  // namespace

float Time::get_time() { return s_GetTime(); }
float Time::get_deltaTime() { return gTimeGetDeltaTime(); }
float Time::get_unscaledTime() { return s_GetUnscaledTime(); }
float Time::get_unscaledDeltaTime() { return s_GetUnscaledDeltaTime(); }
float Time::get_fixedDeltaTime() { return s_GetFixedDeltaTime(); }
float Time::get_smoothDeltaTime() { return s_GetSmoothDeltaTime(); }
float Time::get_timeScale() { return s_GetTimeScale(); }
void Time::set_timeScale(float value) { s_SetTimeScale(value); }
int32_t Time::get_frameCount() { return s_GetFrameCount(); }
float Time::get_realtimeSinceStartup() { return s_GetRealtimeSinceStartup(); }

}  // namespace ZelvoEngine
