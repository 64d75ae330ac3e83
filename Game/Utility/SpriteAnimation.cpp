#include "Game/Utility/SpriteAnimation.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::SpriteAnimation, Game::kGameImage, "", "SpriteAnimation")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(name);
    MANAGED_FIELD(loop);
    MANAGED_FIELD(frames);
}
