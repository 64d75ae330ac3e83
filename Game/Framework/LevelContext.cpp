#include "Game/Framework/LevelContext.h"

MANAGED_REGISTER(Game::LevelContext, Game::kGameImage, "", "LevelContext")
{
    MANAGED_FIELD(gameData);
    MANAGED_METHOD(Awake);
}

namespace Game
{
void LevelContext::Awake()
{
    SetPersistentInstance();
}
}  // namespace Game
