// A known image of the game's flat graphics drawn by the whole player on Mesa: an atlas texture of
// flat-colour cells, the sprite atlas reading its two tables from the resources, two atlas sprites
// (one moved by its sprite's pivot and its own offset, one showing a cell split in two rows), a line
// of sprite text whose glyphs differ in width and are spaced apart, a sliced sprite stretching a
// framed atlas cell over five by three cells, a textured quad sized from a sheet texture 1024 texels
// wide, and a terrain whose fill reaches from its sloping node line down to the edge of its bounds.
// An orthographic camera 20 units high on a 96-pixel screen makes one layout pixel an eighth of a
// screen pixel, so every edge lies on a pixel boundary (the terrain's slope passes no pixel centre)
// and the frame read back must match the image worked out by hand exactly.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SpriteAtlas.h"
#include "Game/Utility/TexturedQuad.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "TestSupport/MesaPlayer/ImageCompare.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/RequireGL.h"

namespace spriteframetests
{
constexpr const char* kAssembly = "SpriteFrameTestScripts.dll";

// Beside a textured quad: sizes it from its material's texture as the game's level tools do.
class SheetSizer : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SheetSizer, ZelvoEngine::MonoBehaviour)
public:
    void Start() { GetComponent<Game::TexturedQuad>()->RefreshFromTexture(); }
};
}  // namespace spriteframetests

MANAGED_REGISTER(spriteframetests::SheetSizer, spriteframetests::kAssembly, "", "SheetSizer")
{
    MANAGED_METHOD(Start);
}

namespace spriteframetests
{
namespace
{
constexpr int kSize = 96;

using Rgb = mesaplayer::ExpectedPixel;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kCyan{0, 255, 255};
constexpr Rgb kOrange{255, 128, 0};
constexpr Rgb kGrey{64, 64, 64};
constexpr Rgb kSky{0, 128, 255};
constexpr Rgb kRose{255, 0, 128};
constexpr Rgb kEarth{128, 64, 0};

// The atlas's 16 x 8 texels, rows from v = 0. Its left half: four 4 x 4 cells, red and green below,
// blue and a split cell above, whose lower two rows are magenta and upper two yellow. Its right half:
// a framed cell of 6 x 6 texels from column 8, in thirds of 2 x 2 texels: white corners, cyan edges
// and an orange centre.
Rgb AtlasTexel(int column, int row)
{
    if (column >= 8)
    {
        const int thirdX = (column - 8) / 2, thirdY = row / 2;
        if (thirdX > 2 || thirdY > 2)
            return kBlack;
        const bool edgeX = thirdX != 1, edgeY = thirdY != 1;
        return edgeX && edgeY ? kWhite : edgeX || edgeY ? kCyan : kOrange;
    }
    if (row < 4)
        return column < 4 ? kRed : kGreen;
    if (column < 4)
        return kBlue;
    return row < 6 ? kMagenta : kYellow;
}

// The sheet's 1024 x 64 texels, every row alike: the cells of 64 texels from column 128 (grid cells 2
// and 3 of 16) with a frame of 8 texels on either side, sky blue on the left of the middle and rose on
// the right; grey elsewhere.
Rgb SheetTexel(int column, int)
{
    if (column < 128 || column >= 256)
        return kGrey;
    if (column < 136 || column >= 248)
        return kWhite;
    return column < 192 ? kSky : kRose;
}

constexpr int kAtlasWidth = 16, kAtlasHeight = 8;
constexpr int kSheetWidth = 1024, kSheetHeight = 64;

// RGBA8 image data, rows from v = 0, as hexadecimal digits.
std::string ImageHex(int width, int height, Rgb (*texel)(int, int))
{
    std::string hex;
    hex.reserve(static_cast<size_t>(width) * height * 8);
    auto put = [&hex](int value) {
        hex += "0123456789abcdef"[value >> 4];
        hex += "0123456789abcdef"[value & 15];
    };
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            const Rgb colour = texel(column, row);
            put(colour.r);
            put(colour.g);
            put(colour.b);
            put(255);
        }
    return hex;
}

std::string TextureObject(const std::string& id, int width, int height, const std::string& imageHex)
{
    return R"({"class": "Texture2D", "id": ")" + id + R"(", "fields": {"m_Name": ")" + id + R"(", "m_Width": )" +
           std::to_string(width) + R"(, "m_Height": )" + std::to_string(height) + R"(, "m_CompleteImageSize": )" +
           std::to_string(width * height * 4) + R"(, "m_TextureFormat": 4, "m_MipMap": false, "m_ImageCount": 1,
       "m_TextureDimension": 2, "m_TextureSettings": {"m_FilterMode": 0}, "image data": ")" +
           imageHex + R"("}})";
}

