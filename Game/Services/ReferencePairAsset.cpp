/*
 * Registers the two-reference asset, its accessors and Init with the managed runtime under
 * kGameImage.
 */
#include "Game/Services/ReferencePairAsset.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ReferencePairAsset, Game::kGameImage, "", "ReferencePairAsset")
{
    MANAGED_FIELD(First);
    MANAGED_FIELD(Second);
    MANAGED_METHOD(get_First);
    MANAGED_METHOD(get_Second);
    MANAGED_METHOD(Init);
}
