#include "Game/Utility/ColliderSetup.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ColliderSetup, Game::kGameImage, "", "ColliderSetup")
{
    MANAGED_FIELD(triggered);
    MANAGED_FIELD(mode);
    MANAGED_METHOD(get_Triggered);
    MANAGED_METHOD(SetMode);
}
