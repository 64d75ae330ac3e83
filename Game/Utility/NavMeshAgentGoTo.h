#pragma once
// NavMeshAgentGoTo: sends the NavMeshAgent on its object to `destination` when it starts, and logs
// the frame in which it arrives (its remaining distance back at 0) once (the navigation demo's
// walkers).
#include <cstdint>

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class NavMeshAgentGoTo final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(NavMeshAgentGoTo, ZelvoEngine::MonoBehaviour)
public:
    ZelvoEngine::Vector3 destination;

    void Start();
    void Update();

private:
    bool walking = false;
    bool arrived = false;
};
}  // namespace Game
