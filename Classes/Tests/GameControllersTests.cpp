// Controllers as joysticks of the input manager: axes, the buttons under both
// key names, the one-poll pause button, and polling without controllers.

#include <gtest/gtest.h>

#include "Classes/GameControllers.h"
#include "Classes/TouchInput.h"
#include "Classes/Tests/ShellInputTestSupport.h"
#include "Platform/GameController/ScriptedControllers.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"

namespace
{
// Replaces the controller framework with a scripted one, so a test connects pads and sets their
// values itself, then reads the outcome from the input manager after a poll.
class GameControllersTest : public ::testing::Test
{
protected:
    // The scripted framework has to be installed before the support is loaded, since loading looks
    // up whichever framework is current. Ownership moves to the framework holder, and
    // m_Controllers is kept to drive it.
    GameControllersTest()
    {
        shellinputtest::ResetShellInput(640, 960);
        auto controllers = std::make_unique<gamecontroller::ScriptedControllers>();
        m_Controllers = controllers.get();
        gamecontroller::SetControllerFrameworkForTesting(std::move(controllers));
        LoadGameControllerSupport();
    }
    ~GameControllersTest() override
    {
        ResetGameControllersForTesting();
        gamecontroller::SetControllerFrameworkForTesting(nullptr);
        shellinputtest::ResetShellInput(0, 0);
    }

    // One poll, as at the end of a frame's touch update, after the previous frame ended.
    void Poll()
    {
        // Ending the frame first clears the key-down and key-up marks of the previous poll, so
        // GetKeyUp after a Poll tells of that poll alone.
        m_Scope.Input().EndFrame();
        PollGameControllers();
    }
    bool Held(const char* name) { return m_Scope.Input().GetKey(KeyNameToCode(name)); }

