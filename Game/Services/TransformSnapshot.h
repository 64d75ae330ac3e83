#pragma once
// TransformSnapshot: records its object's world position, world rotation and local scale when it
// is added (its object's home pose, read by the parallax layers).
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class TransformSnapshot : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TransformSnapshot, ZelvoEngine::MonoBehaviour)
public:
    ZelvoEngine::Vector3 Position;
    ZelvoEngine::Quaternion Rotation;
    ZelvoEngine::Vector3 Scale;

    void Awake();
};
}  // namespace Game
