/*
 * Tests the screen manager against a scripted shell, which owns the current size, orientation and
 * sleep state. Requests for size or orientation are written to the shared shell state, turned to
 * fit the orientation, while the base kind holds a request until UpdatePendingResolution applies
 * it. The launch path reads the player settings from their context slot and turns them into
 * allowed and requested orientations. Shell state, shell services and the global manager are
 * shared between tests, so the fixture sets them up before each test and releases them after it.
 */
#include <gtest/gtest.h>

#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Settings/Tests/SettingsTestSupport.h"

using namespace settingstest;

namespace screenmanagertests_detail
{
// The shell's side as a test scripts it.
class FakeShellScreen : public ShellScreenServices
{
public:
    bool IsScreenSleepAllowed() override { return sleepAllowed; }
    void SetScreenSleepAllowed(bool allowed) override { sleepAllowed = allowed; }
    float GetScreenDPI() override { return 326.0f; }
    void AttemptRotationToDeviceOrientation() override { ++rotationAttempts; }

    bool sleepAllowed = true;
    int rotationAttempts = 0;
};

// Counts the immediate resolution changes of the base kind.
class CountingScreenManager : public ScreenManager
{
public:
    // Full screen is stored as 1 or 0 so that a call can be compared as one list of ints. The
    // false result does not stop UpdatePendingResolution from reporting true and clearing the
    // request.
    bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) override
    {
        calls.push_back({width, height, fullscreen ? 1 : 0, refreshRate});
        return false;
    }
    std::vector<std::vector<int>> calls;
};

class ScreenManagerTest : public SettingsTest
{
protected:
    ScreenManagerTest()
    {
        // State and services are in place before the manager starts, so it never sees values left
        // by an earlier test.
        GetShellScreenState() = ShellScreenState();
        SetShellScreenServices(&m_Shell);
        InitScreenManager();
    }
    ~ScreenManagerTest() override
    {
        ReleaseScreenManager();
        SetShellScreenServices(nullptr);
        // A test's player settings live in a guard local to its body, so the slot must not keep
        // pointing at them.
        SetManagerInContext(ManagerContext::kPlayerSettings, nullptr);
    }

    ScreenManager& Screen() { return *GetScreenManager(); }
    ShellScreenState& Shell() { return GetShellScreenState(); }

    FakeShellScreen m_Shell;
};
}  // namespace screenmanagertests_detail

using namespace screenmanagertests_detail;

TEST_F(ScreenManagerTest, ResolutionRequestsAreTurnedToFitTheOrientation)
{
    struct Case
    {
        int requestedOrientation, currentOrientation, width, height, expectedWidth, expectedHeight;
    };
    // Portrait wants the longer side as height and landscape wants it as width: 480 by 320 becomes
    // 320 by 480 in portrait and stays as it is in landscape.
    const Case cases[] = {
        {kPortrait, kPortrait, 480, 320, 320, 480},
        {kLandscapeLeft, kPortrait, 480, 320, 480, 320},
        {kLandscapeRight, kPortrait, 320, 480, 480, 320},
        // Automatic rotation follows the current orientation.
        {kAutoRotation, kLandscapeLeft, 320, 480, 480, 320},
        {kAutoRotation, kPortraitUpsideDown, 480, 320, 320, 480},
        // A size that is not positive reaches the shell as it is.
        {kPortrait, kPortrait, 480, -1, 480, -1},
    };
    for (const Case& entry : cases)
    {
        Shell().requestedOrientation = entry.requestedOrientation;
        Shell().currentOrientation = entry.currentOrientation;
        Screen().RequestResolution(entry.width, entry.height, 1, -1);
        EXPECT_EQ(Shell().requestedWidth, entry.expectedWidth) << entry.requestedOrientation;
        EXPECT_EQ(Shell().requestedHeight, entry.expectedHeight) << entry.requestedOrientation;
    }
}

