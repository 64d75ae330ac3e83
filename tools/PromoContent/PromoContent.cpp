/*
 * Builds the panel's demo files in memory from two fixed tables, one of flat sprites and one of
 * apps, and writes them to a folder. WritePromoContent drives it all: the tiles are rasterised
 * first, copied into the atlas image beside the flat sprites, and only then given their titles,
 * which are blended over the finished card pixels. The JSON texts come from the promo writers and
 * are patched here by text search. A tile's place follows from its app's index by the same
 * arithmetic in the image, the titles and the atlas document, so these must change together. The
 * first failure fills the error string and ends the run.
 */
#include "tools/PromoContent/PromoContent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Platform/FontFiles/FixedFonts.h"
#include "Platform/FontFiles/FontFaceLoader.h"
#include "tools/Writers/Promo/PromoContentWriters.h"
#include "tools/Writers/Images/ImageFileWriters.h"
#include "tools/SvgAtlas/SvgAtlas.h"

namespace promocontent
{
namespace
{
constexpr int kAtlasWidth = 512;
// Rows of tiles must end inside this height: three rows would end at 256 + 3 * 80 = 496, so at
// most twelve apps fit.
constexpr int kAtlasHeight = 512;
// The app tiles fill rows of four below the flat sprites.
constexpr int kTilesTop = 256;
constexpr int kTilesPerRow = 4;
// The digit font's texture: its glyphs are 6 by 8 cells of one row, all of the glyph colour.
constexpr int kFontWidth = 64;
constexpr int kFontHeight = 16;
constexpr uint8_t kGlyphGrey = 10;

// Also carries the PNG and font bytes, so the stream is binary and the length comes from size(),
// which keeps embedded zero bytes.
bool WriteText(const std::string& path, const std::string& text, std::string& error)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes what is still buffered, so a late write error shows in the stream's state
    // only after this. A failed open is caught by the same check.
    file.close();
    if (!file)
        error = "cannot write " + path;
    return static_cast<bool>(file);
}

// Plain RGBA files with no colour-space chunk, so the engine takes the colours as they stand.
bool WriteImage(const std::string& path, const imagefiles::PNGFileDescription& image, std::string& error)
{
    const std::vector<uint8_t> bytes = imagefiles::WritePNGFile(image);
    return WriteText(path, std::string(bytes.begin(), bytes.end()), error);
}

// Only the low four bits count, so a caller may pass a whole byte to get its second digit: 214
// (0xd6) gives '6'.
char Hex(int digit) { return "0123456789abcdef"[digit & 15]; }

// Rover Rally's 214, 84, 38 becomes "#d65426".
std::string ColourText(const AppTile& app)
{
    return std::string("#") + Hex(app.r >> 4) + Hex(app.r) + Hex(app.g >> 4) + Hex(app.g) + Hex(app.b >> 4) + Hex(app.b);
}

// A card with a dark rim, the app's icon (its square with a white wheel) and its title under it.
std::string TileDrawing(const AppTile& app)
{
    // The literal numbers in the drawing belong to a 100 by 80 tile: the rim's 3-pixel stroke
    // around 1.5 to 98.5 just touches both edges. The wheel's centre (50, 27) is the icon's corner
    // (30, 7) plus half its size, so a change of the tile or icon constants needs these changed
    // too.
    const std::string w = std::to_string(kTileWidth), h = std::to_string(kTileHeight);
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + w + "' height='" + h + "' viewBox='0 0 " + w + " " + h + "'>"
           "<rect x='1.5' y='1.5' width='97' height='77' rx='9' fill='#f4f1e4' stroke='#1e2e4a' stroke-width='3'/>"
           "<rect x='" + std::to_string(kIconLeft) + "' y='" + std::to_string(kIconTop) + "' width='" + std::to_string(kIconSize) +
           "' height='" + std::to_string(kIconSize) + "' fill='" + ColourText(app) + "'/>"
           "<circle cx='50' cy='27' r='10' fill='none' stroke='#ffffff' stroke-width='4'/></svg>";
}

// The tile's title, centred on its foot in the fixed DejaVu Sans Bold through FreeType (the SVG
// renderer's text would go through the font configuration's process-wide caches).
bool DrawTitle(const std::string& title, int left, int top, imagefiles::PNGFileDescription& png, std::string& error)
{
    // The baseline is counted in rows from the tile's top, below the icon, which ends at row 47.
    constexpr int kPixelSize = 12, kBaseline = 69;
    constexpr uint8_t kInk[3] = {0x1e, 0x2e, 0x4a};
    const std::string fontFile = fontfiles::FixedFontPath(fontfiles::FixedFamily::kDejaVuSans, fontfiles::FixedStyle::kBold);
    std::string fontError;
    const fontfiles::FontFaceHandle font = fontfiles::OpenFontFace(fontFile, fontError);
    if (font == nullptr || FT_Set_Pixel_Sizes(font.get(), 0, kPixelSize) != 0)
    {
        error = font == nullptr ? "cannot read the font: " + fontError : "cannot size the font " + fontFile;
        return false;
    }
    FT_Face face = font.get();
    // The first pass only adds up the advances, which FreeType gives in 64ths of a pixel, hence
    // the shift by 6. Each byte is taken as one character code, so titles must be plain
    // single-byte text.
    int width = 0;
    for (char c : title)
        if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(c)), FT_LOAD_DEFAULT) == 0)
            width += int(face->glyph->advance.x >> 6);
    // A title 64 pixels wide starts (100 - 64) / 2 = 18 pixels into its tile. A wider one starts
    // left of the tile and is clipped below.
    int penX = left + (kTileWidth - width) / 2;
    for (char c : title)
    {
        if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(c)), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        for (unsigned row = 0; row < glyph->bitmap.rows; ++row)
            for (unsigned column = 0; column < glyph->bitmap.width; ++column)
            {
                // bitmap_top counts upwards from the baseline while image rows count downwards, so
                // it is subtracted.
                const int x = penX + glyph->bitmap_left + int(column), y = top + kBaseline - glyph->bitmap_top + int(row);
                // Clipping to the tile keeps a long title off its neighbours and the indexes
                // inside the image.
                if (x < left || x >= left + kTileWidth || y < top || y >= top + kTileHeight)
                    continue;
                // Rows of a FreeType bitmap are pitch bytes apart, which can be more than the
                // glyph's width.
                const int coverage = glyph->bitmap.buffer[size_t(row) * size_t(glyph->bitmap.pitch) + column];
                uint8_t* out = &png.rows[size_t(y)][size_t(x) * 4];
                // Blends the ink by coverage, with 127 added to round: coverage 128 over the
                // card's red 244 gives (30 * 128 + 244 * 127 + 127) / 255 = 137. Alpha stays as
                // the card left it.
                for (int channel = 0; channel < 3; ++channel)
                    out[channel] = uint8_t((kInk[channel] * coverage + out[channel] * (255 - coverage) + 127) / 255);
            }
        penX += int(glyph->advance.x >> 6);
    }
    return true;
}

