// The application controller's life cycle and frame loop, driven headless on
// virtual time with an engine that records what it is asked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Classes/EngineCalls.h"
#include "Classes/ShellAssert.h"
#include "Classes/ShellScreen.h"
#include "Classes/ShellState.h"
#include "Classes/Tests/ShellInputTestSupport.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/UI/ZelvoViewControllers.h"
#include "Classes/ZelvoAppController.h"
#include "Classes/Zelvo/GlesHelper.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/DisplayLink.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Platform/UIKit/Window.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"

namespace
{
using uikit::BackendEvent;

// The calls share one ordered list, so a test can compare a whole sequence at once. Most methods
// only append a name, but the pause flag and the frame counter are really kept, since
// IsEnginePaused and RunEngineFrame answer from them.
class RecordingEngine : public EngineCalls
{
public:
    explicit RecordingEngine(uikit::Backend& backend) : m_Backend(backend) {}

    void InitEngineWithoutGraphics(const std::string&) override { calls.push_back("init"); }
    void StartEngineGraphics() override { calls.push_back("graphics"); }
    void LoadFirstLevel() override { calls.push_back("level"); }
    void CleanupEngine() override { calls.push_back("cleanup"); }
    // A paused engine returns before it records or counts anything. Otherwise the result is true
    // just on the frame whose number equals quitAtFrame: with 5, the first four frames return
    // false and the fifth true, which the controller takes as the engine having quit.
    bool RunEngineFrame() override
    {
        if (paused)
            return false;
        calls.push_back("frame");
        // Virtual time, so the distance between two frames does not depend on the speed of the
        // machine.
        frameTimes.push_back(m_Backend.Now());
        return ++frames == quitAtFrame;
    }
    void RunEngineFrameForced() override
    {
        // The present of a forced frame is dropped while the application is inactive.
        calls.push_back(GetShellState().applicationInactive ? "forced frame" : "forced frame (presented)");
    }
    void UpdateInputForFrame() override {}
    void SetEngineFocus(bool focused) override { calls.push_back(focused ? "focus(true)" : "focus(false)"); }
    // Recorded even when the value does not change, so an unpause with no pause before it is still
    // visible.
    void SetEnginePaused(bool value) override
    {
        paused = value;
        calls.push_back(value ? "pause(true)" : "pause(false)");
    }
    bool IsEnginePaused() override { return paused; }

    size_t Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

    std::vector<std::string> calls;
    std::vector<double> frameTimes;
    bool paused = false;
    int frames = 0;
    // The counter is raised before it is compared and so starts at 1; -1 means that no frame
    // quits.
    int quitAtFrame = -1;

private:
    uikit::Backend& m_Backend;
};

// Global because the assertion handler is a plain function that cannot reach the fixture. The
// constructor empties it for each test.
std::vector<std::string> g_Assertions;
void RecordAssertion(const char*, const char*, int, const char* message) { g_Assertions.push_back(message); }

class AppControllerTest : public ::testing::Test
{
protected:
    // The engine keeps a reference to the backend, which is declared, and so constructed, before
    // it.
    AppControllerTest() : m_Backend(shellinputtest::VirtualSixtyHertz()), m_Engine(m_Backend)
    {
        std::string error;
        // A fatal ASSERT cannot be used in a constructor, so a failed start is reported and
        // construction goes on.
        EXPECT_TRUE(m_Backend.Start(error));
        // Shell state and screen state are process-wide; they are reset before the controller
        // exists, so that it never sees values of an earlier test.
        ResetShellState();
        ResetShellScreen();
        ComputeSystemVersionFlags();
        uikit::Bundle::Main().SetPath("/nonexistent-bundle");
        g_Assertions.clear();
        SetShellAssertionHandler(&RecordAssertion);
        m_Controller = std::make_unique<ZelvoAppController>(m_Engine);
        // Made last because it takes the controller by reference.
        m_Application = std::make_unique<uikit::Application>(m_Backend, *m_Controller);
    }

