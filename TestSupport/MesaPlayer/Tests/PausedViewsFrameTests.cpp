// The platform's views over a paused engine, as a screen of the shell's own pauses it, through
// OpenGL ES and through Metal: each repaint shows the engine's last frame with the views as they
// are now, so a view that changes shows its change and one that goes leaves the screen.
#include <gtest/gtest.h>

#include <string>

#include "Classes/ZelvoAppController.h"
#include "Classes/UI/ZelvoView.h"
#include "TestSupport/MesaPlayer/MesaPlayer.h"
#include "TestSupport/RequireGL.h"

namespace pausedviewsframetests
{
namespace
{
// A 64 x 64 screen cleared blue by its camera.
std::string Level()
{
    return R"({"mainData": {"objects": [)" + mesaplayer::GlobalManagers({}) + R"(],
    "gameObjects": [
      {"name": "Main Camera", "components": [
        {"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
        {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 1, 1], "orthographic": true}}]}]},
  "defaultResources": )" +
           mesaplayer::DefaultResources() + "}";
}

bool Is(const mesaplayer::Pixel& pixel, int r, int g, int b) { return pixel.r == r && pixel.g == g && pixel.b == b; }
}  // namespace

TEST(PausedViewsFrameTest, RepaintsOverAPausedEngineShowTheViewsAsTheyAreNow)
{
    for (const bool metal : {false, true})
    {
        SCOPED_TRACE(metal ? "Metal" : "OpenGL ES");
        mesaplayer::Options options;
        options.width = 64;
        options.height = 64;
        options.metal = metal;
        mesaplayer::MesaPlayer player(options);
        std::string error;
        ASSERT_TRUE(player.Compile(Level(), error)) << error;
        if (!player.Start(error))
            STOP_WITHOUT_GL() << error;
        uikit::View* main = GetMainView();
        ASSERT_NE(main, nullptr);
        uikit::View badge(uikit::Rect{8, 8, 16, 16});
        badge.SetBackgroundColor(uikit::Color{0, 1, 0, 1});
        main->AddSubview(&badge);
        player.Step(2);
        ASSERT_TRUE(Is(player.LastFrame().At(16, 16), 0, 255, 0));
        ASSERT_TRUE(Is(player.LastFrame().At(40, 40), 0, 0, 255));

        player.SetEnginePaused(true);
        badge.SetBackgroundColor(uikit::Color{1, 0, 0, 1});
        const uint64_t presented = player.PresentedFrames();
        player.Step(1);
        EXPECT_EQ(player.PresentedFrames(), presented + 1) << "the paused frame was shown again";
        EXPECT_TRUE(Is(player.LastFrame().At(16, 16), 255, 0, 0)) << "the view's change";
        EXPECT_TRUE(Is(player.LastFrame().At(40, 40), 0, 0, 255)) << "the engine's kept frame";

        badge.RemoveFromSuperview();
        player.Step(1);
        EXPECT_TRUE(Is(player.LastFrame().At(16, 16), 0, 0, 255)) << "the view that went";
        player.Step(1);
        EXPECT_EQ(player.PresentedFrames(), presented + 2) << "with no view to change, nothing is shown again";
        player.SetEnginePaused(false);
    }
}
}  // namespace pausedviewsframetests
