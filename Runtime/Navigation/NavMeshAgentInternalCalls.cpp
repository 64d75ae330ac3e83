/*
 * Each function here resolves the managed object it receives to its native agent and forwards the
 * call to it, and the registration at the end ties those functions to the method names scripts
 * call.
 */
#include "Runtime/Navigation/NavMeshAgentInternalCalls.h"

#include "Platform/Managed/Managed.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Navigation/NavMeshAgent.h"

namespace navmeshagentcalls_detail
{
// A wrapper with no native agent behind it raises a managed null reference exception here, so the
// callers can use the returned reference without a check of their own.
NavMeshAgent& SelfAgent(managed::Object* self)
{
    return *RaiseNullReferenceIfNull(static_cast<NavMeshAgent*>(ScriptingWrapperToObject(self, kNavMeshAgentClassID)));
}

bool NavMeshAgent_SetDestination(managed::Object* self, Vector3f* target)
{
    return SelfAgent(self).SetDestination(*target);
}

float NavMeshAgent_GetRemainingDistance(managed::Object* self)
{
    return SelfAgent(self).GetRemainingDistance();
}

void NavMeshAgent_Stop(managed::Object* self)
{
    SelfAgent(self).Stop();
}

void NavMeshAgent_Resume(managed::Object* self)
{
    SelfAgent(self).Resume();
}
}  // namespace navmeshagentcalls_detail

using namespace navmeshagentcalls_detail;

void RegisterNavMeshAgentInternalCalls()
{
    RegisterInternalCall("ZelvoEngine.NavMeshAgent::INTERNAL_CALL_SetDestination", &NavMeshAgent_SetDestination);
    RegisterInternalCall("ZelvoEngine.NavMeshAgent::get_remainingDistance", &NavMeshAgent_GetRemainingDistance);
    RegisterInternalCall("ZelvoEngine.NavMeshAgent::Stop", &NavMeshAgent_Stop);
    RegisterInternalCall("ZelvoEngine.NavMeshAgent::Resume", &NavMeshAgent_Resume);
}
