/*
 * Defines and lists the shared delta-time slot, without static so that other files can link to it.
 */
#include "ScriptApi/Binding/SharedInternalCalls.h"

namespace ZelvoEngine {

INTERNAL_CALL(gTimeGetDeltaTime, "ZelvoEngine.Time::get_deltaTime()", float());

}  // namespace ZelvoEngine
