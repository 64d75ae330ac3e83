#pragma once
// WorldRotationLock: keeps its object's world rotation at the identity.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class WorldRotationLock : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(WorldRotationLock, ZelvoEngine::MonoBehaviour)
public:
    void Update();
};
}  // namespace Game
