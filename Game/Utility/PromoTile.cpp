/*
 * Registers the promotion grid's two plain data types, an app's texts and its tile, with the
 * managed type system; both are sealed and expose fields only.
 */
#include "Game/Utility/PromoTile.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::PromoItem, Game::kGameImage, "", "PromoItem")
{
    builder.Sealed();
    MANAGED_FIELD(id);
    MANAGED_FIELD(installedImage);
    MANAGED_FIELD(updateImage);
    MANAGED_FIELD(installImage);
    MANAGED_FIELD(urlScheme);
    MANAGED_FIELD(storeId);
    MANAGED_FIELD(trackingId);
    MANAGED_FIELD(schemeSuffix);
}

MANAGED_REGISTER(Game::PromoTile, Game::kGameImage, "", "PromoTile")
{
    builder.Sealed();
    MANAGED_FIELD(item);
    MANAGED_FIELD(installState);
}
