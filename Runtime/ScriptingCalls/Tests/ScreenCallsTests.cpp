// Full screen through the screen's calls: a desktop's window follows Screen.SetResolution and
// Screen.fullScreen, and Screen.fullScreen reads the window's state, through the shell's services.
#include <gtest/gtest.h>

#include "Runtime/ScriptingCalls/Tests/CallResolution.h"
#include "Runtime/ScriptingCalls/Tests/CallsTestScripts.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"

namespace screencallstests_detail
{
using namespace callstest;

// A window that fills the screen when asked.
class WindowedShellScreen : public ShellScreenServices
{
public:
    bool IsScreenSleepAllowed() override { return true; }
    void SetScreenSleepAllowed(bool) override {}
    float GetScreenDPI() override { return 96.0f; }
    void AttemptRotationToDeviceOrientation() override {}
    // Just records the request. The test reads the flag directly, and IsWindowFullScreen reports
    // the same flag back, so a request sent through the calls can be seen from both sides.
    void SetWindowFullScreen(bool fullScreen) override { windowFullScreen = fullScreen; }
    bool IsWindowFullScreen() override { return windowFullScreen; }

    bool windowFullScreen = false;
};

class ScreenCallsTest : public CallsTest
{
protected:
    // Resets the shared screen state and installs the shell before the screen manager is
    // initialised, so each test starts from defaults with its own window.
    ScreenCallsTest()
    {
        GetShellScreenState() = ShellScreenState();
        SetShellScreenServices(&m_Shell);
        InitScreenManager();
    }
    // The manager goes first, while the shell is still installed. The services pointer must be
    // cleared here because m_Shell is destroyed as soon as this body ends.
    ~ScreenCallsTest() override
    {
        ReleaseScreenManager();
        SetShellScreenServices(nullptr);
        GetShellScreenState() = ShellScreenState();
    }

    WindowedShellScreen m_Shell;
};

TEST_F(ScreenCallsTest, TheWindowFollowsTheFullScreenRequestsAndFullScreenReadsIt)
{
    auto* setResolution = ResolveCall<void(int32_t, int32_t, bool, int32_t)>(
        "ZelvoEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)");
    auto* fullScreen = ResolveCall<bool()>("ZelvoEngine.Screen::get_fullScreen()");
    auto* setFullScreen = ResolveCall<void(bool)>("ZelvoEngine.Screen::set_fullScreen(System.Boolean)");
    EXPECT_FALSE(fullScreen());
    // Both SetResolution calls pass the same size, so the full-screen argument alone accounts for
    // the window's change.
    setResolution(960, 640, true, 0);
    EXPECT_TRUE(m_Shell.windowFullScreen) << "the window fills the screen";
    EXPECT_TRUE(fullScreen());
    setResolution(960, 640, false, 0);
    EXPECT_FALSE(m_Shell.windowFullScreen) << "and leaves it";
    EXPECT_FALSE(fullScreen());
    // The property's setter reaches the window without a resolution being given.
    setFullScreen(true);
    EXPECT_TRUE(m_Shell.windowFullScreen);
    setFullScreen(false);
    EXPECT_FALSE(m_Shell.windowFullScreen);
}
}  // namespace screencallstests_detail
