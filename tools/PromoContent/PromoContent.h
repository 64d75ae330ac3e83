#pragma once
// The cross-promotion panel's demo content, written with our own writers: a document of eight
// apps (two pages of two by two tiles), one atlas and one bitmap font of the ten digits. The
// atlas holds the panel's flat-colour sprites and each app's tile, drawn from an SVG drawing: its
// icon on a framed card with its title under it. The document names the atlas and font files
// under a base URL, so the folder is served as it is by a server at that URL.
#include <cstdint>
#include <string>
#include <vector>

namespace promocontent
{
struct FlatSprite
{
    const char* name;
    int x, y, w, h;
    uint8_t r, g, b;
};

// The atlas's flat sprites where its document frames them, each one opaque colour.
const std::vector<FlatSprite>& AtlasSprites();
// Null for a name the atlas lacks.
const FlatSprite* FindSprite(const std::string& name);

// An app of the panel: its tile "app<i>" (kTileWidth by kTileHeight pixels), its title and the
// flat colour of its icon's square, which fills the tile's middle from (kIconLeft, kIconTop) to
// kIconSize pixels right and down.
struct AppTile
{
    const char* title;
    uint8_t r, g, b;
};
inline constexpr int kTileWidth = 100, kTileHeight = 80, kIconLeft = 30, kIconTop = 7, kIconSize = 40;
const std::vector<AppTile>& AppTiles();

// Writes "document.json", "atlas.json", "atlas.png", "font.bin" and "font.png" into the folder
// (made when missing); the document names the others as baseUrl + "/" + file name. False with the
// reason when a file cannot be written.
bool WritePromoContent(const std::string& folder, const std::string& baseUrl, std::string& error);
}  // namespace promocontent
