/*
 * Draws both point lists from OnDrawGizmos and passes over a list that is null.
 */
#include "Game/Contraption/GizmoPointLists.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/IMGUI/Gizmos.h"
#include "ScriptApi/Math/Color.h"

MANAGED_REGISTER(Game::GizmoPointLists, Game::kGameImage, "", "GizmoPointLists")
{
    MANAGED_FIELD(points);
    MANAGED_FIELD(markedPoints);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDrawGizmos);
}

namespace Game
{
void GizmoPointLists::OnDrawGizmos()
{
    for (int32_t i = 0; points && i < points->get_Count(); ++i)
        ZelvoEngine::Gizmos::DrawWireSphere(points->get_Item(i), 0.01f);
    // The colour is switched between the loops, so it affects the marked points but not those
    // drawn before them.
    ZelvoEngine::Gizmos::set_color(ZelvoEngine::Color::get_red());
    for (int32_t i = 0; markedPoints && i < markedPoints->get_Count(); ++i)
        ZelvoEngine::Gizmos::DrawWireSphere(markedPoints->get_Item(i), 0.1f);
}
}  // namespace Game
