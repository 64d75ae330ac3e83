// The platform's views over the game in the development player, on a level of a camera and the
// views tool: through Metal, the written frames, their digests and the screenshot hold the views as
// on OpenGL ES; in a real window of an X server of the test's own, a click on the drawn button
// reaches the button and not the game, a click beside the views reaches the game, and keys typed
// after a click on the text field reach the field.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/FrameDigestWriter.h"
#include "Game/TestTools/ViewsOverGame.h"
#include "TestSupport/FrameDigests.h"
#include "TestSupport/PNG/DecodedPNG.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/VirtualDisplay/VirtualDisplay.h"
#include "TestSupport/WaitFor.h"

namespace viewsovergameplayertests
{
using Game::ViewsOverGame;
using testsupport::DecodedPNG;
using testsupport::ProgramRun;

// The camera's clear colour (0.2, 0.45, 0.8) as the frame has it.
const std::vector<uint8_t> kGameColour{51, 115, 204, 255};

const char* const kLevel = R"({"mainData": {"objects": [
  {"class": "PlayerSettings"}, {"class": "InputManager"}, {"class": "TimeManager"}, {"class": "QualitySettings"},
  {"class": "GraphicsSettings"}, {"class": "TagManager"}, {"class": "BuildSettings", "fields": {"m_Version": "4.6.9f1"}},
  {"class": "MonoManager", "fields": {"m_AssemblyNames": ["ZelvoEngine.dll", "GameScripts.dll"], "m_Scripts": [{"ref": "views"}]}},
  {"class": "MonoScript", "id": "views", "fields": {"m_Name": "ViewsOverGame", "m_ClassName": "ViewsOverGame",
                                                    "m_AssemblyName": "GameScripts.dll"}}],
  "gameObjects": [
    {"name": "Camera", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
      {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0.2, 0.45, 0.8, 1], "orthographic": true}}]},
    {"name": "Views", "components": [{"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "views"}}}]}]}})";

class ViewsOverGamePlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::ofstream(m_Folder.File("views.json")) << kLevel;
        const ProgramRun compiled = testsupport::RunProgram(
            {SCENE_COMPILER_PROGRAM, m_Folder.File("views.json"), Bundle() + "/Data"}, m_Folder.Path(), {});
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    }

    std::string Bundle() const { return m_Folder.File("Bundle"); }
    std::vector<std::string> Environment() const
    {
        return {"XDG_DATA_HOME=" + m_Folder.File("home"), "HOME=" + m_Folder.Path(), "SDL_AUDIODRIVER=dummy"};
    }

    testsupport::TempDirectory m_Folder;
};

// A window point inside the panel.
int PanelX(double x) { return static_cast<int>(ViewsOverGame::kPanelX + x); }
int PanelY(double y) { return static_cast<int>(ViewsOverGame::kPanelY + y); }

TEST_F(ViewsOverGamePlayerTest, ThroughMetalFramesDigestsAndTheScreenshotHoldTheViewsAsOnOpenGLES)
{
    constexpr int kFrames = 4;
    constexpr int kShotFrame = 3;
    const char* const devices[2] = {"gles", "metal"};
    DecodedPNG frames[2];
    for (int r = 0; r < 2; ++r)
    {
        const std::string name = devices[r];
        std::vector<std::string> arguments = {DEVELOPMENT_PLAYER_PROGRAM, "--headless", "--frames", std::to_string(kFrames),
                                              "--png", m_Folder.File(name), "--frame-digests", m_Folder.File(name + ".digests"),
                                              "--screenshot", std::to_string(kShotFrame), m_Folder.File(name + "-shot.png"),
                                              "--bundle", Bundle(), "-fixedDeltaTime", "0.02"};
        if (name == "metal")
            arguments.insert(arguments.begin() + 1, "--metal");
        const ProgramRun played = testsupport::RunProgram(arguments, m_Folder.Path(), Environment());
        ASSERT_EQ(played.exitCode, 0) << played.output;
        ASSERT_NE(played.output.find("ViewsOverGame: the views are up"), std::string::npos) << played.output;
        DecodedPNG& frame = frames[r];
        ASSERT_TRUE(testsupport::DecodePNGFile(m_Folder.File(name + "/frame-000003.png"), frame)) << name;

        // The panel's fill, its border, the picture's red quarter and the game around them.
        const std::vector<uint8_t> fill{ViewsOverGame::kPanelRed, ViewsOverGame::kPanelGreen, ViewsOverGame::kPanelBlue, 255};
        EXPECT_EQ(frame.Pixel(PanelX(200), PanelY(100)), fill) << name;
        EXPECT_EQ(frame.Pixel(PanelX(1), PanelY(100)), (std::vector<uint8_t>{26, 51, 153, 255})) << name << ": the border";
        EXPECT_EQ(frame.Pixel(PanelX(22), PanelY(62)), (std::vector<uint8_t>{255, 0, 0, 255})) << name << ": the picture";
        EXPECT_EQ(frame.Pixel(PanelX(1), PanelY(1)), kGameColour) << name << ": the rounded corner";
        EXPECT_EQ(frame.Pixel(700, 500), kGameColour) << name;

        // The digest of the frame is that of its pixels, views and all.
        std::vector<std::string> digests;
        ASSERT_TRUE(testsupport::ReadFrameDigests(m_Folder.File(name + ".digests"), digests));
        ASSERT_EQ(digests.size(), static_cast<size_t>(kFrames)) << name;
        const std::string line = FrameDigestLine(kShotFrame, frame.width, frame.height,
                                                 DigestOfFrame(frame.rgba.data(), frame.width, frame.height, false));
        EXPECT_EQ(line, std::to_string(kShotFrame) + " " + digests[kShotFrame - 1]) << name;

        // The screenshot is the frame as presented, without alpha.
        DecodedPNG shot;
        ASSERT_TRUE(testsupport::DecodePNGFile(m_Folder.File(name + "-shot.png"), shot)) << name << ": " << played.output;
        ASSERT_EQ(shot.width, frame.width);
        ASSERT_EQ(shot.height, frame.height);
        int unlike = 0;
        for (size_t i = 0; i < shot.rgba.size(); i += 4)
            unlike += shot.rgba[i] != frame.rgba[i] || shot.rgba[i + 1] != frame.rgba[i + 1] || shot.rgba[i + 2] != frame.rgba[i + 2];
        EXPECT_EQ(unlike, 0) << name << ": screenshot pixels unlike the presented frame";
    }
    testsupport::ExpectSameFrames(m_Folder.File("gles.digests"), m_Folder.File("metal.digests"), kFrames);
}

// Waits for a line of the player's output; the output so far when it does not come.
::testing::AssertionResult Says(const testsupport::StartedProgram& player, const std::string& line)
{
    if (testsupport::WaitFor([&] { return player.Output().find(line) != std::string::npos; }, 60))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << line << "\" in: " << player.Output();
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(ViewsOverGamePlayerTest, InAWindowClicksReachTheViewOnTopAndTypingReachesTheFocusedField)
{
    testsupport::VirtualDisplay display(m_Folder.Path());
    if (display.Name().empty())
        GTEST_SKIP() << "no X server of our own can start here";
    std::vector<std::string> environment = Environment();
    environment.push_back("DISPLAY=" + display.Name());
    testsupport::StartedProgram player({DEVELOPMENT_PLAYER_PROGRAM, "--bundle", Bundle()}, m_Folder.Path(), environment);
    ASSERT_TRUE(player.Started());
    const unsigned long window = display.WaitForTitledWindow(120);
    ASSERT_NE(window, 0u) << "no window on the display: " << player.Output();
    ASSERT_TRUE(Says(player, "ViewsOverGame: the views are up"));

    const int buttonX = PanelX(ViewsOverGame::kButtonX + ViewsOverGame::kButtonWidth / 2);
    const int buttonY = PanelY(ViewsOverGame::kButtonY + ViewsOverGame::kButtonHeight / 2);
    ASSERT_TRUE(display.PressButton(window, buttonX, buttonY));
    ASSERT_TRUE(Says(player, "ViewsOverGame: the button is held"));
    ASSERT_TRUE(display.ReleaseButton(window, buttonX, buttonY));
    ASSERT_TRUE(Says(player, "ViewsOverGame: the button took a press"));
    EXPECT_EQ(Count(player.Output(), "the game took a press"), 0u) << "the button's press reached the game";

    // Beside the views the game takes the press (the engine's y counts from the bottom).
    ASSERT_TRUE(display.PressButton(window, 700, 500));
    ASSERT_TRUE(Says(player, "ViewsOverGame: the game took a press at (700, 140)"));
    ASSERT_TRUE(display.ReleaseButton(window, 700, 500));

    const int fieldX = PanelX(ViewsOverGame::kFieldX + ViewsOverGame::kFieldWidth / 2);
    const int fieldY = PanelY(ViewsOverGame::kFieldY + ViewsOverGame::kFieldHeight / 2);
    ASSERT_TRUE(display.PressButton(window, fieldX, fieldY));
    ASSERT_TRUE(display.ReleaseButton(window, fieldX, fieldY));
    ASSERT_TRUE(Says(player, "ViewsOverGame: the field has the keyboard"));
    for (const char* key : {"a", "b", "x", "BackSpace", "c", "Return"})
        ASSERT_TRUE(display.TypeKey(window, key)) << key;
    EXPECT_TRUE(Says(player, "ViewsOverGame: the field returned \"abc\""));
    EXPECT_EQ(Count(player.Output(), "the game took a press"), 1u) << "a click on the views reached the game";

    const ProgramRun ended = player.Stop(SIGTERM);
    EXPECT_EQ(ended.exitCode, 0) << ended.output;
}
}  // namespace viewsovergameplayertests