TEST_F(ScreenManagerTest, OrientationRequestsTurnThePendingShellSize)
{
    Shell().requestedWidth = 320;
    Shell().requestedHeight = 480;
    // The pending 320 by 480 is swapped to 480 by 320. Automatic rotation then leaves it alone,
    // and portrait swaps it back.
    Screen().RequestOrientation(kLandscapeLeft);
    EXPECT_EQ(Shell().requestedOrientation, kLandscapeLeft);
    EXPECT_EQ(Shell().requestedWidth, 480);
    EXPECT_EQ(Screen().GetRequestedOrientation(), kLandscapeLeft);
    Screen().RequestOrientation(kAutoRotation);
    EXPECT_EQ(Shell().requestedWidth, 480);
    Screen().RequestOrientation(kPortrait);
    EXPECT_EQ(Shell().requestedWidth, 320);
    EXPECT_EQ(Shell().requestedHeight, 480);

    // The shell alone sets the current orientation.
    Shell().currentOrientation = kLandscapeRight;
    Screen().SetScreenOrientation(kPortrait);
    EXPECT_EQ(Screen().GetScreenOrientation(), kLandscapeRight);
}

TEST_F(ScreenManagerTest, PendingRequestsApplyOnceInTheNextFrame)
{
    // A separate local object shows the base behaviour; the engine's own manager is reached
    // through Screen() at the end of the test.
    CountingScreenManager screen;
    EXPECT_FALSE(screen.UpdatePendingResolution());

    // Setting full screen to the current state leaves no request.
    screen.SetFullscreen(false);
    EXPECT_TRUE(screen.calls.empty());

    // A size and a later full-screen request: one change with the later value, both cleared.
    screen.RequestResolution(800, 600, 0, 60);
    screen.RequestSetFullscreen(true);
    EXPECT_TRUE(screen.UpdatePendingResolution());
    ASSERT_EQ(screen.calls.size(), 1u);
    // The size and the rate of 60 come from the first request, while full screen is 1 from the
    // later one, which overrides the 0.
    EXPECT_EQ(screen.calls[0], (std::vector<int>{800, 600, 1, 60}));
    EXPECT_EQ(screen.GetRequestedWidth(), -1);
    EXPECT_EQ(screen.GetRequestedFullscreen(), -1);
    EXPECT_FALSE(screen.UpdatePendingResolution());

    // Full screen alone goes through the current size.
    screen.SetSize(1023.6f, 767.2f);
    screen.RequestSetFullscreen(true);
    EXPECT_TRUE(screen.UpdatePendingResolution());
    ASSERT_EQ(screen.calls.size(), 2u);
    // Sizes are rounded to the nearest int, 1023.6 to 1024 and 767.2 to 767. No rate was
    // requested, so 0 is passed on.
    EXPECT_EQ(screen.calls[1], (std::vector<int>{1024, 767, 1, 0}));
    screen.SetSize(-3.0f, 2.4f);
    // A negative size is held at 0, and 2.4 rounds to 2.
    EXPECT_EQ(screen.GetWidth(), 0);
    EXPECT_EQ(screen.GetHeight(), 2);
    screen.SetSize(1023.6f, 767.2f);
    // A size missing one value is not applied.
    screen.RequestResolution(-1, 600, -1, -1);
    EXPECT_FALSE(screen.UpdatePendingResolution());
    EXPECT_EQ(screen.calls.size(), 2u);

    // The engine's kind: the request is applied (picked up by the shell) and full screen still reads false.
    Screen().RequestSetFullscreen(true);
    EXPECT_TRUE(Screen().UpdatePendingResolution());
    EXPECT_FALSE(Screen().IsFullScreen());
}

