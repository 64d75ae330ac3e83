#pragma once
// A promotion panel filled with the fixtures' content as a finished load leaves it (the atlas and
// font loaded from memory, eight tiles over one installed and one get icon), built and open, for
// tests and benchmarks of its drawing. Needs the "Sprites/Default" shader and a screen size.
#include <stdexcept>
#include <string>

#include "tools/Writers/Promo/PromoContentWriters.h"
#include "Game/Utility/BitmapFont.h"
#include "Game/Utility/CrossPromoPanel.h"
#include "Game/Utility/PromoAtlas.h"
#include "Game/Utility/PromoImage.h"
#include "Game/Utility/PromoTile.h"
#include "ScriptApi/Rendering/Texture2D.h"

namespace promowriters
{
inline managed::Ref<Game::PromoImage> ImageOf(const managed::Ref<Game::PromoAtlas>& atlas, const char* sprite)
{
    Game::SpriteRegion region;
    atlas->TryGetSprite(managed::String::FromUtf8(sprite), region);
    return managed::New<Game::PromoImage>(atlas->material, region);
}

// Throws std::runtime_error when the content does not load.
inline void FillOpenPanel(Game::CrossPromoPanel& panel)
{
    using managed::String;
    Game::PromoDocument document;
    std::string problem;
    if (!Game::PromoDocument::Parse(PanelDocument(8, "http://h/a", "http://h/b", "", ""), document, problem))
        throw std::runtime_error(problem);
    managed::Ref<Game::PromoAtlas> atlas = managed::New<Game::PromoAtlas>();
    if (!atlas->Load(String::FromUtf8(PanelAtlas()), ZelvoEngine::Texture2D::Create(512, 256)) || !atlas->material)
        throw std::runtime_error("the atlas did not load");
    for (const char* name : {"bg", "handle", "install", "update", "count", "dot", "dotOn", "ov1"})
        panel.images[std::u16string(String::FromUtf8(name)->View())] = ImageOf(atlas, name);
    for (int i = 0; i < 8; ++i)
    {
        managed::Ref<Game::PromoItem> item = managed::New<Game::PromoItem>();
        item->installedImage = String::FromUtf8("icon#" + std::to_string(i));
        item->updateImage = item->installedImage;
        item->installImage = String::FromUtf8("get#" + std::to_string(i));
        item->urlScheme = String::FromUtf8("app" + std::to_string(i));
        item->schemeSuffix = String::FromUtf8("v2");
        panel.images[std::u16string(item->installedImage->View())] = ImageOf(atlas, "icon");
        panel.images[std::u16string(item->installImage->View())] = ImageOf(atlas, "get");
        managed::Ref<Game::PromoTile> tile = managed::New<Game::PromoTile>();
        tile->item = item;
        panel.tiles.push_back(tile);
    }
    panel.layout = document.layout;
    panel.pendingAtlases.push_back(atlas);
    managed::Ref<Game::BitmapFont> font = managed::New<Game::BitmapFont>();
    if (!font->Load(DigitFont().Done(), ZelvoEngine::Texture2D::Create(64, 16)))
        throw std::runtime_error("the font did not load");
    panel.pendingFont = font;
    panel.ready = true;
    panel.Build();
    panel.SetState(6);
    panel.slideOffset = panel.shownSlideOffset = panel.openOffset;
}
}  // namespace promowriters
