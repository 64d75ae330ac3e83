// Touches from the headless backend through the application, the main view and
// the shell's frame input update, with the input parts installed as the
// program installs them; and nothing advancing while the player is paused.

#include <gtest/gtest.h>

#include "Classes/EngineCalls.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/ShellInputParts.h"
#include "Classes/ShellPartHooks.h"
#include "Classes/ShellScreen.h"
#include "Classes/ShellState.h"
#include "Classes/TouchInput.h"
#include "Classes/Tests/ShellInputTestSupport.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "Platform/Motion/MotionManager.h"
#include "Platform/Motion/ScriptedAccelerometer.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Player/PlayerState.h"
#include "Runtime/Settings/ShellScreenState.h"

namespace
{
// The engine as far as input goes: the real frame input update and pause state.
class InputOnlyEngine : public EngineCalls
{
public:
    void InitEngineWithoutGraphics(const std::string&) override {}
    // Starting the graphics runs the installed sensor and input parts, so they must be in the
    // hooks before the application launches.
    void StartEngineGraphics() override
    {
        CallShellPart(GetShellPartHooks().startMotionSensors);
        CallShellPart(GetShellPartHooks().inputInit);
    }
    void LoadFirstLevel() override {}
    void CleanupEngine() override {}
    // The frame's end clears the input manager's presses, as the player loop's does.
    bool RunEngineFrame() override
    {
        ++frames;
        if (InputManager* input = GetInputManager())
            input->EndFrame();
        return false;
    }
    void RunEngineFrameForced() override {}
    // The leading :: picks the free function. Without it the method would call itself without end.
    void UpdateInputForFrame() override { ::UpdateInputForFrame(); }
    void SetEngineFocus(bool) override {}
    // Pausing writes the player's real pause state, the same value IsEnginePaused reads, so the
    // shell and the input code see one state.
    void SetEnginePaused(bool paused) override { GetPlayerState().pauseState = paused ? kPlayerPausedByShell : 0; }
    bool IsEnginePaused() override { return GetPlayerState().pauseState != 0; }

    int frames = 0;
};

// The source number identifies a finger: batches that use the same number continue the same touch.
// The location is in points from the top left.
uikit::TouchInput Contact(int64_t source, int phase, double x, double y)
{
    uikit::TouchInput input;
    input.source = source;
    input.phase = phase;
    input.location = uikit::Point{x, y};
    return input;
}

class ShellInputFlowTest : public ::testing::Test
{
protected:
    ShellInputFlowTest() : m_Backend(shellinputtest::VirtualSixtyHertz())
    {
        std::string error;
        EXPECT_TRUE(m_Backend.Start(error));
        ResetShellState();
        ResetShellScreen();
        ComputeSystemVersionFlags();
        shellinputtest::ResetShellInput(0, 0);
        // Motion readings come from a scripted device, so the tests need no real sensor.
        motion::MotionManager::SetBackendFactory([] { return std::make_shared<motion::ScriptedAccelerometer>(); });
        uikit::Bundle::Main().SetPath("/nonexistent-bundle");
        // Saved before the input parts are installed, since the destructor puts this copy back for
        // other tests.
        m_SavedParts = GetShellPartHooks();
        InstallShellInputParts();
        m_Controller = std::make_unique<ZelvoAppController>(m_Engine);
        m_Application = std::make_unique<uikit::Application>(m_Backend, *m_Controller);
        // The launch and one turn of the run loop bring the engine up, so each test begins with
        // input already initialised.
        m_Application->Launch();
        m_Application->GetRunLoop().RunOnce();
    }

    ~ShellInputFlowTest() override
    {
        // The application refers to the controller and goes first. The hooks are restored after
        // both, so neither is torn down with its parts missing.
        m_Application.reset();
        m_Controller.reset();
        GetShellPartHooks() = m_SavedParts;
        // A test that ends while paused would otherwise leave the next one with a player that does
        // not advance.
        GetPlayerState().pauseState = 0;
        motion::MotionManager::SetBackendFactory(nullptr);
        ResetShellScreen();
        ResetShellState();
        shellinputtest::ResetShellInput(0, 0);
    }

    // Touch batches are taken in with the next turn; then one frame runs.
    void Inject(const std::vector<uikit::TouchInput>& contacts)
    {
        m_Backend.InjectTouches(contacts);
        m_Application->GetRunLoop().RunOnce();
    }
    std::vector<Touch> Records()
    {
        // Sized by the shell's own count, so every index asked for is in range and has to give a
        // record.
        std::vector<Touch> records(TouchInput::GetTouchCount());
        for (unsigned index = 0; index < records.size(); ++index)
            EXPECT_TRUE(TouchInput::GetTouchRecord(index, records[index]));
        return records;
    }

