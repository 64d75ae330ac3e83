// The configuration scene button of test builds drawn by the whole player on Mesa, with the
// built-in skin: with the configuration's flag set, the skin's button fills its corner rectangle
// (0, 80, 120 by 100 screen pixels from the top left, whatever the screen's size) and nothing else
// is drawn; with the flag off the frame is the camera's clear colour alone. The level has no font,
// so the caption draws no glyph.
#include <gtest/gtest.h>

#include <string>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/TestTools/ConfigSceneButton.h"
#include "Runtime/Mono/MonoManager.h"
#include "TestSupport/MesaPlayer/ImageCompare.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/RequireGL.h"
#include "tools/SceneCompiler/BuiltInGUISkin.h"

namespace configscenebuttonframetests
{
namespace
{
using Rgb = mesaplayer::ExpectedPixel;

Rgb ButtonColour()
{
    unsigned char rgb[3] = {};
    EXPECT_TRUE(GetBuiltInGUISkinTextureColor(11006, rgb));
    return {rgb[0], rgb[1], rgb[2]};
}

std::string ButtonLevel()
{
    return R"({"mainData": {"objects": [)" + mesaplayer::GlobalManagers({Game::kGameAssemblyName}) + "," +
           mesaplayer::ScriptEntry("button", "ConfigSceneButton", Game::kGameAssemblyName) + R"(],
    "gameObjects": [
      {"name": "Main Camera", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 0, 1], "orthographic": true}}]},
      {"name": "Config", "components": [{"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "button"}}}]}]},
  "defaultResources": )" +
           mesaplayer::DefaultResources() + "}";
}

// Runs the level on a screen of that size for two frames; false (with the reason) without Mesa.
bool DrawButtonFrame(int width, int height, bool flag, mesaplayer::Frame& frame, std::string& error)
{
    // Named so that the linker keeps the tool's registration.
    EXPECT_NE(Game::ConfigSceneButton::StaticClass(), nullptr);
    SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
    Game::GameConfig::Current()->FlagD = flag;
    mesaplayer::Options options;
    options.width = width;
    options.height = height;
    mesaplayer::MesaPlayer player(options);
    EXPECT_TRUE(player.Compile(ButtonLevel(), error)) << error;
    if (!player.Start(error))
        return false;
    player.Step(2);
    frame = player.LastFrame();
    Game::GameConfig::Current()->FlagD = false;
    return true;
}
}  // namespace

TEST(ConfigSceneButtonFrameTest, TheButtonFillsItsCornerRectangleOnEveryScreenSize)
{
    const Rgb button = ButtonColour();
    for (const auto& [width, height] : {std::pair{240, 200}, std::pair{400, 320}})
    {
        mesaplayer::Frame frame;
        std::string error;
        if (!DrawButtonFrame(width, height, true, frame, error))
            STOP_WITHOUT_GL() << error;
        ASSERT_EQ(frame.width, width);
        const int rows = height;
        EXPECT_EQ(mesaplayer::CountWrongPixels(frame,
                                               [&](int x, int yFromBottom) {
                                                   const int y = rows - 1 - yFromBottom;
                                                   const bool inButton = x >= 0 && x < 120 && y >= 80 && y < 180;
                                                   return inButton ? button : Rgb{0, 0, 0};
                                               }),
                  0)
            << width << " x " << height;
    }
}

TEST(ConfigSceneButtonFrameTest, WithTheFlagOffNothingIsDrawn)
{
    mesaplayer::Frame frame;
    std::string error;
    if (!DrawButtonFrame(240, 200, false, frame, error))
        STOP_WITHOUT_GL() << error;
    EXPECT_EQ(mesaplayer::CountWrongPixels(frame, [](int, int) { return Rgb{0, 0, 0}; }), 0);
}
}  // namespace configscenebuttonframetests
