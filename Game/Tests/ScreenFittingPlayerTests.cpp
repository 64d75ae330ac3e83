// Fitting the 4:3 layout to the screen in the player: the interface camera letterboxed on screens
// narrower than 4:3, and an object kept a fixed number of layout pixels from the right edge, as the
// screen changes size under them.
#include <gtest/gtest.h>

#include <string>

#include "Classes/ShellScreen.h"
#include "Game/Framework/GameTags.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/CameraAspectFitter.h"
#include "Game/Utility/ScreenEdgeAnchor.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Screen.h"

using ZelvoEngine::Rect;
using ZelvoEngine::Vector3;

namespace screenfittingtests
{
constexpr float kCameraX = 3;

// The interface camera at x 3 with the aspect fitter on it.
std::string FittedInterfaceCamera()
{
    return R"({"name": "Interface Camera", "fields": {"m_Tag": )" +
           std::to_string(gametest::TagValue(Game::kInterfaceCameraTag)) +
           R"(}, "components": [{"class": "Transform", "fields": {"m_LocalPosition": [)" + std::to_string(kCameraX) +
           R"(, 0, -10]}},
              {"class": "Camera", "fields": {"orthographic": true, "orthographic size": 10,
               "near clip plane": 0.3, "far clip plane": 1000}},
              {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "CameraAspectFitter.script"}}}]})";
}

struct ScreenCase
{
    int width, height;
    Rect viewport;  // from a camera whose viewport was (0.1, 0.2, 0.8, 0.5)
    float anchorX;  // right edge, offset -100 layout pixels
};
}  // namespace screenfittingtests

using namespace screenfittingtests;

class ScreenFittingPlayerTest : public gametest::GamePlayerTest
{
};

TEST_F(ScreenFittingPlayerTest, TheCameraLetterboxesAndTheAnchorFollowsTheRightEdgeAsTheScreenChanges)
{
    ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
        {"CameraAspectFitter", "ScreenEdgeAnchor"},
        FittedInterfaceCamera() + "," +
            gametest::ScriptObject("Anchored", "ScreenEdgeAnchor", R"("side": 1, "edgeOffset": -100)"))));
    ASSERT_NO_FATAL_FAILURE(Start());
    managed::Ref<Game::CameraAspectFitter> fitter = Find<Game::CameraAspectFitter>("Interface Camera");
    managed::Ref<Game::ScreenEdgeAnchor> anchor = Find<Game::ScreenEdgeAnchor>("Anchored");
    ASSERT_TRUE(fitter);
    ASSERT_TRUE(anchor);
    managed::Ref<ZelvoEngine::Camera> camera = fitter->GetComponent<ZelvoEngine::Camera>();
    ASSERT_TRUE(camera);
    anchor->get_transform()->set_position(Vector3(0, 2, 5));

    // The edge lies 10 * W / H world units from the camera; 100 layout pixels are 100 * 20 / 768 = 2.6042.
    const ScreenCase cases[] = {
        // 5:4: the 4:3 layout fits in 0.9375 of the height, with equal bars; x and width kept.
        {1280, 1024, Rect(0.1f, 0.03125f, 0.8f, 0.9375f), kCameraX + 12.5f - 2.6042f},
        // 4:3 and wider: the full screen.
        {1024, 768, Rect(0, 0, 1, 1), kCameraX + 13.3333f - 2.6042f},
        {1920, 1080, Rect(0, 0, 1, 1), kCameraX + 17.7778f - 2.6042f},
        // A tall screen: 3:4 keeps 0.5625 of the height.
        {768, 1024, Rect(0.1f, 0.21875f, 0.8f, 0.5625f), kCameraX + 7.5f - 2.6042f},
    };
    for (const ScreenCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        camera->set_rect(Rect(0.1f, 0.2f, 0.8f, 0.5f));
        SetRenderingScreenSize(c.width, c.height);
        ASSERT_EQ(ZelvoEngine::Screen::get_width(), c.width);
        ASSERT_EQ(ZelvoEngine::Screen::get_height(), c.height);
        RunFrames(1);

        const Rect viewport = camera->get_rect();
        EXPECT_NEAR(viewport.x, c.viewport.x, 1e-5f);
        EXPECT_NEAR(viewport.y, c.viewport.y, 1e-5f);
        EXPECT_NEAR(viewport.width, c.viewport.width, 1e-5f);
        EXPECT_NEAR(viewport.height, c.viewport.height, 1e-5f);
        const Vector3 at = anchor->get_transform()->get_position();
        EXPECT_NEAR(at.x, c.anchorX, 1e-3f);
        EXPECT_EQ(at.y, 2.0f) << "only x moves";
        EXPECT_EQ(at.z, 5.0f);

        // The same screen again: neither touches what was set since.
        camera->set_rect(Rect(0.25f, 0.25f, 0.5f, 0.5f));
        anchor->get_transform()->set_position(Vector3(-1, 2, 5));
        RunFrames(1);
        const Rect kept = camera->get_rect();
        EXPECT_EQ(kept.x, 0.25f);
        EXPECT_EQ(kept.y, 0.25f);
        EXPECT_EQ(kept.width, 0.5f);
        EXPECT_EQ(kept.height, 0.5f);
        EXPECT_EQ(anchor->get_transform()->get_position().x, -1.0f);
    }
}

TEST_F(ScreenFittingPlayerTest, IsNarrowerThanAllowsOneHundredthBelowTheAspect)
{
    ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"ScreenEdgeAnchor"}, gametest::ScriptObject("Anchored", "ScreenEdgeAnchor"))));
    ASSERT_NO_FATAL_FAILURE(Start());
    struct Case
    {
        int width, height;
        float a, b;
        bool narrower;
    };
    const Case cases[] = {
        {1024, 768, 4, 3, false},     // 4:3 is not narrower than itself
        {1280, 1024, 4, 3, true},     // 5:4 is
        {1024, 768, 1.34f, 1, false}, // within a hundredth below the aspect
        {1024, 768, 1.35f, 1, true},  // more than a hundredth below
        {1920, 1080, 4, 3, false},
    };
    for (const Case& c : cases)
    {
        SetRenderingScreenSize(c.width, c.height);
        ASSERT_EQ(ZelvoEngine::Screen::get_width(), c.width);
        EXPECT_EQ(Game::ScreenEdgeAnchor::IsNarrowerThan(c.a, c.b), c.narrower)
            << c.width << " x " << c.height << " against " << c.a << " / " << c.b;
    }
}
