// A known image of the game's flat graphics drawn by the whole player on Mesa: an atlas texture of
// flat-colour cells, the sprite atlas reading its two tables from the resources, two atlas sprites
// (one moved by its sprite's pivot and its own offset, one showing a cell split in two rows) and a
// line of sprite text whose glyphs differ in width and are spaced apart. An orthographic camera 20
// units high on a 96-pixel screen makes one layout pixel an eighth of a screen pixel, so every edge
// lies on a pixel boundary and the frame read back must match the image worked out by hand exactly.
#include <gtest/gtest.h>

#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SpriteAtlas.h"
#include "Runtime/Mono/MonoManager.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"

namespace spriteframetests
{
namespace
{
constexpr int kSize = 96;

struct Rgb
{
    int r, g, b;
};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kYellow{255, 255, 0};

// The atlas's 8 x 8 texels, rows from v = 0: four 4 x 4 cells, red and green below, blue and a split
// cell above, whose lower two rows are magenta and upper two yellow.
Rgb AtlasTexel(int column, int row)
{
    if (row < 4)
        return column < 4 ? kRed : kGreen;
    if (column < 4)
        return kBlue;
    return row < 6 ? kMagenta : kYellow;
}

std::string AtlasImageHex()
{
    std::string hex;
    auto put = [&hex](int value) {
        hex += "0123456789abcdef"[value >> 4];
        hex += "0123456789abcdef"[value & 15];
    };
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
        {
            const Rgb texel = AtlasTexel(column, row);
            put(texel.r);
            put(texel.g);
            put(texel.b);
            put(255);
        }
    return hex;
}

// Fourteen fields a row: ID, quoted name, note, x, y, rect width and height, offset x and y, pivot x
// and y, width, height and one more. The split sprite's pivot x of 64 moves it 64 layout pixels right.
const char* const kSpriteTable =
    R"(red\t\"Red\"\tcell\t0\t0\t128\t128\t0\t0\t0\t0\t128\t128\t0\n)"
    R"(split\t\"Split\"\tcell\t0\t0\t128\t128\t0\t0\t64\t0\t128\t128\t0\n)"
    R"(glyphA\t\"A\"\tglyph\t0\t0\t64\t64\t0\t0\t0\t0\t64\t64\t0\n)"
    R"(glyphB\t\"B\"\tglyph\t0\t0\t64\t64\t0\t0\t0\t0\t64\t64\t0\n)";
const char* const kUvTable = R"(red\t0\t0\t0.5\t0.5\nsplit\t0.5\t0.5\t0.5\t0.5\n)"
                             R"(glyphA\t0.5\t0\t0.5\t0.5\r\nglyphB\t0\t0.5\t0.5\t0.5\n)";

const char* const kAtlasShaderJson = R"("Shader \"Test/Atlas\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" {} } )"
                                     R"(SubShader { Pass { Cull Off Lighting Off ZWrite Off )"
                                     R"(SetTexture [_MainTex] { combine texture } } } }")";

std::string Script(const std::string& className) { return className + ".script"; }

std::string Scripts()
{
    std::string entries;
    for (const char* name : {"SpriteAtlas", "AtlasSprite", "SpriteFont", "SpriteText"})
        entries += ",\n" + mesaplayer::ScriptEntry(Script(name), name, Game::kGameAssemblyName);
    return entries;
}

std::string AtlasSpriteObject(const std::string& name, const std::string& position, const std::string& fields)
{
    return R"({"name": ")" + name + R"(", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": )" + position + R"(}},
        {"class": "MeshFilter"}, {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "atlasMaterial"}]}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "AtlasSprite.script"}, "fitCollider": false, )" +
           fields + "}}]}";
}

// World (x, y) is pixel (48 + 4.8 x, 48 + 4.8 y) from the bottom.
std::string Level()
{
    const std::string objects = mesaplayer::GlobalManagers({Game::kGameAssemblyName}) + Scripts() + R"(,
      {"class": "Shader", "id": "atlasShader", "fields": {"m_Name": "Test/Atlas", "m_Script": )" +
                                kAtlasShaderJson + R"(}},
      {"class": "Texture2D", "id": "atlasTexture", "fields": {"m_Name": "Atlas", "m_Width": 8, "m_Height": 8,
       "m_CompleteImageSize": 256, "m_TextureFormat": 4, "m_MipMap": false, "m_ImageCount": 1, "m_TextureDimension": 2,
       "m_TextureSettings": {"m_FilterMode": 0}, "image data": ")" +
                                AtlasImageHex() + R"("}},
      {"class": "Material", "id": "atlasMaterial", "fields": {"m_Name": "Atlas", "m_Shader": {"ref": "atlasShader"},
       "m_SavedProperties": {"m_TexEnvs": [{"first": {"name": "_MainTex"}, "second": {
           "m_Texture": {"ref": "atlasTexture"}, "m_Scale": [1, 1], "m_Offset": [0, 0]}}]}}},
      {"class": "TextAsset", "id": "spriteTable", "fields": {"m_Name": "SpriteTable", "m_Script": ")" +
                                kSpriteTable + R"("}},
      {"class": "TextAsset", "id": "uvTable", "fields": {"m_Name": "SpriteUvTable", "m_Script": ")" + kUvTable + R"("}},
      {"class": "ResourceManager", "fields": {"m_Container": [
        {"first": "spritetable", "second": {"ref": "spriteTable"}},
        {"first": "spriteuvtable", "second": {"ref": "uvTable"}}]}})";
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
                                              "text": "ABA", "letterSpacing": 32}}]})";
    return R"({"mainData": {"objects": [)" + objects + R"(], "gameObjects": [)" + gameObjects +
           R"(]}, "defaultResources": )" + mesaplayer::DefaultResources() + "}";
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
    return kBlack;
}

TEST(SpriteFrameTest, AtlasSpritesAndSpriteTextDrawTheImageWorkedOutByHand)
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
        GTEST_SKIP() << error;
    player.Step(2);

    const mesaplayer::Frame& frame = player.LastFrame();
    ASSERT_EQ(frame.width, kSize);
    ASSERT_EQ(frame.height, kSize);
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const Rgb want = Expected(x, y);
            const mesaplayer::Pixel actual = frame.AtFromBottom(x, y);
            if ((actual.r != want.r || actual.g != want.g || actual.b != want.b) && ++wrong <= 8)
                ADD_FAILURE() << "pixel (" << x << ", " << y << " from the bottom) is " << actual.r << "," << actual.g
                              << "," << actual.b << ", expected " << want.r << "," << want.g << "," << want.b;
        }
    EXPECT_EQ(wrong, 0);
}
}  // namespace
}  // namespace spriteframetests