// The tiles rasterised into one strip of rows (premultiplied, bottom row first), placed edge to edge.
bool DrawTiles(SvgAtlasImage& tiles, std::string& error)
{
    SvgAtlasSpec spec;
    spec.width = kTilesPerRow * kTileWidth;
    // Rounds up to whole rows: eight apps give (8 + 3) / 4 = 2 rows, 160 pixels.
    spec.height = int((AppTiles().size() + kTilesPerRow - 1) / kTilesPerRow) * kTileHeight;
    // Without padding the packed tiles sit where the index arithmetic elsewhere expects them.
    spec.padding = 0;
    for (size_t i = 0; i < AppTiles().size(); ++i)
        spec.sprites.push_back({"app" + std::to_string(i), "", "tile", TileDrawing(AppTiles()[i]), kTileWidth, kTileHeight, 0});
    return BuildSvgAtlas(spec, tiles, error);
}

imagefiles::PNGFileDescription AtlasImage(const SvgAtlasImage& tiles)
{
    imagefiles::PNGFileDescription png;
    png.width = kAtlasWidth;
    png.height = kAtlasHeight;
    png.rows.assign(kAtlasHeight, std::vector<uint8_t>(size_t(kAtlasWidth) * 4, 0));
    // The rectangles are painted without a bounds check, so they must lie inside the atlas, and
    // above kTilesTop to escape being overwritten by the tiles.
    for (const FlatSprite& s : AtlasSprites())
        for (int y = s.y; y < s.y + s.h; ++y)
            for (int x = s.x; x < s.x + s.w; ++x)
            {
                uint8_t* p = &png.rows[size_t(y)][size_t(x) * 4];
                p[0] = s.r;
                p[1] = s.g;
                p[2] = s.b;
                p[3] = 255;
            }
    // The tiles' pixels, top row first, their alpha no longer multiplied in.
    for (int y = 0; y < tiles.height; ++y)
        for (int x = 0; x < tiles.width; ++x)
        {
            // The source's bottom row comes first, so with 160 rows the output row 0 reads row
            // 159.
            const uint8_t* in = &tiles.rgba[(size_t(tiles.height - 1 - y) * tiles.width + x) * 4];
            uint8_t* out = &png.rows[size_t(kTilesTop + y)][size_t(x) * 4];
            // Dividing by alpha restores the plain colour: 64 at alpha 128 becomes 127. Zero alpha
            // would divide by zero, and rounding can push a channel past 255, hence the two
            // guards.
            for (int c = 0; c < 3; ++c)
                out[c] = in[3] == 0 ? 0 : uint8_t(std::min(255, in[c] * 255 / in[3]));
            out[3] = in[3];
        }
    return png;
}

