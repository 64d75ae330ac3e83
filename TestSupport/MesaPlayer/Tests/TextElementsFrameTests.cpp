// Text and screen-space elements in the player, headless on Mesa: an orthographic camera with a
// GUI layer renders a text mesh of the level, then its GUI elements, a flat-coloured texture and a
// text in front of it, both texts in a box-glyph font. The frame read back through the player loop
// is compared with the image worked out by hand; glyph coverage is exactly 0 or 255, so every pixel
// compares exactly.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TestSupport/MesaPlayer/ImageCompare.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/RequireGL.h"
#include "tools/TrueTypeFixture/TrueTypeFixtureWriter.h"

namespace textelementsframetests
{
namespace
{
constexpr int kSize = 64;

// A face whose 'A' is an 8 x 12 box on the baseline, 10 wide with its spacing: at size 16, 64 font
// units to the pixel.
std::vector<char> BoxGlyphFont()
{
    BoxFontFace face;
    face.familyName = "Element Boxes";
    BoxGlyph a;
    a.code = 'A';
    a.x1 = 8 * 64;
    a.y1 = 12 * 64;
    a.advance = 10 * 64;
    face.glyphs = {a};
    return WriteBoxFont(face);
}

bool WriteBytes(const std::string& path, const std::vector<char>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// The built-in font (size 16, ascent 12, lines 16 apart) from the box font, its material drawing
// the glyph texture, and the four GUI shaders come with the default resources.
std::string FontResources(const std::string& fontFile)
{
    return R"({"class": "Shader", "id": "fontShader", "localID": 10101, "fields": {"m_Name": "Font",
               "m_Script": {"textFile": ")" MESA_PLAYER_TEST_SHADER_FOLDER R"(/Font.shader"}}},
      {"class": "Texture2D", "id": "fontTexture", "localID": 10103, "fields": {"m_Name": "Font Texture",
       "m_Width": 1, "m_Height": 1, "m_CompleteImageSize": 1, "m_TextureFormat": 1, "m_ImageCount": 1,
       "m_TextureDimension": 2, "image data": "00"}},
      {"class": "Material", "id": "fontMaterial", "localID": 10100, "fields": {"m_Name": "Font Material",
       "m_Shader": {"ref": "fontShader"}, "m_SavedProperties": {"m_TexEnvs": [{"first": {"name": "_MainTex"},
       "second": {"m_Texture": {"ref": "fontTexture"}, "m_Scale": [1, 1], "m_Offset": [0, 0]}}]}}},
      {"class": "Font", "id": "font", "localID": 10102, "fields": {"m_Name": "Arial", "m_ConvertCase": -2,
       "m_FontSize": 16, "m_LineSpacing": 16, "m_Ascent": 12, "m_DefaultMaterial": {"ref": "fontMaterial"},
       "m_Texture": {"ref": "fontTexture"}, "m_FontData": {"textFile": ")" +
           fontFile + R"("}, "m_FontNames": ["Element Boxes"]}})";
}

// Colours as a text stores them: red in the lowest byte.
constexpr unsigned kYellow = 0xFF00FFFFu;
constexpr unsigned kGreen = 0xFF00FF00u;

// The camera (16 pixels a unit, its centre at pixel (32, 32)) with its GUI layer; a text mesh "A"
// at one font pixel to a screen pixel (its character size times the font's 0.1 is 1/16 of a unit)
// anchored lower right at world (-0.5, -1); a 2 x 2 texture of (64, 128, 255) at viewport
// (0.6875, 0.75) with an inset of 24 x 24 pixels about it; a text "AA" anchored middle centre at
// the same point moved by (2, -1) pixels, nearer than the texture, so drawn over it.
std::string Level(const std::string& fontFile)
{
    return R"({"mainData": {"objects": [)" + mesaplayer::GlobalManagers({}) + R"(,
      {"class": "Texture2D", "id": "flat", "fields": {"m_Name": "Flat", "m_Width": 2, "m_Height": 2,
       "m_CompleteImageSize": 16, "m_TextureFormat": 4, "m_MipMap": false, "m_ImageCount": 1,
       "m_TextureDimension": 2, "m_TextureSettings": {"m_FilterMode": 0},
       "image data": "4080ffff4080ffff4080ffff4080ffff"}}],
    "gameObjects": [
      {"name": "Main Camera", "fields": {"m_Tag": 5}, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 0, 1],
                                       "orthographic": true, "orthographic size": 2}},
        {"class": "GUILayer"}]},
      {"name": "Label", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [-0.5, -1, 0]}},
        {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "fontMaterial"}]}},
        {"class": "TextMesh", "fields": {"m_Text": "A", "m_CharacterSize": 0.625, "m_Anchor": 8, "m_Font": {"ref": "font"},
                                         "m_Color": {"rgba": )" +
           std::to_string(kGreen) + R"(}}}]},
      {"name": "Panel", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0.6875, 0.75, 0], "m_LocalScale": [0, 0, 1]}},
        {"class": "GUITexture", "fields": {"m_Texture": {"ref": "flat"}, "m_Color": [1, 1, 1, 1],
                                           "m_PixelInset": [-12, -12, 24, 24]}}]},
      {"name": "Caption", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0.6875, 0.75, 1]}},
        {"class": "GUIText", "fields": {"m_Text": "AA", "m_Font": {"ref": "font"}, "m_Anchor": 4,
                                        "m_PixelOffset": [2, -1],
                                        "m_Color": {"rgba": )" +
           std::to_string(kYellow) + R"(}}}]}]},
  "defaultResources": )" +
           mesaplayer::DefaultResources(FontResources(fontFile)) + "}";
}

// By hand, rows from the bottom. A line is 16 rows: a glyph's box spans its first 12 rows, over
// the 4 rows below the baseline, and 8 columns from its pen; "A" advances 10 and "AA" 20.
mesaplayer::ExpectedPixel Expected(int x, int y)
{
    auto in = [x, y](int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
    // The text: its line's centre at pixel (44 + 2, 48 - 1), so from 36 across and 55 down.
    if (in(36, 43, 44, 55) || in(46, 43, 54, 55))
        return {255, 255, 0};
    // The texture: centred on pixel (44, 48), 24 pixels a side.
    if (in(32, 36, 56, 60))
        return {64, 128, 255};
    // The text mesh: world (-0.5, -1) is pixel (24, 16), the line's lower right corner.
    if (in(14, 20, 22, 32))
        return {0, 255, 0};
    return {0, 0, 0};
}

TEST(TextElementsFrameTest, TextMeshAndGUIElementsDrawTheFrameWorkedOutByHand)
{
    mesaplayer::Options options;
    options.width = options.height = kSize;
    mesaplayer::MesaPlayer player(options);
    const std::string fontFile = player.File("Boxes.ttf");
    ASSERT_TRUE(WriteBytes(fontFile, BoxGlyphFont()));
    std::string error;
    ASSERT_TRUE(player.Compile(Level(fontFile), error)) << error;
    if (!player.Start(error))
        STOP_WITHOUT_GL() << error;
    player.Step(2);

    const mesaplayer::Frame& frame = player.LastFrame();
    ASSERT_EQ(frame.width, kSize);
    ASSERT_EQ(frame.height, kSize);
    EXPECT_EQ(mesaplayer::CountWrongPixels(frame, Expected), 0);
}
}  // namespace
}  // namespace textelementsframetests
