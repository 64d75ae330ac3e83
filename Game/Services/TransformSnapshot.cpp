/*
 * Copies the pose once, in Awake, and does not follow later moves, so a reader must come after
 * this Awake to find the recorded values.
 */
#include "Game/Services/TransformSnapshot.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::TransformSnapshot, Game::kGameImage, "", "TransformSnapshot")
{
    MANAGED_FIELD(Position);
    MANAGED_FIELD(Rotation);
    MANAGED_FIELD(Scale);
    MANAGED_METHOD(Awake);
}

namespace Game
{
void TransformSnapshot::Awake()
{
    managed::Ref<ZelvoEngine::Transform> own = get_transform();
    Position = own->get_position();
    Rotation = own->get_rotation();
    Scale = own->get_localScale();
}
}  // namespace Game
