#include "Game/Levels/LevelCatalog.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::LevelInfo, Game::kGameImage, "", "LevelInfo")
{
    builder.Sealed();
    MANAGED_FIELD(name);
    MANAGED_METHOD(GetDisplayName);
}

MANAGED_REGISTER(Game::LevelList, Game::kGameImage, "", "LevelList")
{
    builder.Sealed();
    MANAGED_FIELD(title);
    MANAGED_FIELD(label);
    MANAGED_FIELD(content);
    MANAGED_FIELD(collectibleRequirements);
    MANAGED_METHOD(get_Content);
    MANAGED_METHOD(get_CollectibleRequirements);
}

MANAGED_REGISTER(Game::EpisodeInfo, Game::kGameImage, "", "EpisodeInfo")
{
    builder.Sealed();
    MANAGED_FIELD(id);
    MANAGED_FIELD(name);
    MANAGED_FIELD(sceneName);
    MANAGED_METHOD(GetDisplayName);
}
