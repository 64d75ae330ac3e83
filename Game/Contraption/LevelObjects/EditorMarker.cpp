/*
 * Draws a translucent unit cube as a gizmo in the object's own space, coloured by one flag.
 */
#include "Game/Contraption/LevelObjects/EditorMarker.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/IMGUI/Gizmos.h"
#include "ScriptApi/Math/Color.h"

MANAGED_REGISTER(Game::EditorMarker, Game::kGameImage, "", "EditorMarker")
{
    MANAGED_FIELD(highlighted);
    MANAGED_METHOD(OnDrawGizmos);
}

namespace Game
{
void EditorMarker::OnDrawGizmos()
{
    using ZelvoEngine::Gizmos;
    Gizmos::set_matrix(get_transform()->get_localToWorldMatrix());
    Gizmos::set_color(highlighted ? ZelvoEngine::Color(1, 0.5f, 0, 0.6f) : ZelvoEngine::Color(0, 0.6f, 1, 0.6f));
    // The centre at half height makes the cube stand on the object's origin, from y 0 to 1.
    Gizmos::DrawCube(ZelvoEngine::Vector3(0, 0.5f, 0), ZelvoEngine::Vector3(1, 1, 1));
}
}  // namespace Game
