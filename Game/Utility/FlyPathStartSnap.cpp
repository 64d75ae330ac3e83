/*
 * Runs once from the start hook, reading the sibling fly path and writing this object's world
 * position.
 */
#include "Game/Utility/FlyPathStartSnap.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/CameraFlyPath.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::FlyPathStartSnap, Game::kGameImage, "", "FlyPathStartSnap")
{
    builder.Sealed();
    MANAGED_METHOD(OnStartHook).Virtual();
    MANAGED_METHOD(Snap);
}

namespace Game
{
void FlyPathStartSnap::Snap()
{
    managed::Ref<CameraFlyPath> path = get_gameObject()->GetComponent<CameraFlyPath>();
    // A missing path or list, an empty list or a null first point leaves the object where it is.
    if (!path || !path->points || path->points->get_Count() == 0 || !path->points->get_Item(0))
        return;
    const ZelvoEngine::Vector2 start = path->points->get_Item(0)->position;
    managed::Ref<ZelvoEngine::Transform> transform = get_transform();
    const ZelvoEngine::Vector3 at = transform->get_position();
    // Way points are two-dimensional: point (3, 4) with the object at z = -10 gives (3, 4, -10).
    transform->set_position(ZelvoEngine::Vector3(start.x, start.y, at.z));
}
}  // namespace Game
