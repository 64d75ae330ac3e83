/*
 * Registers the asset reference as serializable data made of two names.
 */
#include "Game/Framework/AssetRef.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::AssetRef, Game::kGameImage, "", "AssetRef")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(bundleName);
    MANAGED_FIELD(assetName);
}
