/*
 * Defines the one shared frame-time call object; the header's extern declaration gives this const
 * external linkage.
 */
#include "ScriptApi/Math/TimeDeltaCall.h"

namespace ZelvoEngine {

const InternalCall<float()> gTimeGetDeltaTime("ZelvoEngine.Time::get_deltaTime()");

}  // namespace ZelvoEngine
