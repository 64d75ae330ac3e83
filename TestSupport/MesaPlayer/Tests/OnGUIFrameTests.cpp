// OnGUI in the player, headless on Mesa: a script behaviour draws a box, a button, a laid-out
// group of a label and a button and a window over the box, with the built-in skin (written into
// the default resources by the scene compiler) and a box-glyph font as the skin's font. The frames
// run through the player loop and are compared with colours worked out by hand; a press and a
// release queued as the shell queues touches make the button answer once, in the frame of the
// release, and the used mouse reaches the mouse messages, which then leave the collider under the
// button alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Rendering/Resources.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/RequireGL.h"
#include "tools/SceneCompiler/BuiltInGUISkin.h"
#include "tools/TrueTypeFixture/TrueTypeFixtureWriter.h"

namespace onguiframetests
{
namespace ze = ZelvoEngine;
using ze::GUI;
using ze::GUIContent;
using ze::GUILayout;
using ze::Rect;
constexpr const char* kAssembly = "OnGUIFrameTestScripts.dll";

managed::Ref<managed::String> Str(const char* text) { return managed::String::FromUtf8(text); }

// The panel: the layout group at the top-left corner, a box at the right with a window over it,
// and a button below.
class Panel : public ze::MonoBehaviour
{
    MANAGED_CLASS(Panel, ze::MonoBehaviour)
public:
    static int s_Clicks, s_WindowClicks;

    static void WindowBody(int32_t)
    {
        if (GUI::Button(Rect{4, 8, 16, 10}, Str("")))
            ++s_WindowClicks;
    }

    void OnGUI()
    {
        managed::Ref<ze::GUISkin> skin = GUI::get_skin();
        // The box-glyph font is the built-in font of this level's resources.
        if (!skin->get_font())
            skin->set_font(managed::As<ze::Font>(ze::Resources::GetBuiltinResource(managed::TypeObjectOf<ze::Font>(),
                                                                                    Str("Arial.ttf"))));
        GUI::Box(Rect{44, 4, 48, 36}, GUIContent::get_none(), skin->get_box());
        if (GUI::Button(Rect{8, 64, 40, 24}, Str("")))
            ++s_Clicks;
        GUILayout::BeginVertical(GUIContent::get_none(), skin->get_box(), nullptr);
        GUILayout::Label(Str("A"), nullptr);
        GUILayout::Button(Str("A"), nullptr);
        GUILayout::EndVertical();
        GUI::Window(1, Rect{60, 16, 30, 30}, GUI::WindowFunction::FromFunction(&WindowBody), Str(""));
    }
};
int Panel::s_Clicks = 0;
int Panel::s_WindowClicks = 0;

// On the collider that fills the view: the mouse messages it was sent.
class MouseTarget : public ze::MonoBehaviour
{
    MANAGED_CLASS(MouseTarget, ze::MonoBehaviour)
public:
    static int s_Downs;
    void OnMouseDown() { ++s_Downs; }

};
int MouseTarget::s_Downs = 0;
}  // namespace onguiframetests

MANAGED_REGISTER(onguiframetests::Panel, onguiframetests::kAssembly, "", "Panel")
{
    MANAGED_METHOD(OnGUI);
}

MANAGED_REGISTER(onguiframetests::MouseTarget, onguiframetests::kAssembly, "", "MouseTarget")
{
    MANAGED_METHOD(OnMouseDown);
}

namespace onguiframetests
{
namespace
{
constexpr int kSize = 96;

struct Rgb
{
    int r, g, b;
};

Rgb SkinColor(int localID)
{
    unsigned char rgb[3] = {};
    EXPECT_TRUE(GetBuiltInGUISkinTextureColor(localID, rgb));
    return {rgb[0], rgb[1], rgb[2]};
}

// A face whose 'A' is an 8 x 12 box on the baseline, 10 wide with its spacing: at size 16, 64 font
// units to the pixel.
std::vector<char> BoxGlyphFont()
{
    BoxFontFace face;
    face.familyName = "Frame Boxes";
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

// The built-in font (ascent 12, lines 16 apart) with its material and texture, from the box font.
std::string FontResources(const std::string& fontFile)
{
    return R"({"class": "Shader", "id": "fontShader", "localID": 10101, "fields": {"m_Name": "Font",
               "m_Script": {"textFile": ")" MESA_PLAYER_TEST_SHADER_FOLDER R"(/Font.shader"}}},
      {"class": "Texture2D", "id": "fontTexture", "localID": 10103, "fields": {"m_Name": "Font Texture",
       "m_Width": 1, "m_Height": 1, "m_CompleteImageSize": 1, "m_TextureFormat": 1, "m_ImageCount": 1,
       "m_TextureDimension": 2, "image data": "00"}},
      {"class": "Material", "id": "fontMaterial", "localID": 10100, "fields": {"m_Name": "Font Material",
       "m_Shader": {"ref": "fontShader"}}},
      {"class": "Font", "localID": 10102, "fields": {"m_Name": "Arial", "m_ConvertCase": -2, "m_FontSize": 16,
       "m_LineSpacing": 16, "m_Ascent": 12, "m_DefaultMaterial": {"ref": "fontMaterial"},
       "m_Texture": {"ref": "fontTexture"}, "m_FontData": {"textFile": ")" +
           fontFile + R"("}, "m_FontNames": ["Frame Boxes"]}})";
}

