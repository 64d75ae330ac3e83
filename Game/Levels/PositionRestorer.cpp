/*
 * Records the object's pose in Awake and puts it back in ResetPosition, which therefore relies on
 * Awake having run first.
 */
#include "Game/Levels/PositionRestorer.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::PositionRestorer, Game::kGameImage, "", "PositionRestorer")
{
    MANAGED_FIELD(startPosition).Private();
    MANAGED_FIELD(startRotation).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(ResetPosition);
}

namespace Game
{
void PositionRestorer::Awake()
{
    // The pose is taken in world space, so a parent that has moved since does not shift the
    // restored place.
    startPosition = get_transform()->get_position();
    startRotation = get_transform()->get_rotation();
}

void PositionRestorer::ResetPosition()
{
    get_transform()->set_position(startPosition);
    get_transform()->set_rotation(startRotation);
    if (managed::Ref<ZelvoEngine::Rigidbody> body = get_gameObject()->GetComponent<ZelvoEngine::Rigidbody>())
    {
        // Otherwise the body would carry its old speed away from the restored position.
        body->set_velocity(ZelvoEngine::Vector3());
    }
}
}  // namespace Game
