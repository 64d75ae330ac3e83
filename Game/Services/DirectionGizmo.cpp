/*
 * Builds an arrow from three gizmo rays, where the two head strokes are the direction itself,
 * turned and shortened.
 */
#include "Game/Services/DirectionGizmo.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/IMGUI/Gizmos.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::DirectionGizmo, Game::kGameImage, "", "DirectionGizmo")
{
    MANAGED_METHOD(DrawArrow);
}

namespace Game
{
void DirectionGizmo::DrawArrow(ZelvoEngine::Vector3 origin, ZelvoEngine::Vector3 direction)
{
    if (direction.x == 0 && direction.y == 0 && direction.z == 0)
        return;
    ZelvoEngine::Gizmos::DrawRay(origin, direction);
    const ZelvoEngine::Vector3 tip = origin + direction;
    const ZelvoEngine::Vector3 forward{0, 0, 1};
    // A turn of 210 degrees points 30 degrees off straight back: direction (1, 0, 0) gives strokes
    // of about (-0.303, -0.175, 0) and (-0.303, 0.175, 0).
    for (float angle : {kHeadAngle, -kHeadAngle})
        ZelvoEngine::Gizmos::DrawRay(tip, ZelvoEngine::Quaternion::AngleAxis(angle, forward) * direction * kHeadLength);
}
}  // namespace Game