// The flat sprites' frames, then the tiles'.
std::string AtlasDocument()
{
    std::string frames = promowriters::PanelAtlas();
    // The tiles go in before the closing of the frame list. Each begins with a comma, so the list
    // must already hold a frame. App 5 lands at x 100, y 256 + 80 = 336.
    const size_t end = frames.rfind("]}");
    std::string tiles;
    for (size_t i = 0; i < AppTiles().size(); ++i)
        tiles += ",\n        {\"filename\": \"app" + std::to_string(i) + "\", \"frame\": {\"x\": " +
                 std::to_string(int(i % kTilesPerRow) * kTileWidth) + ", \"y\": " +
                 std::to_string(kTilesTop + int(i / kTilesPerRow) * kTileHeight) + ", \"w\": " + std::to_string(kTileWidth) +
                 ", \"h\": " + std::to_string(kTileHeight) + "}}";
    return frames.substr(0, end) + tiles + frames.substr(end);
}

imagefiles::PNGFileDescription FontImage()
{
    imagefiles::PNGFileDescription png;
    png.width = kFontWidth;
    png.height = kFontHeight;
    // Filling with 255 sets the alpha, and the loop then overwrites only the three colour
    // channels.
    png.rows.assign(kFontHeight, std::vector<uint8_t>(size_t(kFontWidth) * 4, 255));
    for (std::vector<uint8_t>& row : png.rows)
        for (size_t x = 0; x < size_t(kFontWidth); ++x)
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = kGlyphGrey;
    return png;
}

