/*
 * Registers the configured bundle's name and preload flag as serializable data.
 */
#include "Game/Framework/BundleEntry.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::BundleEntry, Game::kGameImage, "", "BundleEntry")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(Name);
    MANAGED_FIELD(Preload);
}
