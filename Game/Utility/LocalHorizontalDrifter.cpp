/*
 * Moves the object each frame along its own x axis, by speed times frame time, and wraps it in a
 * band around its parent's origin.
 */
#include "Game/Utility/LocalHorizontalDrifter.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::LocalHorizontalDrifter, Game::kGameImage, "", "LocalHorizontalDrifter")
{
    MANAGED_METHOD(Update);
}

namespace Game
{
void LocalHorizontalDrifter::Update()
{
    managed::Ref<ZelvoEngine::Transform> own = get_transform();
    // The object's own x axis, in its parent's space.
    const ZelvoEngine::Vector3 right = own->get_localRotation() * ZelvoEngine::Vector3(1, 0, 0);
    ZelvoEngine::Vector3 p = own->get_localPosition() + right * (speed * ZelvoEngine::Time::get_deltaTime());
    // Only x is wrapped: a tilted object keeps the y and z it has gained.
    p.x = Wrap(p.x, 0.0f, bound, Direction());
    own->set_localPosition(p);
}
}  // namespace Game