// The panel is 200 pixels of a 640-pixel window high: one layout unit is one pixel there.
std::string Document(const std::string& baseUrl)
{
    std::string document = promowriters::PanelDocument(int(AppTiles().size()), baseUrl + "/atlas.json", baseUrl + "/atlas.png",
                                                        baseUrl + "/font.bin", baseUrl + "/font.png");
    // Each app shows its own tile, installed or not.
    for (size_t i = 0; i < AppTiles().size(); ++i)
    {
        const std::string tile = "\"app" + std::to_string(i) + "\"";
        const std::string from = "\"installedImage\": \"icon\", \"updateImage\": \"icon\", \"installImage\": \"get\"";
        // Each replacement removes the match it found, so the next search reaches the next app,
        // and tile i goes to the i-th app in document order. The search text must match the
        // writer's output to the letter; otherwise nothing is replaced.
        const size_t at = document.find(from);
        if (at != std::string::npos)
            document.replace(at, from.size(), "\"installedImage\": " + tile + ", \"updateImage\": " + tile + ", \"installImage\": " + tile);
    }
    // 200 / 640 = 0.3125.
    const std::string from = "\"heightFraction\": 0.3,";
    const size_t at = document.find(from);
    if (at != std::string::npos)
        document.replace(at, from.size(), "\"heightFraction\": 0.3125,");
    return document;
}
}  // namespace

const std::vector<FlatSprite>& AtlasSprites()
{
    // The image is painted from these rectangles but the frames are written by PanelAtlas, so the
    // two must agree.
    static const std::vector<FlatSprite> sprites = {
        {"bg", 0, 0, 260, 200, 40, 90, 160},         {"handle", 260, 0, 20, 60, 230, 120, 30},
        {"icon", 300, 0, 100, 80, 30, 170, 60},      {"get", 300, 80, 100, 80, 200, 200, 40},
        {"install", 400, 0, 10, 10, 220, 30, 30},    {"update", 410, 0, 10, 10, 250, 0, 250},
        {"count", 420, 0, 20, 20, 250, 250, 250},    {"dot", 440, 0, 8, 8, 120, 120, 120},
        {"dotOn", 450, 0, 8, 8, 0, 230, 230},        {"ov1", 460, 0, 4, 4, 90, 40, 10},
    };
    return sprites;
}

const std::vector<AppTile>& AppTiles()
{
    // An app's index is its identity: it gives the name "app<i>", the cell in the atlas and the
    // place in the document.
    static const std::vector<AppTile> apps = {
        {"Rover Rally", 214, 84, 38},  {"Sky Hopper", 52, 140, 214},   {"Block Town", 230, 170, 30},  {"Gear Garden", 60, 160, 80},
        {"Tiny Tanks", 120, 110, 90},  {"Wave Rider", 30, 170, 180},   {"Pipe Puzzle", 150, 80, 190}, {"Moon Miner", 90, 90, 120},
    };
    return apps;
}

// The pointer leads into the static table and stays valid for the whole run.
const FlatSprite* FindSprite(const std::string& name)
{
    for (const FlatSprite& sprite : AtlasSprites())
        if (name == sprite.name)
            return &sprite;
    return nullptr;
}

bool WritePromoContent(const std::string& folder, const std::string& baseUrl, std::string& error)
{
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    // The error code is tested rather than the return value, which is also false when the folder
    // already exists.
    if (failed)
    {
        error = "cannot make " + folder + ": " + failed.message();
        return false;
    }
    // All drawing comes before the first write, so a drawing failure leaves the folder's files
    // untouched.
    SvgAtlasImage tiles;
    if (!DrawTiles(tiles, error))
        return false;
    imagefiles::PNGFileDescription atlas = AtlasImage(tiles);
    for (size_t i = 0; i < AppTiles().size(); ++i)
        if (!DrawTitle(AppTiles()[i].title, int(i % kTilesPerRow) * kTileWidth, kTilesTop + int(i / kTilesPerRow) * kTileHeight, atlas, error))
            return false;
    const std::string at = folder + "/";
    // The writes run in this order and stop at the first failure, with the files written before it
    // left in place.
    return WriteText(at + "document.json", Document(baseUrl), error) &&
           WriteText(at + "atlas.json", AtlasDocument(), error) &&
           WriteImage(at + "atlas.png", atlas, error) &&
           WriteText(at + "font.bin", promowriters::DigitFont().AsString(), error) &&
           WriteImage(at + "font.png", FontImage(), error);
}
}  // namespace promocontent