    shellinputtest::InputManagerScope m_Scope;
    gamecontroller::ScriptedControllers* m_Controllers = nullptr;
};

// Axes 0 and 1 are the left stick and 2 and 3 the right one. Both vertical values change sign:
// 0.25 reads as -0.25, and -0.75 as 0.75. The horizontal ones pass unchanged.
TEST_F(GameControllersTest, TheExtendedProfileReportsSticksWithYDownAndEveryButton)
{
    gamecontroller::Controller& pad = m_Controllers->Connect(true);
    gamecontroller::ExtendedGamepad values;
    values.leftThumbstick.x = 0.5f;
    values.leftThumbstick.y = 0.25f;
    values.rightThumbstick.x = -1.0f;
    values.rightThumbstick.y = -0.75f;
    values.rightTrigger.pressed = true;
    values.dpad.left.pressed = true;
    values.buttonX.pressed = true;
    pad.SetExtendedGamepad(values);
    Poll();
    InputManager& input = m_Scope.Input();
    EXPECT_EQ(input.GetJoystickPosition(1, 0), 0.5f);
    EXPECT_EQ(input.GetJoystickPosition(1, 1), -0.25f);
    EXPECT_EQ(input.GetJoystickPosition(1, 2), -1.0f);
    EXPECT_EQ(input.GetJoystickPosition(1, 3), 0.75f);
    // The three pressed controls are the right trigger as button 11, the left of the directional
    // pad as 7 and X as 15. Each is also held under the name without a joystick number, as checked
    // for 15.
    EXPECT_TRUE(Held("joystick 1 button 11"));
    EXPECT_TRUE(Held("joystick 1 button 7"));
    EXPECT_TRUE(Held("joystick 1 button 15"));
    EXPECT_TRUE(Held("joystick button 15"));
    EXPECT_FALSE(Held("joystick 1 button 14"));
    EXPECT_FALSE(Held("joystick 1 button 0"));

    // A release shows up as a change between two polls, so the same pad is polled again with X up.
    values.buttonX.pressed = false;
    pad.SetExtendedGamepad(values);
    Poll();
    EXPECT_TRUE(m_Scope.Input().GetKeyUp(KeyNameToCode("joystick 1 button 15")));
}

// Without sticks, the directional pad supplies axes 0 and 1 with the same vertical flip, so y = 1
// reads as -1.
TEST_F(GameControllersTest, TheBasicProfileReportsTheDPadAsTwoAxesAndNoTriggers)
{
    gamecontroller::Controller& pad = m_Controllers->Connect(false);
    gamecontroller::Gamepad values;
    values.dpad.x = -1.0f;
    values.dpad.y = 1.0f;
    values.buttonA.pressed = true;
    pad.SetGamepad(values);
    // The key is pressed by hand before the poll. A poll that reported an unpressed trigger for
    // this profile would release it.
    m_Scope.Input().SetKeyState(KeyNameToCode("joystick 1 button 10"), true);
    Poll();
    EXPECT_EQ(m_Scope.Input().GetJoystickPosition(1, 0), -1.0f);
    EXPECT_EQ(m_Scope.Input().GetJoystickPosition(1, 1), -1.0f);
    EXPECT_TRUE(Held("joystick 1 button 14"));
    // Triggers are never reported: a key held from elsewhere stays held.
    EXPECT_TRUE(Held("joystick 1 button 10"));
}

// Joystick numbers start at 1 in order of connection. The first pad is polled too with its A
// button up, and that must not release the shared key that the second pad holds.
TEST_F(GameControllersTest, ButtonsOfTheSecondControllerSetItsOwnAndTheSharedKey)
{
    m_Controllers->Connect(true);
    gamecontroller::Controller& second = m_Controllers->Connect(true);
    gamecontroller::ExtendedGamepad values;
    values.buttonA.pressed = true;
    second.SetExtendedGamepad(values);
    Poll();
    EXPECT_TRUE(Held("joystick 2 button 14"));
    EXPECT_TRUE(Held("joystick button 14"));
    EXPECT_FALSE(Held("joystick 1 button 14"));
}

// Pause comes as a press without a release, so the poll itself must let the button go: one poll
// reads it as held, the next as up. Two presses between polls leave it up, as if none had come.
TEST_F(GameControllersTest, APausePressIsButtonZeroForExactlyOnePollAndTwoPressesCancel)
{
    m_Controllers->Connect(false);
    Poll();
    m_Controllers->PressPause(0);
    Poll();
    EXPECT_TRUE(Held("joystick 1 button 0"));
    EXPECT_TRUE(Held("joystick button 0"));
    Poll();
    EXPECT_FALSE(Held("joystick 1 button 0"));

    m_Controllers->PressPause(0);
    m_Controllers->PressPause(0);
    Poll();
    EXPECT_FALSE(Held("joystick 1 button 0"));
}

// PressPause counts controllers from 0 and the key names from 1, so index 4 belongs to joystick 5.
TEST_F(GameControllersTest, AFifthControllersPauseIsNeverReported)
{
    for (int index = 0; index < 5; ++index)
        m_Controllers->Connect(false);
    Poll();
    m_Controllers->PressPause(4);
    Poll();
    EXPECT_FALSE(Held("joystick 5 button 0"));
}

// Runs outside the fixture, so no scripted framework stands in. The resets at both ends keep the
// loaded support from leaking between tests.
TEST(GameControllerSupport, WithoutSupportOrControllersPollingDoesNothing)
{
    shellinputtest::InputManagerScope scope;
    ResetGameControllersForTesting();
    // Support never looked up: nothing to poll.
    PollGameControllers();
    // This machine's real support (absent, or present without controllers): nothing fails.
    gamecontroller::SetControllerFrameworkForTesting(nullptr);
    LoadGameControllerSupport();
    PollGameControllers();
    EXPECT_FALSE(scope.Input().GetKey(KeyNameToCode("joystick 1 button 0")));
    ResetGameControllersForTesting();
}
}  // namespace
