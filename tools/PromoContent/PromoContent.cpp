#include "tools/PromoContent/PromoContent.h"

#include <filesystem>
#include <fstream>

#include "Game/Tests/PromoFixtures.h"
#include "TestSupport/PNG/ImageFileWriters.h"

namespace promocontent
{
namespace
{
constexpr int kAtlasWidth = 512;
constexpr int kAtlasHeight = 256;
// The digit font's texture: its glyphs are 6 by 8 cells of one row, all of the glyph colour.
constexpr int kFontWidth = 64;
constexpr int kFontHeight = 16;
constexpr uint8_t kGlyphGrey = 10;

bool WriteText(const std::string& path, const std::string& text, std::string& error)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file)
        error = "cannot write " + path;
    return static_cast<bool>(file);
}

// Plain RGBA files with no colour-space chunk, so the engine takes the colours as they stand.
bool WriteImage(const std::string& path, const testsupport::PNGFileDescription& image, std::string& error)
{
    const std::vector<uint8_t> bytes = testsupport::WritePNGFile(image);
    return WriteText(path, std::string(bytes.begin(), bytes.end()), error);
}

testsupport::PNGFileDescription AtlasImage()
{
    testsupport::PNGFileDescription png;
    png.width = kAtlasWidth;
    png.height = kAtlasHeight;
    png.rows.assign(kAtlasHeight, std::vector<uint8_t>(size_t(kAtlasWidth) * 4, 0));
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
    return png;
}

testsupport::PNGFileDescription FontImage()
{
    testsupport::PNGFileDescription png;
    png.width = kFontWidth;
    png.height = kFontHeight;
    png.rows.assign(kFontHeight, std::vector<uint8_t>(size_t(kFontWidth) * 4, 255));
    for (std::vector<uint8_t>& row : png.rows)
        for (size_t x = 0; x < size_t(kFontWidth); ++x)
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = kGlyphGrey;
    return png;
}

// The panel is 200 pixels of a 640-pixel window high: one layout unit is one pixel there.
std::string Document(const std::string& baseUrl)
{
    std::string document = promofixtures::PanelDocument(8, baseUrl + "/atlas.json", baseUrl + "/atlas.png",
                                                        baseUrl + "/font.bin", baseUrl + "/font.png");
    const std::string from = "\"heightFraction\": 0.3,";
    const size_t at = document.find(from);
    if (at != std::string::npos)
        document.replace(at, from.size(), "\"heightFraction\": 0.3125,");
    return document;
}
}  // namespace

const std::vector<FlatSprite>& AtlasSprites()
{
    static const std::vector<FlatSprite> sprites = {
        {"bg", 0, 0, 260, 200, 40, 90, 160},         {"handle", 260, 0, 20, 60, 230, 120, 30},
        {"icon", 300, 0, 100, 80, 30, 170, 60},      {"get", 300, 80, 100, 80, 200, 200, 40},
        {"install", 400, 0, 10, 10, 220, 30, 30},    {"update", 410, 0, 10, 10, 250, 0, 250},
        {"count", 420, 0, 20, 20, 250, 250, 250},    {"dot", 440, 0, 8, 8, 120, 120, 120},
        {"dotOn", 450, 0, 8, 8, 0, 230, 230},        {"ov1", 460, 0, 4, 4, 90, 40, 10},
    };
    return sprites;
}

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
    if (failed)
    {
        error = "cannot make " + folder + ": " + failed.message();
        return false;
    }
    const std::string at = folder + "/";
    return WriteText(at + "document.json", Document(baseUrl), error) &&
           WriteText(at + "atlas.json", promofixtures::PanelAtlas(), error) &&
           WriteImage(at + "atlas.png", AtlasImage(), error) &&
           WriteText(at + "font.bin", promofixtures::DigitFont().AsString(), error) &&
           WriteImage(at + "font.png", FontImage(), error);
}
}  // namespace promocontent
