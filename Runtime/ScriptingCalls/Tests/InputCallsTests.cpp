// Keys, mouse buttons, axes, touches and the time scale through their calls.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/ShellTouchHooks.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/ScriptingCalls/Tests/CallResolution.h"
#include "Runtime/ScriptingCalls/Tests/CallsTestScripts.h"
#include "Runtime/Settings/TimeManager.h"

namespace inputcallstests_detail
{
using namespace callstest;

class InputCallsTest : public CallsTest
{
protected:
    InputCallsTest()
    {
        m_Input = static_cast<InputManager*>(CreateManagerFromCode(kInputManagerClassID));
        SetManagerInContext(ManagerContext::kInputManager, m_Input);
    }
    ~InputCallsTest() override
    {
        SetManagerInContext(ManagerContext::kInputManager, nullptr);
        DeleteObject(m_Input);
        SetShellTouchHooks({});
    }

    InputManager* m_Input = nullptr;
};

TEST_F(InputCallsTest, KeyCodesOutsideTheTableRaiseAndZeroIsNeverPressed)
{
    auto* keyUp = ResolveCall<bool(int32_t)>("ZelvoEngine.Input::GetKeyUpInt(System.Int32)");
    auto* keyDown = ResolveCall<bool(int32_t)>("ZelvoEngine.Input::GetKeyDownInt(System.Int32)");
    auto* keyUpByName = ResolveCall<bool(managed::String*)>("ZelvoEngine.Input::GetKeyUpString(System.String)");
    m_Input->SetKeyState(97, true);
    EXPECT_TRUE(keyDown(97));
    EXPECT_FALSE(keyUp(0));
    EXPECT_FALSE(keyDown(0));
    for (int32_t bad : {570, -1, INT_MIN})
    {
        EXPECT_EQ(Raised([&] { keyUp(bad); }), "ZelvoException: Invalid KeyCode enum.") << bad;
        EXPECT_EQ(Raised([&] { keyDown(bad); }), "ZelvoException: Invalid KeyCode enum.") << bad;
    }
    m_Input->EndFrame();
    m_Input->SetKeyState(97, false);
    EXPECT_TRUE(keyUpByName(Text("a").Get()));
    EXPECT_EQ(Raised([&] { keyUpByName(Text("no such key").Get()); }),
              "ZelvoException: Input Key named: no such key is unknown");
}

TEST_F(InputCallsTest, AButtonPressedAndReleasedInOneFrameCountsAsHeldAndFarButtonsAreNeverPressed)
{
    auto* button = ResolveCall<bool(int32_t)>("ZelvoEngine.Input::GetMouseButton(System.Int32)");
    auto* down = ResolveCall<bool(int32_t)>("ZelvoEngine.Input::GetMouseButtonDown(System.Int32)");
    auto* up = ResolveCall<bool(int32_t)>("ZelvoEngine.Input::GetMouseButtonUp(System.Int32)");
    m_Input->SetKeyState(323, true);
    m_Input->SetKeyState(323, false);
    EXPECT_TRUE(button(0));
    EXPECT_TRUE(down(0));
    EXPECT_TRUE(up(0));
    m_Input->EndFrame();
    EXPECT_FALSE(button(0));

    // Key code 569 is the last one; every button past it, and every one before key code 0, is up.
    m_Input->SetKeyState(569, true);
    EXPECT_TRUE(button(246));
    for (int32_t far : {247, 1000, INT_MAX, -324, INT_MIN})
    {
        EXPECT_FALSE(button(far)) << far;
        EXPECT_FALSE(down(far)) << far;
        EXPECT_FALSE(up(far)) << far;
    }
}

TEST_F(InputCallsTest, AxesOfOneNameAnswerTheGreatestMagnitude)
{
    m_Input->GetAxes().clear();
    InputAxis small, large, other;
    small.m_Name = "Steer";
    small.currentValue = 0.5f;
    large.m_Name = "Steer";
    large.currentValue = -0.8f;
    other.m_Name = "Steering";
    other.currentValue = 1.0f;
    m_Input->GetAxes() = {small, large, other};
    auto* axis = ResolveCall<float(managed::String*)>("ZelvoEngine.Input::GetAxis(System.String)");
    auto* buttonDown = ResolveCall<bool(managed::String*)>("ZelvoEngine.Input::GetButtonDown(System.String)");
    EXPECT_FLOAT_EQ(axis(Text("Steer").Get()), -0.8f);
    EXPECT_EQ(axis(Text("Missing").Get()), 0.0f);
    EXPECT_FALSE(buttonDown(Text("Missing").Get()));
}

TEST_F(InputCallsTest, TouchesOutOfRangeRaiseAndNoShellMeansNoTouches)
{
    auto* count = ResolveCall<int32_t()>("ZelvoEngine.Input::get_touchCount()");
    auto* touch = ResolveCall<Touch(int32_t)>("ZelvoEngine.Input::GetTouch(System.Int32)");
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(Raised([&] { touch(0); }), "ZelvoException: Index out of bounds.");

    ShellTouchHooks hooks;
    hooks.getTouchCount = [] { return 2u; };
    hooks.getTouchRecord = [](unsigned index, Touch& output) {
        if (index != 0)
            return false;
        output.fingerId = 7;
        output.phase = kTouchMoved;
        return true;
    };
    SetShellTouchHooks(hooks);
    EXPECT_EQ(count(), 2);
    Touch first = touch(0);
    EXPECT_EQ(first.fingerId, 7);
    EXPECT_EQ(first.phase, kTouchMoved);
    EXPECT_EQ(Raised([&] { touch(1); }), "ZelvoException: Internal error.");
    EXPECT_EQ(Raised([&] { touch(-1); }), "ZelvoException: Index out of bounds.");
    EXPECT_EQ(Raised([&] { touch(2); }), "ZelvoException: Index out of bounds.");
}

TEST_F(InputCallsTest, ATouchIsTheMouseOnlyWhenTheShellSaysSo)
{
    auto* isMouse = ResolveCall<bool(int32_t)>("ZelvoEngine.Input::IsMouseTouch(System.Int32)");
    EXPECT_FALSE(isMouse(0)) << "no shell";
    ShellTouchHooks hooks;
    hooks.isMouseTouch = [](unsigned index) { return index == 1; };
    SetShellTouchHooks(hooks);
    EXPECT_FALSE(isMouse(0));
    EXPECT_TRUE(isMouse(1));
    EXPECT_FALSE(isMouse(-1));
}

TEST_F(InputCallsTest, TheTimeScaleStaysWithinItsRange)
{
    auto* time = static_cast<TimeManager*>(CreateManagerFromCode(kTimeManagerClassID));
    SetManagerInContext(ManagerContext::kTimeManager, time);
    auto* getScale = ResolveCall<float()>("ZelvoEngine.Time::get_timeScale()");
    auto* setScale = ResolveCall<void(float)>("ZelvoEngine.Time::set_timeScale(System.Single)");
    setScale(100.0f);
    EXPECT_EQ(getScale(), 100.0f);
    for (float bad : {100.5f, -0.1f, NAN})
    {
        m_Log.Clear();
        setScale(bad);
        EXPECT_EQ(getScale(), 100.0f);
        EXPECT_TRUE(m_Log.Contains("Time.timeScale is out of range. Needs to be between 0 and 100."));
    }
    SetManagerInContext(ManagerContext::kTimeManager, nullptr);
    DeleteObject(time);
    EXPECT_EQ(getScale(), 0.0f);
}
}  // namespace inputcallstests_detail
