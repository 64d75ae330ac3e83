/*
 * Describes the run and its positions to the managed runtime, and appends positions in the order
 * they are recorded.
 */
#include "Game/Levels/GhostPlayer.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::Coord, Game::kGameImage, "", "Coord")
{
    builder.Sealed();
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(z);
}

MANAGED_REGISTER(Game::GhostPlayer, Game::kGameImage, "", "GhostPlayer")
{
    builder.Sealed();
    MANAGED_FIELD(coordList);
    MANAGED_METHOD(GetCoords);
    MANAGED_METHOD(AddCoord);
}

namespace Game
{
// Each call makes a new Coord, so equal positions in a row stay separate entries.
void GhostPlayer::AddCoord(float x, float y, float z) { coordList->Add(managed::New<Coord>(x, y, z)); }
}  // namespace Game