    ~AppControllerTest() override
    {
        // The application goes before the controller it refers to. The assertion handler stays
        // until both are gone, so an assertion raised while they are destroyed is still recorded.
        m_Application.reset();
        m_Controller.reset();
        SetShellAssertionHandler(nullptr);
        ReleaseScreenManager();
        ResetShellScreen();
        ResetShellState();
        // Restores the process-wide profile for the tests that follow one which replaced it.
        uikit::SetDeviceProfile(uikit::MakeDefaultDeviceProfile());
    }

    // The count is an upper limit: the loop stops as soon as the application has ended, so a
    // generous number is harmless in the quit tests.
    void Turns(int count)
    {
        for (int i = 0; i < count && !m_Application->HasEnded(); ++i)
            m_Application->GetRunLoop().RunOnce();
    }

    // Hands the event straight to the application. Its effects are there when Send returns, with
    // no turn of the run loop in between.
    void Send(BackendEvent::Type type)
    {
        BackendEvent event;
        event.type = type;
        m_Application->HandleEvent(event);
    }

    // Launched, active and started, with the calls so far forgotten.
    void Start()
    {
        m_Application->Launch();
        Turns(1);
        ASSERT_TRUE(GetShellState().engineReady);
        // The frames run during the start are forgotten along with their times, so the spacing
        // checks see later frames only. The engine's own frame counter goes on counting.
        m_Engine.calls.clear();
        m_Engine.frameTimes.clear();
    }