    // Declared first, so the input manager is in place before the controller starts the engine and
    // is removed after everything that uses it.
    shellinputtest::InputManagerScope m_Input;
    uikit::HeadlessBackend m_Backend;
    InputOnlyEngine m_Engine;
    ShellPartHooks m_SavedParts;
    std::unique_ptr<ZelvoAppController> m_Controller;
    std::unique_ptr<uikit::Application> m_Application;
};

TEST_F(ShellInputFlowTest, InjectedTouchesBecomeTheFramesRecordsAndTheMouse)
{
    ASSERT_TRUE(GetShellState().engineReady);
    ASSERT_GT(TouchInput::GetInputFrame(), 0u) << "input was initialised with the graphics";
    // The portrait interface on the default screen: 640 by 960 points at scale 1.
    ASSERT_EQ(m_Controller->GetZelvoView()->GetBounds().GetSize(), (uikit::Size{640, 960}));
    Inject({Contact(1, uikit::kTouchPhaseBegan, 480, 160)});
    m_Controller->RepaintFrame(false);
    std::vector<Touch> records = Records();
    ASSERT_EQ(records.size(), 1u);
    // Points count down from the top while the engine counts up from the bottom: 960 - 160 = 800.
    // The x value stays 480 at scale 1.
    EXPECT_EQ(records[0].position, Vector2f(480.0f, 800.0f));
    EXPECT_EQ(records[0].tapCount, 1);
    EXPECT_TRUE(m_Input.Input().GetMouseButton(0));
    EXPECT_EQ(GetTouchCount(), 1u) << "the engine's hook answers from the shell";

    Inject({Contact(1, uikit::kTouchPhaseEnded, 480, 160)});
    m_Controller->RepaintFrame(false);
    records = Records();
    // A touch that ended still has its record in that frame, so scripts can see the end, while the
    // mouse button is already up.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].phase, kTouchEnded);
    EXPECT_FALSE(m_Input.Input().GetMouseButton(0));
}

TEST_F(ShellInputFlowTest, ViewsInTheMainViewSetReportMainViewPositions)
{
    ZelvoView* main = m_Controller->GetZelvoView();
    // The banner covers x 100 to 300 and y 50 to 90, so both contacts below land in it and not in
    // the main view.
    uikit::View banner(uikit::Rect{100, 50, 200, 40});
    main->AddSubview(&banner);
    Inject({Contact(1, uikit::kTouchPhaseBegan, 150, 60)});
    // Set between the two contacts on purpose. The first was taken in under the default and keeps
    // its banner position (50, 10); the second is measured in the main view.
    TouchInput::SetViewTouchProcessing(&banner, TouchInput::kMainViewCoordinates);
    Inject({Contact(2, uikit::kTouchPhaseBegan, 160, 70)});
    m_Controller->RepaintFrame(false);
    const std::vector<Touch> records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].rawPosition, Vector2f(150.0f - 100.0f, 60.0f - 50.0f)) << "measured in the banner";
    EXPECT_EQ(records[1].rawPosition, Vector2f(160.0f, 70.0f)) << "measured in the main view";
    // The banner is a local object that the main view and the touch input know by address, so both
    // must forget it before it goes out of scope.
    TouchInput::RemoveViewTouchProcessing(&banner);
    banner.RemoveFromSuperview();
}

TEST_F(ShellInputFlowTest, NothingAdvancesWhileThePlayerIsPaused)
{
    Inject({Contact(1, uikit::kTouchPhaseBegan, 100, 100)});
    m_Controller->RepaintFrame(false);
    m_Controller->SetPaused(true);
    // Compared after ten turns of the run loop and a forced frame, to show that no input update
    // ran in between.
    const uint32_t frame = TouchInput::GetInputFrame();
    Inject({Contact(1, uikit::kTouchPhaseMoved, 110, 100)});
    Inject({Contact(1, uikit::kTouchPhaseEnded, 110, 100)});
    for (int tick = 0; tick < 10; ++tick)
        m_Application->GetRunLoop().RunOnce();
    // A forced frame (as when the application resigns) runs no input update either.
    m_Controller->RepaintFrame(true);
    EXPECT_EQ(TouchInput::GetInputFrame(), frame);
    // The finger has already lifted, but the button stays down because no frame has taken the
    // touch in yet.
    EXPECT_TRUE(m_Input.Input().GetMouseButton(0));

    m_Controller->SetPaused(false);
    m_Controller->RepaintFrame(false);
    const std::vector<Touch> records = Records();
    // The move and the end that arrived during the pause are merged into one record: the phase is
    // the last one, and the delta is the whole way, 110 - 100 = 10.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].phase, kTouchEnded);
    EXPECT_EQ(records[0].deltaPosition, Vector2f(10.0f, 0.0f));
    EXPECT_FALSE(m_Input.Input().GetMouseButton(0));
}
}  // namespace
