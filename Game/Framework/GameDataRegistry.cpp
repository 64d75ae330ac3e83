#include "Game/Framework/GameDataRegistry.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::GameDataRegistry, Game::kGameImage, "", "GameDataRegistry")
{
    MANAGED_FIELD(episodes);
    MANAGED_FIELD(sandboxSets);
    MANAGED_FIELD(extraLevels);
    MANAGED_METHOD(get_Episodes);
    MANAGED_METHOD(get_LevelSets);
    MANAGED_METHOD(get_ExtraLevels);
}
