#include "Game/Contraption/PartBase.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::PartBase, Game::kGameImage, "", "PartBase")
{
    MANAGED_FIELD(kind);
}
