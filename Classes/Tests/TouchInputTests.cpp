// The shell's touch table: phases settled per frame, finger IDs, positions,
// ignored views, stale touches, the 128-slot bound and the frame snapshot.

#include <gtest/gtest.h>

#include <memory>

#include "Classes/TouchInput.h"
#include "Classes/Tests/ShellInputTestSupport.h"
#include "Platform/UIKit/View.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace
{
using shellinputtest::ScriptedTouch;
using shellinputtest::SendBatch;

// A 320 by 480 point view on a 640 by 960 pixel screen.
class TouchInputTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, but the touch table is reached through static
    // calls, so it is reset here. The tests rely on this when they expect the first finger ID to
    // be 0.
    TouchInputTest() : m_View(uikit::Rect{0, 0, 320, 480}) { shellinputtest::ResetShellInput(640, 960); }
    ~TouchInputTest() override { shellinputtest::ResetShellInput(0, 0); }

    // The records of the frame just processed.
    std::vector<Touch> Frame()
    {
        // Has to run before the count and records are read. Each call uses up one frame, so tests
        // also call Frame() just to move past a phase.
        TouchInput::ProcessInputFrame();
        std::vector<Touch> records;
        for (unsigned index = 0; index < TouchInput::GetTouchCount(); ++index)
        {
            Touch touch;
            EXPECT_TRUE(TouchInput::GetTouchRecord(index, touch));
            records.push_back(touch);
        }
        return records;
    }

    uikit::View m_View;
};

TEST_F(TouchInputTest, ATapWithinOneFrameIsReportedAsBeganThenAsEnded)
{
    ScriptedTouch tap(&m_View, 100, 100);
    // The first argument of Change is the phase: 0 begins, 1 moves, 2 rests, 3 ends. Then come the
    // position in points and the time. The second list of SendBatch holds the touches the event
    // still knows.
    SendBatch({&tap.Change(0, 100, 100, 1.0)}, {&tap}, 1.0);
    // Arrives before any frame is processed, so both phases are pending at once. The begin is
    // reported first and the end waits a frame.
    SendBatch({&tap.Change(3, 110, 100, 1.05)}, {&tap}, 1.05);

    std::vector<Touch> frame = Frame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].phase, kTouchBegan);
    EXPECT_EQ(frame[0].fingerId, 0);
    EXPECT_NEAR(frame[0].deltaTime, 0.05f, 1e-6f);
    // Still active, because its end has yet to be reported.
    EXPECT_EQ(TouchInput::GetActiveTouchCount(), 1u);

    frame = Frame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].phase, kTouchEnded);
    EXPECT_EQ(frame[0].deltaPosition, Vector2f(0.0f, 0.0f));
    EXPECT_EQ(TouchInput::GetActiveTouchCount(), 0u);

    // The ended slot is still in the snapshot but was not updated: nothing is reported.
    EXPECT_TRUE(Frame().empty());
    Touch untouched;
    // A marker value, to show that a refused read leaves the caller's record as it was.
    untouched.fingerId = 77;
    EXPECT_FALSE(TouchInput::GetTouchRecord(0, untouched));
    EXPECT_EQ(untouched.fingerId, 77);
}

TEST_F(TouchInputTest, MovedWinsOverStationaryAndAQuietTouchIsStationary)
{
    ScriptedTouch finger(&m_View, 100, 100);
    SendBatch({&finger.Change(0, 100, 100, 1.0)}, {&finger}, 1.0);
    // Uses up the began phase, which would otherwise win over the move below.
    Frame();
    SendBatch({&finger.Change(1, 110, 120, 1.1)}, {&finger}, 1.1);
    SendBatch({&finger.Change(2, 110, 120, 1.15)}, {&finger}, 1.15);
    std::vector<Touch> frame = Frame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].phase, kTouchMoved);
    // 10 and 20 points to the right and down: 20 and 40 pixels, y pointing up.
    EXPECT_EQ(frame[0].deltaPosition, Vector2f(20.0f, -40.0f));
    const float deltaTime = frame[0].deltaTime;
    // Measured over both batches, from 1.0 to 1.15.
    EXPECT_NEAR(deltaTime, 0.15f, 1e-6f);

    frame = Frame();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].phase, kTouchStationary);
    EXPECT_EQ(frame[0].deltaPosition, Vector2f(0.0f, 0.0f));
    // Compared exactly: a quiet touch keeps its last deltaTime, while its deltaPosition goes back
    // to zero.
    EXPECT_EQ(frame[0].deltaTime, deltaTime);
}

TEST_F(TouchInputTest, PositionsArePixelsFromTheBottomAndRawPositionsArePoints)
{
    ScriptedTouch finger(&m_View, 160, 240, 2);
    SendBatch({&finger.Change(0, 160, 240, 1.0)}, {&finger}, 1.0);
    const std::vector<Touch> frame = Frame();
    ASSERT_EQ(frame.size(), 1u);
    // Two pixels to a point: x is 160 * 2 = 320 and y is 960 - 240 * 2 = 480. At mid-height a
    // missing flip would give the same y, so the corner below checks the direction.
    EXPECT_EQ(frame[0].position, Vector2f(320.0f, 480.0f));
    EXPECT_EQ(frame[0].rawPosition, Vector2f(160.0f, 240.0f));
    EXPECT_EQ(frame[0].tapCount, 2);

    const Vector2f corner = TouchInput::TouchToScreenPosition(&m_View, uikit::Point{0, 0});
    EXPECT_EQ(corner, Vector2f(0.0f, 960.0f));
}

