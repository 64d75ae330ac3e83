#include "Game/Contraption/EdgeDecoration.h"

#include "Game/Contraption/Contraption.h"
#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::EdgeDecoration, Game::kGameImage, "", "EdgeDecoration")
{
    MANAGED_FIELD(pieceCount).Private();
    MANAGED_METHOD(Rebuild);
    MANAGED_METHOD(get_PieceCount);
}

namespace Game
{
void EdgeDecoration::Rebuild(managed::Ref<Contraption>) { pieceCount = 0; }
}  // namespace Game
