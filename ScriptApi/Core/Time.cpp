/*
 * Forwards each Time property to the engine through a handle built from the call's full name.
 * Nothing is cached here, so every read is a call and the values are the engine's at that moment.
 */
#include "ScriptApi/Core/Time.h"

#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Math/TimeDeltaCall.h"

MANAGED_REGISTER(ZelvoEngine::Time, kEngineAssemblyName, "ZelvoEngine", "Time") { builder.Sealed(); }

namespace ZelvoEngine {

namespace {
// The template argument must agree with the signature in the string, for instance float with
// System.Single, because the compiler cannot compare the two.
const InternalCall<float()> s_GetTime("ZelvoEngine.Time::get_time()");
const InternalCall<float()> s_GetUnscaledTime("ZelvoEngine.Time::get_unscaledTime()");
const InternalCall<float()> s_GetUnscaledDeltaTime("ZelvoEngine.Time::get_unscaledDeltaTime()");
const InternalCall<float()> s_GetFixedDeltaTime("ZelvoEngine.Time::get_fixedDeltaTime()");
const InternalCall<float()> s_GetSmoothDeltaTime("ZelvoEngine.Time::get_smoothDeltaTime()");
const InternalCall<float()> s_GetTimeScale("ZelvoEngine.Time::get_timeScale()");
const InternalCall<void(float)> s_SetTimeScale("ZelvoEngine.Time::set_timeScale(System.Single)");
const InternalCall<int32_t()> s_GetFrameCount("ZelvoEngine.Time::get_frameCount()");
const InternalCall<float()> s_GetRealtimeSinceStartup("ZelvoEngine.Time::get_realtimeSinceStartup()");
}  // namespace

float Time::get_time() { return s_GetTime(); }
// Uses the handle shared with the math code instead of one of its own, so both see the same
// function once it is resolved.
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
