// Screen through the engine's screen manager, GL.Viewport rounding a rectangle onto the device, and
// GL's saved matrices and loaded projection.

#include <gtest/gtest.h>

#include <limits>

#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "ScriptApi/Math/EngineValues.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace
{
using ZelvoEngine::Rect;
using ZelvoEngine::Screen;

// Each test gets a screen manager of its own, released in the destructor, over a shell state of
// 640 x 960. The two sides differ so that a swapped width and height would be noticed.
class ScreenTest : public ::testing::Test
{
protected:
    ScreenTest()
    {
        StartRenderingTestEngine();
        InitScreenManager();
        GetShellScreenState().currentWidth = 640;
        GetShellScreenState().currentHeight = 960;
    }
    ~ScreenTest() override { ReleaseScreenManager(); }
};

TEST_F(ScreenTest, ResolutionsAreEmptyAndTheCurrentOneIsTheScreenAtSixty)
{
    EXPECT_EQ(Screen::get_resolutions()->GetLength(), 0);
    const ZelvoEngine::Resolution current = Screen::get_currentResolution();
    EXPECT_EQ(current.get_width(), 640);
    EXPECT_EQ(current.get_height(), 960);
    // No refresh rate was put into the shell state; 60 is what the script class reports without
    // one.
    EXPECT_EQ(current.get_refreshRate(), 60);
}

TEST_F(ScreenTest, FullScreenReachesTheScreenManagerOnlyWhenItChanges)
{
    ScreenManager& screen = *GetScreenManager();
    // Asking for the mode already in force must not become a request. -1 is the value read while
    // none has been made, and the next step then expects 1 for full screen or 0 for windowed.
    Screen::set_fullScreen(screen.IsFullScreen());
    EXPECT_EQ(screen.GetRequestedFullscreen(), -1);
    Screen::set_fullScreen(!screen.IsFullScreen());
    EXPECT_EQ(screen.GetRequestedFullscreen(), screen.IsFullScreen() ? 0 : 1);

    Screen::SetResolution(320, 480, true);
    EXPECT_EQ(screen.GetRequestedWidth(), 320);
    EXPECT_EQ(screen.GetRequestedRefreshRate(), 0) << "the engine chooses";
}

// Halves round upwards, negative sizes become 0, and values that do not fit an int are brought
// into range before they reach the device.
TEST(GLTest, TheViewportIsRoundedToWholePixels)
{
    StartRenderingTestEngine();
    RecordingGfxDevice device;
    device.SetUsesBottomLeftWindowOrigin(true);  // nothing to flip
    SetGfxDevice(&device);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ZelvoEngine::GL::Viewport(Rect(10.5f, -0.5f, 100.4f, -3));
    ZelvoEngine::GL::Viewport(Rect(nan, nan, nan, 1e30f));
    // The device is a local of this test, so the slot is cleared before it goes out of scope. The
    // calls it recorded can still be read from it.
    SetGfxDevice(nullptr);
    const std::vector<RecordingGfxDevice::Call> viewports = device.CallsNamed("SetViewport");
    ASSERT_EQ(viewports.size(), 2u);
    // 10.5 becomes 11, -0.5 becomes 0, 100.4 becomes 100 and the height of -3 becomes 0. In the
    // second call each NaN becomes 0 and 1e30 becomes the largest int.
    EXPECT_EQ(std::vector<int>(viewports[0].ints, viewports[0].ints + 4), (std::vector<int>{11, 0, 100, 0}));
    EXPECT_EQ(std::vector<int>(viewports[1].ints, viewports[1].ints + 4),
              (std::vector<int>{0, 0, 0, std::numeric_limits<int>::max()}));
}

// PushMatrix saves both the view and the projection, so both are changed before PopMatrix to show
// that each comes back.
TEST(GLTest, PopMatrixPutsBackWhatPushMatrixSavedAndAProjectionThatIsNotFiniteIsRefused)
{
    StartRenderingTestEngine();
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    Matrix4x4f view, projection;
    view.SetTranslate(Vector3f(1, 2, 3));
    projection.SetScale(Vector3f(2, 2, 2));
    device.SetViewMatrix(view);
    device.SetProjectionMatrix(projection);

    ZelvoEngine::GL::PushMatrix();
    const ZelvoEngine::Matrix4x4 loaded = ZelvoEngine::Matrix4x4::Scale(ZelvoEngine::Vector3(3, 4, 5));
    ZelvoEngine::GL::LoadProjectionMatrix(loaded);
    EXPECT_TRUE(device.GetProjectionMatrix().CompareApproximately(ZelvoEngine::ToEngine(loaded)));
    ZelvoEngine::Matrix4x4 broken = ZelvoEngine::Matrix4x4::get_identity();
    // One infinite element is enough for the whole matrix to be refused, and the projection loaded
    // before it stays in force.
    broken.set_Item(1, 1, std::numeric_limits<float>::infinity());
    ZelvoEngine::GL::LoadProjectionMatrix(broken);
    EXPECT_TRUE(device.GetProjectionMatrix().CompareApproximately(ZelvoEngine::ToEngine(loaded))) << "refused";
    // Without this change the view check after PopMatrix would hold even if only the projection
    // were restored.
    device.SetViewMatrix(Matrix4x4f());

    ZelvoEngine::GL::PopMatrix();
    EXPECT_TRUE(device.GetViewMatrix().CompareApproximately(view));
    EXPECT_TRUE(device.GetProjectionMatrix().CompareApproximately(projection));
    SetGfxDevice(nullptr);
}
}  // namespace
