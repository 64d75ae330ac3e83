/*
 * Registers the class as abstract and sealed, the managed form of a static class.
 */
#include "Game/Levels/CollectionCopyBuilder.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::CollectionCopyBuilder, Game::kGameImage, "", "CollectionCopyBuilder")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(Build);
}