TEST_F(TouchInputTest, FingerIDsAreReusedLowestFirst)
{
    ScriptedTouch first(&m_View, 10, 10);
    ScriptedTouch second(&m_View, 20, 20);
    SendBatch({&first.Change(0, 10, 10, 1.0), &second.Change(0, 20, 20, 1.0)}, {&first, &second}, 1.0);
    std::vector<Touch> frame = Frame();
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].fingerId, 0);
    EXPECT_EQ(frame[1].fingerId, 1);

    SendBatch({&first.Change(3, 10, 10, 1.1)}, {&first, &second}, 1.1);
    // Reports the end of finger 0, so that its ID is free when the third touch begins.
    Frame();
    ScriptedTouch third(&m_View, 30, 30);
    // The second touch did not change but is still listed, which keeps it stationary instead of
    // stale.
    SendBatch({&third.Change(0, 30, 30, 1.2)}, {&second, &third}, 1.2);
    frame = Frame();
    ASSERT_EQ(frame.size(), 2u);
    // The newest touch comes first: records follow the reused slot, not the order of arrival.
    EXPECT_EQ(frame[0].fingerId, 0);
    EXPECT_EQ(frame[0].phase, kTouchBegan);
    EXPECT_EQ(frame[0].rawPosition, Vector2f(30.0f, 30.0f));
    EXPECT_EQ(frame[1].fingerId, 1);
    EXPECT_EQ(frame[1].phase, kTouchStationary);
}

TEST_F(TouchInputTest, TouchesOfIgnoredViewsNeverAppear)
{
    uikit::View toolbar(uikit::Rect{0, 0, 320, 44});
    TouchInput::SetViewTouchProcessing(&toolbar, TouchInput::kIgnoreTouches);
    ScriptedTouch ignored(&toolbar, 10, 10);
    SendBatch({&ignored.Change(0, 10, 10, 1.0)}, {&ignored}, 1.0);
    EXPECT_TRUE(Frame().empty());

    // Any other mode takes the view out of both sets: its touches count as they are.
    TouchInput::SetViewTouchProcessing(&toolbar, 7);
    ScriptedTouch counted(&toolbar, 10, 10);
    // The earlier touch is listed again but stays out after the mode changes, so only the new one
    // counts.
    SendBatch({&counted.Change(0, 10, 10, 2.0)}, {&ignored, &counted}, 2.0);
    EXPECT_EQ(Frame().size(), 1u);
}

TEST_F(TouchInputTest, ATouchMissingFromTheEventIsCancelledAsStale)
{
    LogMessageCapture log;
    ScriptedTouch lost(&m_View, 10, 10);
    ScriptedTouch other(&m_View, 50, 50);
    SendBatch({&lost.Change(0, 10, 10, 1.0)}, {&lost}, 1.0);
    Frame();
    SendBatch({&lost.Change(1, 12, 10, 1.1)}, {&lost}, 1.1);
    // The platform forgets the moved touch: it is cancelled and, updated this frame, reported so.
    SendBatch({&other.Change(0, 50, 50, 1.2)}, {&other}, 1.2);
    EXPECT_EQ(log.CountContaining("Stale touch detected!"), 1u);
    const std::vector<Touch> frame = Frame();
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].phase, kTouchCancelled);
    EXPECT_EQ(frame[1].phase, kTouchBegan);

    // One not updated in the frame it goes stale in simply stops being reported.
    SendBatch({}, {}, 1.3);
    EXPECT_EQ(log.CountContaining("Stale touch detected!"), 2u);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(TouchInputTest, The129thTouchIsDroppedQuietly)
{
    LogMessageCapture log;
    // Held by pointer so that the touches stay in place while the vector grows, since the other
    // list keeps their addresses.
    std::vector<std::unique_ptr<ScriptedTouch>> touches;
    std::vector<const ScriptedTouch*> all;
    for (int index = 0; index < 129; ++index)
    {
        touches.push_back(std::make_unique<ScriptedTouch>(&m_View, index, index));
        all.push_back(&touches.back()->Change(0, index, index, 1.0));
    }
    SendBatch(all, all, 1.0);
    EXPECT_EQ(TouchInput::GetLiveCount(), 128);
    const std::vector<Touch> frame = Frame();
    ASSERT_EQ(frame.size(), 128u);
    // Touches 0 to 127 fill the table. The one left out is the last to arrive, and no earlier
    // touch gives way to it.
    EXPECT_EQ(frame.back().fingerId, 127);
    EXPECT_EQ(frame.back().rawPosition, Vector2f(127.0f, 127.0f));
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(TouchInputTest, TouchesArrivingWhileNoFrameIsProcessedSettleInTheNextFrame)
{
    ScriptedTouch finger(&m_View, 10, 10);
    SendBatch({&finger.Change(0, 10, 10, 1.0)}, {&finger}, 1.0);
    const uint32_t frame = TouchInput::GetInputFrame();
    for (int step = 1; step <= 5; ++step)
        SendBatch({&finger.Change(1, 10 + step, 10, 1.0 + 0.1 * step)}, {&finger}, 1.0 + 0.1 * step);
    // Batches alone do not advance the frame counter.
    EXPECT_EQ(TouchInput::GetInputFrame(), frame);
    const std::vector<Touch> records = Frame();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].phase, kTouchBegan);
    // Movement adds up over the five batches: x goes from 10 to 15 points, which is 10 pixels,
    // though the phase is still began.
    EXPECT_EQ(records[0].deltaPosition, Vector2f(10.0f, 0.0f));
    EXPECT_NEAR(records[0].deltaTime, 0.5f, 1e-6f);
}
}  // namespace
