/*
 * Turns the world's origin into the parent's space each frame and puts the object on the parent's
 * z axis, one parent unit below that depth; without a parent it stays put.
 */
#include "Game/Services/ParentPlaneOffset.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ParentPlaneOffset, Game::kGameImage, "", "ParentPlaneOffset")
{
    MANAGED_FIELD(cachedTransform).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Update);
}

namespace Game
{
void ParentPlaneOffset::Update()
{
    if (!cachedTransform)
        return;
    managed::Ref<ZelvoEngine::Transform> parent = cachedTransform->get_parent();
    if (!parent)
        return;
    const ZelvoEngine::Vector3 origin = parent->InverseTransformPoint(ZelvoEngine::Vector3{0, 0, 0});
    // An unrotated, unscaled parent at z 5 gives origin.z -5, so local z becomes -6 and world z
    // -1.
    cachedTransform->set_localPosition(ZelvoEngine::Vector3{0, 0, origin.z - 1});
}
}  // namespace Game