std::string MaterialObject(const std::string& id, const std::string& shader, const std::string& texture)
{
    return R"({"class": "Material", "id": ")" + id + R"(", "fields": {"m_Name": ")" + id +
           R"(", "m_Shader": {"ref": ")" + shader + R"("},
       "m_SavedProperties": {"m_TexEnvs": [{"first": {"name": "_MainTex"}, "second": {
           "m_Texture": {"ref": ")" +
           texture + R"("}, "m_Scale": [1, 1], "m_Offset": [0, 0]}}]}}})";
}

// Fourteen fields a row: ID, quoted name, note, x, y, rect width and height, offset x and y, pivot x
// and y, width, height and one more. The split sprite's pivot x of 64 moves it 64 layout pixels right.
const char* const kSpriteTable =
    R"(red\t\"Red\"\tcell\t0\t0\t128\t128\t0\t0\t0\t0\t128\t128\t0\n)"
    R"(split\t\"Split\"\tcell\t0\t0\t128\t128\t0\t0\t64\t0\t128\t128\t0\n)"
    R"(glyphA\t\"A\"\tglyph\t0\t0\t64\t64\t0\t0\t0\t0\t64\t64\t0\n)"
    R"(glyphB\t\"B\"\tglyph\t0\t0\t64\t64\t0\t0\t0\t0\t64\t64\t0\n)"
    R"(frame\t\"Frame\"\tcell\t0\t0\t144\t144\t0\t0\t0\t0\t144\t144\t0\n)";
const char* const kUvTable = R"(red\t0\t0\t0.25\t0.5\nsplit\t0.25\t0.5\t0.25\t0.5\n)"
                             R"(glyphA\t0.25\t0\t0.25\t0.5\r\nglyphB\t0\t0.5\t0.25\t0.5\n)"
                             R"(frame\t0.5\t0\t0.375\t0.75\n)";

const char* const kAtlasShaderJson = R"("Shader \"Test/Atlas\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" {} } )"
                                     R"(SubShader { Pass { Cull Off Lighting Off ZWrite Off )"
                                     R"(SetTexture [_MainTex] { combine texture } } } }")";
// Found by name when the terrain makes its fill material.
const char* const kFillShaderJson = R"("Shader \"Terrain/Fill\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" {} } )"
                                    R"(SubShader { Pass { Cull Off Lighting Off ZWrite Off )"
                                    R"(SetTexture [_MainTex] { combine texture } } } }")";

std::string Script(const std::string& className) { return className + ".script"; }

std::string Scripts()
{
    std::string entries;
    for (const char* name : {"SpriteAtlas", "AtlasSprite", "SpriteFont", "SpriteText", "SlicedAtlasSprite",
                             "TexturedQuad", "Terrain2D", "TerrainMarker"})
        entries += ",\n" + mesaplayer::ScriptEntry(Script(name), name, Game::kGameAssemblyName);
    return entries + ",\n" + mesaplayer::ScriptEntry(Script("SheetSizer"), "SheetSizer", kAssembly);
}

std::string AtlasSpriteObject(const std::string& name, const std::string& position, const std::string& fields)
{
    return R"({"name": ")" + name + R"(", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": )" + position + R"(}},
        {"class": "MeshFilter"}, {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "atlasMaterial"}]}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "AtlasSprite.script"}, "fitCollider": false, )" +
           fields + "}}]}";
}

// The terrain's node line runs from pixel (0, 4) to pixel (96, 16) (world x from -10 to 10); its
// bounds reach down to the bottom of the screen.
constexpr float kTerrainLeftY = (4 - 48) / 4.8f;
constexpr float kTerrainRightY = (16 - 48) / 4.8f;

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The shared assets of the level: the atlas prefab that sliced sprites read their atlas from.
std::string Prefabs()
{
    return R"({"name": "SpriteAtlasPrefab", "id": "atlasPrefab", "components": [{"class": "Transform"},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "SpriteAtlas.script"}}}]})";
}

