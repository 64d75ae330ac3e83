/*
 * Turns calls on the agent into engine internal calls, each bound by its full managed signature.
 * The registration block names the four methods for the managed runtime, and the bodies hand
 * `this` to the matching call as the agent to act on. No navigation state is kept here, so the
 * remaining distance is asked of the engine on each read.
 */
#include "ScriptApi/Navigation/NavMeshAgent.h"

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/InternalCalls.h"

MANAGED_REGISTER(ZelvoEngine::NavMeshAgent, ZelvoEngine::kEngineImage, "ZelvoEngine", "NavMeshAgent")
{
    builder.Sealed();
    MANAGED_METHOD(SetDestination);
    MANAGED_METHOD(get_remainingDistance);
    MANAGED_METHOD(Stop);
    MANAGED_METHOD(Resume);
}

namespace navmeshagent_calls
{
const InternalCall<bool(managed::Object*, Vector3f*)> s_SetDestination(
    "ZelvoEngine.NavMeshAgent::INTERNAL_CALL_SetDestination(ZelvoEngine.NavMeshAgent,ZelvoEngine.Vector3&)");
const InternalCall<float(managed::Object*)> s_GetRemainingDistance(
    "ZelvoEngine.NavMeshAgent::get_remainingDistance()");
const InternalCall<void(managed::Object*)> s_Stop("ZelvoEngine.NavMeshAgent::Stop()");
const InternalCall<void(managed::Object*)> s_Resume("ZelvoEngine.NavMeshAgent::Resume()");
}  // namespace navmeshagent_calls

namespace ZelvoEngine
{
bool NavMeshAgent::SetDestination(Vector3 target)
{
    // target is this function's own copy, so the pointer is good only during the call; the cast
    // relies on Vector3 and Vector3f sharing one layout.
    return navmeshagent_calls::s_SetDestination(this, reinterpret_cast<Vector3f*>(&target));
}

float NavMeshAgent::get_remainingDistance()
{
    return navmeshagent_calls::s_GetRemainingDistance(this);
}

void NavMeshAgent::Stop()
{
    navmeshagent_calls::s_Stop(this);
}

void NavMeshAgent::Resume()
{
    navmeshagent_calls::s_Resume(this);
}
}  // namespace ZelvoEngine
