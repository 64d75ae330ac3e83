// The debug panel of test builds drawn by the whole player on Mesa, with the built-in skin: its
// buttons fill their grid cells (a sixth of the screen each), an empty cell stays clear, and after
// the passes the shared skin has its own font sizes again.
#include <gtest/gtest.h>

#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/TestTools/DebugPanel.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "TestSupport/MesaPlayer/ImageCompare.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/RequireGL.h"
#include "tools/SceneCompiler/BuiltInGUISkin.h"

namespace debugpanelframetests
{
namespace
{
using Rgb = mesaplayer::ExpectedPixel;

std::string PanelLevel()
{
    return R"({"mainData": {"objects": [)" + mesaplayer::GlobalManagers({Game::kGameAssemblyName}) + "," +
           mesaplayer::ScriptEntry("panel", "DebugPanel", Game::kGameAssemblyName) + R"(],
    "gameObjects": [
      {"name": "Main Camera", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 0, 1], "orthographic": true}}]},
      {"name": "Panel", "components": [{"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "panel"}}}]}]},
  "defaultResources": )" +
           mesaplayer::DefaultResources() + "}";
}
}  // namespace

TEST(DebugPanelFrameTest, ButtonsFillTheirCellsAndTheSkinKeepsItsFontSizes)
{
    // Named so that the linker keeps the tool's registration.
    EXPECT_NE(Game::DebugPanel::StaticClass(), nullptr);
    SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
    mesaplayer::Options options;
    options.width = 240;
    options.height = 240;
    mesaplayer::MesaPlayer player(options);
    std::string error;
    ASSERT_TRUE(player.Compile(PanelLevel(), error)) << error;
    if (!player.Start(error))
        STOP_WITHOUT_GL() << error;
    player.Step(3);
    const mesaplayer::Frame frame = player.LastFrame();
    unsigned char rgb[3] = {};
    ASSERT_TRUE(GetBuiltInGUISkinTextureColor(11006, rgb));
    const Rgb button{rgb[0], rgb[1], rgb[2]};
    // Cells of 40 pixels from the top left: (0, 2) holds a button, (2, 1) none (the pointer rests on
    // the corner cell, which shows its hover state).
    EXPECT_EQ(mesaplayer::CountWrongPixels(frame,
                                           [&](int x, int yFromBottom) {
                                               const int y = 239 - yFromBottom;
                                               if (x >= 5 && x < 35 && y >= 85 && y < 115)
                                                   return button;
                                               if (x >= 85 && x < 115 && y >= 45 && y < 75)
                                                   return Rgb{0, 0, 0};
                                               return Rgb{0, 0, 0, 255};
                                           }),
              0);
    managed::Ref<ZelvoEngine::GUISkin> skin = ZelvoEngine::GUIUtility::GetDefaultSkin();
    ASSERT_TRUE(skin);
    const int panelSize = 240 * 2 / 100;
    EXPECT_NE(skin->get_button()->get_fontSize(), panelSize) << "the panel's size lasted only for its drawing";
    EXPECT_NE(skin->get_label()->get_fontSize(), panelSize);
}
}  // namespace debugpanelframetests