// A camera clearing to black, the panel's behaviour, and a collider in front of the camera that
// covers the whole view, with the mouse messages on.
std::string Level(const std::string& fontFile)
{
    return R"({"mainData": {"objects": [)" + mesaplayer::GlobalManagers({kAssembly}, true) + "," +
           mesaplayer::ScriptEntry("panel", "Panel", kAssembly) + "," +
           mesaplayer::ScriptEntry("target", "MouseTarget", kAssembly) + R"(],
    "gameObjects": [
      {"name": "Main Camera", "fields": {"m_Tag": 5}, "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 0, 1],
                                       "orthographic": true, "orthographic size": 3}}]},
      {"name": "Panel", "components": [{"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "panel"}}}]},
      {"name": "Target", "components": [
        {"class": "BoxCollider", "fields": {"m_Size": [20, 20, 1]}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "target"}}}]}]},
  "defaultResources": )" +
           mesaplayer::DefaultResources(FontResources(fontFile)) + "}";
}

// By hand, in GUI space (rows from the top). The laid-out group stands at the top-left corner with
// the box style's padding 4: the label (the glyph's 10 plus padding 2 and 2 wide, a 16-pixel line
// plus padding 3 and 3 high), then one margin 4 below, the button (padding 6 around the glyph, as
// high as the label); 30 x 56 in all. Label text starts at its padding, button text is centred;
// glyphs are 8 x 12 boxes under a 12-pixel ascent. `text` marks the light grey text (0.9 of 255).
Rgb ExpectedFrame(int x, int y, bool pressed, bool& text)
{
    auto in = [x, y](int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
    const Rgb box = SkinColor(11001), button = SkinColor(11006), window = SkinColor(11023);
    text = in(6, 7, 14, 19) || in(10, 33, 18, 45);
    if (text)
        return {229, 229, 229};
    if (in(4, 30, 26, 52))
        return button;
    if (in(0, 0, 30, 56))
        return box;
    if (in(64, 24, 80, 34))
        return button;  // the window's button, at 4, 8 inside the window
    if (in(60, 16, 90, 46))
        return window;  // in front of the box
    if (in(44, 4, 92, 40))
        return box;
    if (in(8, 64, 48, 88))
        return pressed ? SkinColor(11002) : button;
    return {0, 0, 0};
}

int CountWrongPixels(const mesaplayer::Frame& frame, bool pressed)
{
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            bool text = false;
            const Rgb expected = ExpectedFrame(x, y, pressed, text);
            const mesaplayer::Pixel actual = frame.At(x, y);
            // Text is 229.5 of 255: either neighbour is right.
            const int tolerance = text ? 1 : 0;
            if ((std::abs(actual.r - expected.r) > tolerance || std::abs(actual.g - expected.g) > tolerance ||
                 std::abs(actual.b - expected.b) > tolerance) &&
                ++wrong <= 8)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << actual.r << "," << actual.g << ","
                              << actual.b << ", expected " << expected.r << "," << expected.g << "," << expected.b;
        }
    return wrong;
}

TEST(OnGUIFrameTest, OnGUIDrawsWhereWorkedOutAndTheButtonAnswersItsReleaseOnce)
{
    Panel::s_Clicks = Panel::s_WindowClicks = 0;
    MouseTarget::s_Downs = 0;
    mesaplayer::Options options;
    options.width = options.height = kSize;
    mesaplayer::MesaPlayer player(options);
    const std::string fontFile = player.File("Boxes.ttf");
    ASSERT_TRUE(WriteBytes(fontFile, BoxGlyphFont()));
    std::string error;
    ASSERT_TRUE(player.Compile(Level(fontFile), error)) << error;
    if (!player.Start(error))
        STOP_WITHOUT_GL() << error;
    player.Step();
    EXPECT_EQ(CountWrongPixels(player.LastFrame(), false), 0);

    // A press over the button is used by the GUI: the button shows pressed and the collider under it
    // hears nothing; the release answers true once, in its own frame.
    player.MouseDown(20, 70);
    player.Step();
    EXPECT_EQ(Panel::s_Clicks, 0);
    EXPECT_EQ(CountWrongPixels(player.LastFrame(), true), 0);
    player.MouseUp(21, 71);
    player.Step();
    EXPECT_EQ(Panel::s_Clicks, 1);
    player.Step(2);
    EXPECT_EQ(Panel::s_Clicks, 1);
    EXPECT_EQ(Panel::s_WindowClicks, 0);
    EXPECT_EQ(MouseTarget::s_Downs, 0) << "the used mouse kept the press from the collider";

    // The finger has left the screen, so the GUI hovers nothing: a tap on nothing of the GUI reaches
    // the collider as a mouse message.
    player.MouseDown(70, 80);
    player.Step();
    player.MouseUp(70, 80);
    player.Step();
    EXPECT_EQ(MouseTarget::s_Downs, 1);
    EXPECT_EQ(Panel::s_Clicks, 1);
}
}  // namespace
}  // namespace onguiframetests
