#pragma once
// DirectionGizmo: DrawArrow draws a direction as an editor gizmo: a ray and two head strokes (a
// zero direction draws nothing).
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class DirectionGizmo : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(DirectionGizmo, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kHeadAngle = 210.0f;
    static constexpr float kHeadLength = 0.35f;

    static void DrawArrow(ZelvoEngine::Vector3 origin, ZelvoEngine::Vector3 direction);
};
}  // namespace Game
