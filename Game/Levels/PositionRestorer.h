#pragma once
// PositionRestorer: a level object that goes back to where it stood when it woke at every reset.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class PositionRestorer : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PositionRestorer, ZelvoEngine::MonoBehaviour)
public:
    ZelvoEngine::Vector3 startPosition;
    ZelvoEngine::Quaternion startRotation;

    void Awake();
    void ResetPosition();
};
}  // namespace Game