TEST_F(ScreenManagerTest, SizeDensityRefreshAndSleepComeFromTheShell)
{
    Shell().currentWidth = 1136;
    Shell().currentHeight = 640;
    EXPECT_EQ(Screen().GetWidth(), 1136);
    EXPECT_EQ(Screen().GetCurrentResolution().refreshRate, 60);
    EXPECT_EQ(Screen().GetCurrentResolution().height, 640);
    EXPECT_TRUE(Screen().GetResolutions().empty());
    EXPECT_EQ(Screen().GetDPI(), 326.0f);

    Screen().SetSleepTimeout(30);
    // The 30 is not kept. The getter reports 15 while the shell allows sleep and -1 once sleep has
    // been forbidden.
    EXPECT_EQ(Screen().GetSleepTimeout(), 15);
    Screen().SetSleepTimeout(-1);
    EXPECT_FALSE(m_Shell.sleepAllowed);
    EXPECT_EQ(Screen().GetSleepTimeout(), -1);

    // Without the shell's services the screen reports no density and never sleeps.
    SetShellScreenServices(nullptr);
    EXPECT_EQ(Screen().GetDPI(), 0.0f);
    EXPECT_EQ(Screen().GetSleepTimeout(), -1);
}

TEST_F(ScreenManagerTest, CursorSwitches)
{
    EXPECT_TRUE(Screen().GetShowCursor());
    EXPECT_FALSE(Screen().GetCursorInsideWindow());
    Screen().SetCursorInsideWindow(true);
    EXPECT_TRUE(Screen().GetCursorInsideWindow());
    EXPECT_TRUE(Screen().GetAllowCursorLock());
    Screen().SetAllowCursorLock(false);
    EXPECT_FALSE(Screen().GetAllowCursorLock());
    // Allowing or forbidding the lock does not lock the cursor; that state stays false throughout.
    EXPECT_FALSE(Screen().GetLockCursor());
}

TEST_F(ScreenManagerTest, LaunchOrientationFollowsThePlayerSettings)
{
    ManagerGuard<PlayerSettings> settings;
    SetManagerInContext(ManagerContext::kPlayerSettings, settings.Get());
    ApplyLaunchOrientation();
    // The allowed orientations form a bit mask. All four are on by default, which gives 1 + 2 + 4
    // + 8 = 15.
    EXPECT_EQ(Screen().GetAllowedOrientations(), 15);
    EXPECT_EQ(Shell().requestedOrientation, kAutoRotation);
    EXPECT_EQ(m_Shell.rotationAttempts, 4);

    // The second launch starts from a new manager, so the orientations allowed by the first one do
    // not carry over.
    ReleaseScreenManager();
    InitScreenManager();
    settings->allowedAutorotateToPortrait = false;
    settings->allowedAutorotateToPortraitUpsideDown = false;
    settings->defaultScreenOrientation = kDefaultOrientationLandscapeRight;
    ApplyLaunchOrientation();
    // With both portrait flags off, 15 loses 1 and 2, leaving the landscape bits 4 + 8 = 12.
    EXPECT_EQ(Screen().GetAllowedOrientations(), 12);
    EXPECT_TRUE(Screen().IsOrientationAllowed(kLandscapeRight));
    EXPECT_FALSE(Screen().IsOrientationAllowed(kPortrait));
    EXPECT_EQ(Screen().GetRequestedOrientation(), kLandscapeRight);

    // The stored default and the orientation constants are numbered differently, so the mapping is
    // spelled out: 2 is landscape right and 3 is landscape left. Values outside the known range,
    // such as -1 and 9, request nothing and leave 0.
    const std::pair<int, int> defaults[] = {{0, kPortrait}, {1, kPortraitUpsideDown}, {2, kLandscapeRight},
                                            {3, kLandscapeLeft}, {-1, 0}, {9, 0}};
    for (const auto& entry : defaults)
    {
        // A new manager in each round keeps an earlier request from hiding a missing one in the
        // last two entries.
        ScreenManager base;
        base.RequestDefaultOrientation(entry.first);
        EXPECT_EQ(base.GetRequestedOrientation(), entry.second) << entry.first;
    }
}

TEST_F(ScreenManagerTest, WithoutTheTextureSystemThereIsNoBlitTexture)
{
    // The creator is a global hook; with none registered, the getter must return null and not try
    // to create a texture.
    SetLowerResBlitTextureCreator(nullptr);
    EXPECT_EQ(Screen().GetLowerResBlitTexture(), nullptr);
}