// World (x, y) is pixel (48 + 4.8 x, 48 + 4.8 y) from the bottom.
std::string Level()
{
    const std::string objects =
        mesaplayer::GlobalManagers({Game::kGameAssemblyName, kAssembly}) + Scripts() + R"(,
      {"class": "Shader", "id": "atlasShader", "fields": {"m_Name": "Test/Atlas", "m_Script": )" +
        kAtlasShaderJson + R"(}},
      {"class": "Shader", "id": "fillShader", "fields": {"m_Name": "Terrain/Fill", "m_Script": )" + kFillShaderJson +
        R"(}},
      {"class": "ScriptMapper", "fields": {"m_Shaders": {"m_ObjectToName": [
        {"first": {"ref": "fillShader"}, "second": "Terrain/Fill"}]}}},
      )" + TextureObject("atlasTexture", kAtlasWidth, kAtlasHeight, ImageHex(kAtlasWidth, kAtlasHeight, AtlasTexel)) +
        ",\n" + TextureObject("sheetTexture", kSheetWidth, kSheetHeight, ImageHex(kSheetWidth, kSheetHeight, SheetTexel)) +
        ",\n" + TextureObject("fillTexture", 2, 2, ImageHex(2, 2, [](int, int) { return kEarth; })) + ",\n" +
        MaterialObject("atlasMaterial", "atlasShader", "atlasTexture") + ",\n" +
        MaterialObject("sheetMaterial", "atlasShader", "sheetTexture") + R"(,
      {"class": "TextAsset", "id": "spriteTable", "fields": {"m_Name": "SpriteTable", "m_Script": ")" +
        kSpriteTable + R"("}},
      {"class": "TextAsset", "id": "uvTable", "fields": {"m_Name": "SpriteUvTable", "m_Script": ")" + kUvTable + R"("}},
      {"class": "ResourceManager", "fields": {"m_Container": [
        {"first": "spritetable", "second": {"ref": "spriteTable"}},
        {"first": "spriteuvtable", "second": {"ref": "uvTable"}},
        {"first": "spriteatlasprefab", "second": {"ref": "atlasPrefab"}}]}})";
    const std::string gameObjects = R"(
      {"name": "Main Camera", "fields": {"m_Tag": 5}, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 0, 1],
                                       "orthographic": true, "orthographic size": 10}}]},
      {"name": "Atlas", "components": [{"class": "Transform"},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "SpriteAtlas.script"}}}]},
      {"name": "Font", "components": [{"class": "Transform"},
        {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "atlasMaterial"}]}},
        {"class": "MonoBehaviour", "id": "font", "fields": {"m_Script": {"ref": "SpriteFont.script"}, "glyphList": [
          {"text": "A", "spriteId": "glyphA", "width": 1, "height": 1},
          {"text": "B", "spriteId": "glyphB", "width": 1.5, "height": 1}]}}]},
      )" + AtlasSpriteObject("Red", "[-5, 2.5, 0]", R"("spriteId": "red")") +
                                    ",\n" +
                                    AtlasSpriteObject("Split", "[0, 2.5, 0]", R"("spriteId": "split", "offsetY": 32)") +
                                    R"(,
      {"name": "Text", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [-5, -5, 0]}},
        {"class": "MeshFilter"}, {"class": "MeshRenderer"},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "SpriteText.script"}, "font": {"ref": "font"},
                                              "text": "ABA", "letterSpacing": 32}}]},
      {"name": "Sliced", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [)" +
                                    Number(32 / 4.8f) + ", " + Number(-8 / 4.8f) + R"(, 0]}},
        {"class": "MeshFilter"}, {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "atlasMaterial"}]}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "AtlasSprite.script"}, "m_Enabled": 0,
                                              "spriteId": "frame", "fitCollider": false}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "SlicedAtlasSprite.script"}, "columns": 5, "rows": 3}}]},
      {"name": "Sheet", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [)" +
                                    Number(32 / 4.8f) + R"(, 5, 0]}},
        {"class": "MeshFilter"}, {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "sheetMaterial"}]}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "TexturedQuad.script"}, "cellX": 2, "cellY": 0,
                                              "cellsWide": 2, "cellsHigh": 16, "gridDivisions": 16, "border": 8}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "SheetSizer.script"}}}]},
      {"name": "Ground", "components": [{"class": "Transform"},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "Terrain2D.script"},
          "nodes": [{"x": -10, "y": )" + Number(kTerrainLeftY) +
                                    R"(}, {"x": 10, "y": )" + Number(kTerrainRightY) + R"(}],
          "bounds": {"x": -10, "y": -10, "width": 20, "height": 20}, "fillTexture": {"ref": "fillTexture"}}}]})";
    return R"({"mainData": {"objects": [)" + objects + R"(], "gameObjects": [)" + gameObjects +
           R"(]}, "sharedAssets": [{"objects": [], "gameObjects": [)" + Prefabs() + R"(]}], "defaultResources": )" +
           mesaplayer::DefaultResources() + "}";
}

