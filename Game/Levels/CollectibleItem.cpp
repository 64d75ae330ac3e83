#include "Game/Levels/CollectibleItem.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::CollectibleItem, Game::kGameImage, "", "CollectibleItem")
{
    MANAGED_FIELD(itemKey);
}
