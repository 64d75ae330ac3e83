#pragma once
// ZelvoEngine.NavMeshAgent: the navigation agent component as script code sees it, so far what
// a script needs to send an agent somewhere and learn that it arrived.
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class NavMeshAgent : public Behaviour
{
    MANAGED_CLASS(NavMeshAgent, Behaviour)
public:
    // False when the agent is not on a mesh, or no polygon lies near the target.
    bool SetDestination(Vector3 target);
    // 0 on arrival; +infinity (with an error) for an agent not on a mesh.
    float get_remainingDistance();
    // Holds the agent until Resume or its next destination.
    void Stop();
    void Resume();
};
}  // namespace ZelvoEngine