// By hand, rows from the bottom. A layout pixel is 20 / 768 units, 1/8 of a screen pixel.
Rgb Expected(int x, int y)
{
    auto in = [x, y](int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
    // The red cell: 128 layout pixels (16 screen pixels) square, centred on world (-5, 2.5) = (24, 60).
    if (in(16, 52, 32, 68))
        return kRed;
    // The split cell: centred 64 layout pixels right of world (0, 2.5) by its pivot and 32 down by the
    // sprite's offset: (56, 56); its texels' lower half magenta.
    if (in(48, 48, 64, 56))
        return kMagenta;
    if (in(48, 56, 64, 64))
        return kYellow;
    // "ABA" from world (-5, -5) = (24, 24): A 8 pixels wide, B 12 (width factor 1.5), 4 pixels apart
    // (32 layout pixels of letter spacing); A shows the green cell, B the blue one.
    if (in(24, 24, 32, 32) || in(52, 24, 60, 32))
        return kGreen;
    if (in(36, 24, 48, 32))
        return kBlue;
    // The sliced sprite: a 144-pixel sprite makes cells of 48 layout pixels (6 screen pixels), five
    // across and three up about (80, 40); corner cells show the white corner third, the other cells of
    // the outer rows and columns the cyan edges, the three middle ones the orange centre repeated.
    if (in(65, 31, 95, 49))
    {
        const int column = (x - 65) / 6, row = (y - 31) / 6;
        const bool edgeX = column == 0 || column == 4, edgeY = row == 0 || row == 2;
        return edgeX && edgeY ? kWhite : edgeX || edgeY ? kCyan : kOrange;
    }
    // The textured quad: two of sixteen cells across a sheet 1024 texels wide and all sixteen of its
    // 64 rows are 128 x 64 layout pixels; less a border of 8 on each side, 112 x 48 (14 x 6 screen
    // pixels) about (80, 72). Its UVs are inset by half a texel and the border, so it shows texels
    // 136.5 to 247.5: the frame stays out, and the colour changes at texel 192, 7 pixels in.
    if (in(73, 69, 80, 75))
        return kSky;
    if (in(80, 69, 87, 75))
        return kRose;
    // The terrain's fill: below the line from (0, 4) to (96, 16), which no pixel centre lies on.
    if (y + 0.5 < 4 + (x + 0.5) / 8)
        return kEarth;
    return kBlack;
}

TEST(SpriteFrameTest, FlatGraphicsAndTheTerrainFillDrawTheImageWorkedOutByHand)
{
    // The game's classes beside the engine's, as the player program installs them.
    SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
    // The atlas of an earlier player in this process is gone with its engine.
    Game::SpriteAtlas::instance = nullptr;
    mesaplayer::Options options;
    options.width = options.height = kSize;
    mesaplayer::MesaPlayer player(options);
    std::string error;
    ASSERT_TRUE(player.Compile(Level(), error)) << error;
    if (!player.Start(error))
        STOP_WITHOUT_GL() << error;
    player.Step(2);

    const mesaplayer::Frame& frame = player.LastFrame();
    ASSERT_EQ(frame.width, kSize);
    ASSERT_EQ(frame.height, kSize);
    EXPECT_EQ(mesaplayer::CountWrongPixels(frame, Expected), 0);
}
}  // namespace
}  // namespace spriteframetests
