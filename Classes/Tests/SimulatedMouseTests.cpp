// The mouse that touches stand in for: buttons from the number of fingers,
// the pointer at their mean, and the GUI events that follow.

#include <gtest/gtest.h>

#include <cfloat>

#include "Classes/SimulatedMouse.h"
#include "Classes/TouchInput.h"
#include "Classes/Tests/ShellInputTestSupport.h"
#include "Platform/UIKit/View.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Utilities/GUIEventQueue.h"

namespace
{
using shellinputtest::ScriptedTouch;
using shellinputtest::SendBatch;

struct QueuedEvent
{
    int type;
    int button;
    Vector2f position;
    int clickCount;
};

class SimulatedMouseTest : public ::testing::Test
{
protected:
    SimulatedMouseTest() : m_View(uikit::Rect{0, 0, 320, 480}) { shellinputtest::ResetShellInput(640, 960); }
    ~SimulatedMouseTest() override { shellinputtest::ResetShellInput(0, 0); }

    // One frame's input update, with the GUI events it queued; the input manager's frame then ends.
    std::vector<QueuedEvent> Frame()
    {
        TouchInput::ProcessInputFrame();
        std::vector<QueuedEvent> events;
        InputEvent event;
        while (GetGUIEventQueue().PopEvent(event))
            events.push_back({event.GetType(), event.button, event.mousePosition, event.clickCount});
        return events;
    }

    void EndFrame() { m_Scope.Input().EndFrame(); }
    InputManager& Input() { return m_Scope.Input(); }

    shellinputtest::InputManagerScope m_Scope;
    uikit::View m_View;
};

TEST_F(SimulatedMouseTest, TwoFingersHoldTwoButtonsAtTheirMeanAndLiftingOneSendsTwoUps)
{
    ScriptedTouch first(&m_View, 100, 100, 1);
    ScriptedTouch second(&m_View, 200, 300, 3);
    SendBatch({&first.Change(0, 100, 100, 1.0), &second.Change(0, 200, 300, 1.0)}, {&first, &second}, 1.0);
    std::vector<QueuedEvent> events = Frame();
    EXPECT_TRUE(Input().GetMouseButton(0));
    EXPECT_TRUE(Input().GetMouseButton(1));
    EXPECT_FALSE(Input().GetMouseButton(2));
    // Pixels (200, 760) and (400, 360): the mean, with the first mean measured from the origin.
    EXPECT_EQ(Input().GetMousePosition(), Vector2f(300.0f, 560.0f));
    EXPECT_EQ(Input().GetMouseDelta(), Vector2f(300.0f, 560.0f));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, 2) << "a move: no button was held before";
    EXPECT_EQ(events[1].type, 0);
    EXPECT_EQ(events[1].button, 0);
    EXPECT_EQ(events[2].type, 0);
    EXPECT_EQ(events[2].button, 1);
    // GUI positions count from the top; the click count is the highest tap count.
    EXPECT_EQ(events[1].position, Vector2f(300.0f, 400.0f));
    EXPECT_EQ(events[1].clickCount, 3);
    EndFrame();

    SendBatch({&second.Change(3, 200, 300, 1.1)}, {&first, &second}, 1.1);
    events = Frame();
    EXPECT_TRUE(Input().GetMouseButtonUp(1));
    EXPECT_TRUE(Input().GetMouseButton(0));
    // Both touches are still reported this frame, so the pointer stays.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, 1);
    EXPECT_EQ(events[0].button, 1);
    EXPECT_EQ(events[1].type, 1);
    EXPECT_EQ(events[1].button, 0);
    EXPECT_EQ(events[1].position, Vector2f(FLT_MAX, FLT_MAX));
    EndFrame();

    events = Frame();
    EXPECT_EQ(Input().GetMousePosition(), Vector2f(200.0f, 760.0f));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 3) << "the pointer drags to the one finger left";
    EXPECT_EQ(events[0].button, 0);
}

TEST_F(SimulatedMouseTest, AFingerMovedWhileHeldDragsAndNoEventsComeWithoutMovement)
{
    ScriptedTouch finger(&m_View, 100, 100);
    SendBatch({&finger.Change(0, 100, 100, 1.0)}, {&finger}, 1.0);
    Frame();
    EndFrame();
    EXPECT_TRUE(Frame().empty()) << "stationary and still held: nothing to tell";
    EndFrame();
    SendBatch({&finger.Change(1, 110, 100, 1.2)}, {&finger}, 1.2);
    const std::vector<QueuedEvent> events = Frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 3);
    EXPECT_EQ(events[0].button, 0);
    EXPECT_EQ(Input().GetMouseDelta(), Vector2f(20.0f, 0.0f));
}

}  // namespace
