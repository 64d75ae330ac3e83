/*
 * Registers a component that simply keeps the last object handed to it.
 */
#include "Game/Levels/RandomVariantTarget.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::RandomVariantTarget, Game::kGameImage, "", "RandomVariantTarget")
{
    MANAGED_FIELD(variant);
    MANAGED_METHOD(SetVariant);
}