    uikit::HeadlessBackend m_Backend;
    RecordingEngine m_Engine;
    std::unique_ptr<ZelvoAppController> m_Controller;
    std::unique_ptr<uikit::Application> m_Application;
};

TEST_F(AppControllerTest, TheSecondPhaseRunsOnceOnALaterTurnAfterTheFirstActivation)
{
    m_Application->Launch();
    EXPECT_EQ(m_Engine.calls, (std::vector<std::string>{"init"})) << "graphics wait for a later turn";
    EXPECT_EQ(GetShellState().renderingAPI, 3) << "a version-3 context is there: OpenGL ES 3.0 is chosen";
    // Resigning and becoming active again before the start schedules nothing more.
    Send(BackendEvent::kFocusLost);
    Send(BackendEvent::kFocusGained);
    EXPECT_EQ(m_Engine.calls, (std::vector<std::string>{"init"}));
    Turns(1);
    // One turn holds the complete start: graphics, the first level and two frames, with the focus
    // given last.
    EXPECT_EQ(m_Engine.calls,
              (std::vector<std::string>{"init", "graphics", "level", "frame", "frame", "focus(true)"}));
    ASSERT_NE(m_Controller->GetZelvoDisplayLink(), nullptr);
    // The backend refreshes 60 times a second, so 60 / 30 gives a frame on every second tick.
    EXPECT_EQ(m_Controller->GetZelvoDisplayLink()->GetFrameInterval(), 2) << "30 frames per second by default";
    Turns(10);
    EXPECT_EQ(m_Engine.Count("graphics"), 1u);

    // A second start is refused with an assertion. The handler only records it, so the test can go
    // on and see that graphics were not set up again.
    m_Controller->StartZelvo();
    EXPECT_EQ(g_Assertions, (std::vector<std::string>{
                                "[ZelvoAppController startZelvo:] called after Zelvo has been initialized"}));
    EXPECT_EQ(m_Engine.Count("graphics"), 1u);
}

TEST_F(AppControllerTest, TheDisplayLinkPacesFramesAndFollowsTheFrameRate)
{
    Start();
    Turns(40);
    ASSERT_GE(m_Engine.frameTimes.size(), 4u);
    // Neighbouring frames must lie 2/60 s apart: about 0.0333 * 60 = 2 ticks. Rounding absorbs the
    // floating-point error of the subtraction.
    for (size_t i = 1; i < m_Engine.frameTimes.size(); ++i)
        EXPECT_EQ(std::lround((m_Engine.frameTimes[i] - m_Engine.frameTimes[i - 1]) * 60.0), 2);

    // 60 / 20 = 3 ticks per frame. A rate of 0 is accepted as well and gives interval 1, a frame
    // on each tick.
    m_Controller->CallbackFramerateChange(20);
    EXPECT_EQ(m_Controller->GetZelvoDisplayLink()->GetFrameInterval(), 3);
    m_Controller->CallbackFramerateChange(0);
    EXPECT_EQ(m_Controller->GetZelvoDisplayLink()->GetFrameInterval(), 1);
}

TEST_F(AppControllerTest, FocusGoesBeforeThePauseAndComesBackAfterIt)
{
    Start();
    Send(BackendEvent::kFocusLost);
    // The plain "forced frame" also proves an order: the engine adds "(presented)" unless
    // applicationInactive is already set when that frame runs.
    EXPECT_EQ(m_Engine.calls, (std::vector<std::string>{"focus(false)", "pause(true)", "forced frame"}));
    EXPECT_TRUE(GetShellState().applicationInactive);
    m_Engine.calls.clear();
    Turns(20);
    EXPECT_TRUE(m_Engine.calls.empty()) << "an inactive application runs no frame";

    Send(BackendEvent::kFocusGained);
    EXPECT_EQ(m_Engine.calls, (std::vector<std::string>{"pause(false)", "focus(true)"}));
    Turns(20);
    EXPECT_GT(m_Engine.Count("frame"), 0u);
}

TEST_F(AppControllerTest, ResigningBeforeTheStartStillStartsButRunsNoFramesUntilActive)
{
    m_Application->Launch();
    // Arrives between the launch and the turn that carries out the second phase.
    Send(BackendEvent::kFocusLost);
    Turns(1);
    EXPECT_TRUE(GetShellState().engineReady);
    EXPECT_TRUE(GetShellState().applicationInactive);
    // The start may run frames of its own even while inactive, so later counts are compared with
    // this number and not with zero.
    const size_t framesAtStart = m_Engine.Count("frame");
    Turns(20);
    EXPECT_EQ(m_Engine.Count("frame"), framesAtStart);
    Send(BackendEvent::kFocusGained);
    EXPECT_EQ(m_Engine.calls.back(), "focus(true)");
    // Read from the end of the list, because the calls of the start still stand in front.
    EXPECT_EQ(m_Engine.calls[m_Engine.calls.size() - 2], "pause(false)") << "unpaused although never paused";
    Turns(20);
    EXPECT_GT(m_Engine.Count("frame"), framesAtStart);
}

TEST_F(AppControllerTest, APausedEngineRunsNoFrameWhileTheLinkTicks)
{
    Start();
    m_Controller->SetPaused(true);
    EXPECT_TRUE(m_Controller->IsPaused());
    // The link must go on firing, which shows that the pause holds the frames back and not a
    // stopped link.
    const int fired = m_Controller->GetZelvoDisplayLink()->GetFireCount();
    m_Engine.calls.clear();
    Turns(20);
    EXPECT_GT(m_Controller->GetZelvoDisplayLink()->GetFireCount(), fired);
    EXPECT_EQ(m_Engine.Count("frame"), 0u);
}

TEST_F(AppControllerTest, QuittingRunsTheCleanUpAndEndsWithZero)
{
    Start();
    Send(BackendEvent::kQuitRequested);
    // Quitting first goes through the same steps as losing the focus, then cleans up, all before
    // Send returns.
    EXPECT_EQ(m_Engine.calls,
              (std::vector<std::string>{"focus(false)", "pause(true)", "forced frame", "cleanup"}));
    EXPECT_TRUE(m_Application->HasEnded());
    EXPECT_EQ(m_Application->GetExitCode(), 0);
}

TEST_F(AppControllerTest, AScriptQuitEndsWithZeroAndRunsNothingMore)
{
    // Set before the launch because the frames of the start count too: two run there, so the third
    // frame after it quits.
    m_Engine.quitAtFrame = 5;
    m_Application->Launch();
    Turns(100);
    EXPECT_TRUE(m_Application->HasEnded());
    EXPECT_EQ(m_Application->GetExitCode(), 0);
    EXPECT_EQ(m_Engine.frames, 5);
    EXPECT_EQ(m_Engine.Count("cleanup"), 0u) << "the engine cleaned up inside its frame";
    EXPECT_TRUE(m_Controller->HasEngineQuit());
    m_Controller->RepaintFrame(true);
    EXPECT_EQ(m_Engine.Count("forced frame"), 0u);
}

TEST_F(AppControllerTest, AFixedOrientationRequestTurnsTheWindowAndReportsTheSurface)
{
    uikit::DeviceProfile portrait = uikit::MakeDefaultDeviceProfile();
    portrait.screenSize = uikit::Size{320, 480};
    portrait.orientation = uikit::kInterfaceOrientationPortrait;
    uikit::SetDeviceProfile(portrait);
    // The fixture started the backend under the default profile; it is restarted so that it comes
    // up with the portrait one.
    m_Backend.Stop();
    std::string error;
    ASSERT_TRUE(m_Backend.Start(error));
    // Set before Start so that the request is already waiting when the controller launches.
    GetShellScreenState().requestedOrientation = 3;
    Start();
    uikit::Window* window = m_Controller->GetWindow();
    ASSERT_NE(window, nullptr);
    // The 320 x 480 portrait screen with its sides exchanged.
    EXPECT_EQ(window->GetFrame().GetSize(), (uikit::Size{480, 320}));
    EXPECT_NE(dynamic_cast<ZelvoLandscapeLeftOnlyViewController*>(m_Controller->GetRootViewController()), nullptr);
    EXPECT_EQ(m_Controller->GetZelvoView()->ContentOrientation(), 3);
    EXPECT_EQ(GetShellScreenState().currentOrientation, 3);
    int width = 0, height = 0;
    GetSystemScreenSurfaceSize(&width, &height);
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 320);

