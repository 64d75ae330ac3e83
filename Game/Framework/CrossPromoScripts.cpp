/*
 * Gathers the class objects of the promotion panel and its helpers into one list, built afresh for
 * each caller.
 */
#include "Game/Framework/CrossPromoScripts.h"

#include "Game/Utility/AppBridge.h"
#include "Game/Utility/BitmapFont.h"
#include "Game/Utility/ClientScreensMenu.h"
#include "Game/Utility/CrossPromoPanel.h"
#include "Game/Utility/ImageFileCache.h"
#include "Game/Utility/PromoAtlas.h"
#include "Game/Utility/PromoImage.h"
#include "Game/Utility/PromoTile.h"
#include "Game/Utility/RendererSwap.h"
#include "Game/Utility/ServicesBootstrap.h"

std::vector<managed::Class*> CrossPromoClasses()
{
    using namespace Game;
    // A class that is to be registered with this group needs its StaticClass entry here; the list
    // holds plain pointers, and the caller gets its own vector.
    return {
        BitmapFont::StaticClass(),
        PromoAtlas::StaticClass(),
        ImageFileCache::StaticClass(),
        AppBridge::StaticClass(),
        RendererSwap::StaticClass(),
        PromoImage::StaticClass(),
        PromoItem::StaticClass(),
        PromoTile::StaticClass(),
        CrossPromoPanel::StaticClass(),
        ServicesBootstrap::StaticClass(),
        ClientScreensMenu::StaticClass(),
    };
}
