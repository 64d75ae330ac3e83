#include "Game/Framework/KeyedValueTable.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::KeyedValueTable, Game::kGameImage, "", "KeyedValueTable")
{
    MANAGED_FIELD(rows);
}