    // Asking for the orientation the view already has changes no controller.
    uikit::ViewController* root = m_Controller->GetRootViewController();
    m_Controller->CheckOrientationRequest();
    EXPECT_EQ(m_Controller->GetRootViewController(), root);
}

TEST_F(AppControllerTest, AResizedWindowReportsItsNewSurfaceAndAsksForARebuild)
{
    Start();
    BackendEvent resized;
    resized.type = BackendEvent::kWindowResized;
    resized.size = uikit::Size{800, 600};
    // Queued at the backend, unlike Send, so it takes a turn of the run loop to arrive.
    m_Backend.QueueEvent(resized);
    m_Application->GetRunLoop().RunOnce();
    EXPECT_EQ(m_Controller->GetWindow()->GetFrame().GetSize(), (uikit::Size{800, 600}));
    EXPECT_EQ(m_Controller->GetZelvoView()->GetBounds().GetSize(), (uikit::Size{800, 600}));
    int width = 0, height = 0;
    GetSystemScreenSurfaceSize(&width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(GetShellScreenState().currentWidth, 800);
}

TEST_F(AppControllerTest, AutoRotationTakesTheAllowedOrientations)
{
    // The screen manager and its allowed orientations must be in place before Start, which already
    // picks the controller.
    InitScreenManager();
    ScreenManager* screen = GetScreenManager();
    for (int bit : {kAllowPortrait, kAllowPortraitUpsideDown})
        screen->SetAllowedOrientation(bit, false);
    for (int bit : {kAllowLandscapeLeft, kAllowLandscapeRight})
        screen->SetAllowedOrientation(bit, true);
    GetShellScreenState().requestedOrientation = 5;
    Start();
    uikit::ViewController* root = m_Controller->GetRootViewController();
    ASSERT_NE(dynamic_cast<ZelvoDefaultViewController*>(root), nullptr);
    // 24 is 8 + 16, the mask bits of the two landscape orientations; the portrait bits 2 and 4 are
    // absent.
    EXPECT_EQ(root->SupportedInterfaceOrientations(), 24);
    EXPECT_TRUE(GetShellState().autorotationActive);
    EXPECT_TRUE(uikit::IsLandscape(m_Controller->GetWindow()->GetInterfaceOrientation()));
    // Auto-rotation replaces the controller once, then leaves rotation to the interface.
    m_Controller->CheckOrientationRequest();
    EXPECT_EQ(m_Controller->GetRootViewController(), root);
}
}  // namespace
