// Scrollbars on an overlay canvas: stepped values, the handle's place, dragging, paging while the
// pointer is held on the track, and navigation moves.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/UI/AxisEventData.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/Scrollbar.h"
#include "ScriptApi/UI/Tests/UIAssetFixture.h"

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::EventAction;
using ZelvoEngine::GameObject;
using ZelvoEngine::RectTransform;
using ZelvoEngine::Vector2;
using ZelvoEngine::UI::AxisEventData;
using ZelvoEngine::UI::EventSystem;
using ZelvoEngine::UI::MoveDirection;
using ZelvoEngine::UI::PointerEventData;
using ZelvoEngine::UI::Scrollbar;

// A scrollbar 200 x 20 in the middle of a 1024 x 768 overlay canvas (screen x 412 to 612), its
// handle in a sliding area that covers it.
class ScrollbarTest : public UIAssetTest
{
protected:
    // The sliding area stretches over the whole scrollbar, and the handle's size delta is zero, so
    // the handle's anchors alone decide its rectangle. That is why the tests can read its place
    // from the anchors. With the size of 0.2 that they rely on, the handle is 40 wide and has 160
    // of the 200 left to travel.
    void SetUp() override
    {
        UIAssetTest::SetUp();
        m_System = Add<EventSystem>(MakeObject("events"));
        Ref<GameObject> object = MakeRect("scrollbar", MakeCanvas("canvas", 0));
        RectOf(object)->set_sizeDelta(Vector2(200, 20));
        m_Scrollbar = Add<Scrollbar>(object);
        Ref<GameObject> area = MakeRect("sliding area", object);
        RectOf(area)->set_anchorMin(Vector2(0, 0));
        RectOf(area)->set_anchorMax(Vector2(1, 1));
        RectOf(area)->set_sizeDelta(Vector2(0, 0));
        m_Handle = MakeRect("handle", area);
        RectOf(m_Handle)->set_sizeDelta(Vector2(0, 0));
        m_Scrollbar->set_handleRect(RectOf(m_Handle));
        // Records each reported change in order, including those caused by a test's own set_value,
        // so tests clear the list before they count events.
        m_Scrollbar->get_onValueChanged()->AddHandler(
            EventAction<float>::FromCallable(this, [this](float value) { m_Events.push_back(value); }));
        RunCanvasUpdate();
    }
    Ref<PointerEventData> Pointer(float screenX) const
    {
        // Half of the 768 canvas height, the middle of the bar, so only x matters to the tests.
        Ref<PointerEventData> data = managed::New<PointerEventData>(m_System);
        data->position = Vector2(screenX, 384);
        return data;
    }
    Vector2 HandleMin() const { return RectOf(m_Handle)->get_anchorMin(); }
    Vector2 HandleMax() const { return RectOf(m_Handle)->get_anchorMax(); }

    Ref<EventSystem> m_System;
    Ref<Scrollbar> m_Scrollbar;
    Ref<GameObject> m_Handle;
    std::vector<float> m_Events;
};

TEST_F(ScrollbarTest, StepsRoundHalvesToTheEvenStepAndPlaceTheHandle)
{
    m_Scrollbar->set_numberOfSteps(11);
    // Eleven steps lie 0.1 apart: 0.34 is 3.4 steps, which rounds to 3 and gives 0.3. The handle
    // then starts at 0.3 of the free 0.8, which is 0.24, and ends 0.2 further on at 0.44.
    m_Scrollbar->set_value(0.34f);
    EXPECT_FLOAT_EQ(m_Scrollbar->get_value(), 0.3f);
    EXPECT_FLOAT_EQ(HandleMin().x, 0.3f * 0.8f);
    EXPECT_FLOAT_EQ(HandleMax().x, 0.3f * 0.8f + 0.2f);

    m_Scrollbar->set_numberOfSteps(5);
    struct Case
    {
        float input;
        float stepped;
    };
    // Steps are now 0.25 apart. 0.125 is half a step and goes to 0; 0.375 is one and a half and
    // goes to 2, so 0.5. The last two inputs are clamped to the range 0 to 1. Quarters are exact
    // in binary, so exact comparison works.
    for (const Case c : {Case{0.125f, 0}, Case{0.375f, 0.5f}, Case{1.5f, 1}, Case{-2, 0}})
    {
        m_Scrollbar->set_value(c.input);
        EXPECT_EQ(m_Scrollbar->get_value(), c.stepped) << c.input;
    }
    EXPECT_EQ(m_Scrollbar->get_stepSize(), 0.25f);
}

TEST_F(ScrollbarTest, TopToBottomPutsZeroAtTheTopAndASizeOfOneLeavesNoTrack)
{
    // The direction also moves the handle to the vertical axis, where anchor 1 is the top: value 0
    // gives the span 0.8 to 1.
    m_Scrollbar->set_direction(Scrollbar::Direction::TopToBottom);
    m_Scrollbar->set_value(0);
    EXPECT_FLOAT_EQ(HandleMin().y, 0.8f);
    EXPECT_FLOAT_EQ(HandleMax().y, 1.0f);

    m_Scrollbar->set_direction(Scrollbar::Direction::LeftToRight);
    m_Scrollbar->set_value(0.5f);
    // A size of 1 leaves 1 - 1 = 0 of free track, so a drag has no distance to turn into a value.
    // It must change nothing and report nothing.
    m_Scrollbar->set_size(7);  // stored clamped
    EXPECT_EQ(m_Scrollbar->get_size(), 1);
    EXPECT_EQ(HandleMin(), Vector2(0, 0));
    EXPECT_EQ(HandleMax(), Vector2(1, 1));
    m_Events.clear();
    m_Scrollbar->OnBeginDrag(Pointer(500));
    m_Scrollbar->OnDrag(Pointer(560));
    EXPECT_TRUE(m_Events.empty());
    EXPECT_EQ(m_Scrollbar->get_value(), 0.5f);
}

TEST_F(ScrollbarTest, DraggingTheHandleMovesItWithThePointer)
{
    m_Scrollbar->set_value(0.5f);  // the handle covers screen x 492 to 532
    RunCanvasUpdate();
    m_Scrollbar->OnBeginDrag(Pointer(520));  // grabbed 8 right of its centre
    // The grab offset is kept, so the handle's centre goes from 512 to 544. 32 / 160 adds 0.2 to
    // the value of 0.5.
    m_Scrollbar->OnDrag(Pointer(520 + 32));   // a quarter of the 160 track
    EXPECT_FLOAT_EQ(m_Scrollbar->get_value(), 0.7f);
}

TEST_F(ScrollbarTest, HoldingThePointerOnTheTrackPagesUntilTheHandleReachesIt)
{
    Ref<PointerEventData> press = Pointer(422);
    m_Scrollbar->OnPointerDown(press);  // the first page at once
    // Paging runs from the value 1 in pages of 0.2. At 0.2 the handle covers x 444 to 484, still
    // right of the pointer at 422; at 0 it covers 412 to 452 and paging stops. Eight frames are
    // more than the pages need, so the count of 5 also shows that it stops.
    for (int frame = 0; frame < 8; ++frame)
    {
        RunCanvasUpdate();
        RunEndOfFrame();
    }
    ASSERT_EQ(m_Events.size(), 5u);
    for (size_t i = 0; i < m_Events.size(); ++i)
        EXPECT_NEAR(m_Events[i], 0.8f - 0.2f * float(i), 1e-5f);

    // The first hold must be over before the next press, or its repeat could add events to the
    // second list.
    m_Scrollbar->OnPointerUp(press);
    RunEndOfFrame();  // the repeat sees the release and ends
    m_Events.clear();
    m_Scrollbar->set_value(0.9f);
    // At 0.9 the handle covers 556 to 596, so 610 asks for a page up to 1.1, stored as 1. The 0.9
    // in the expected list comes from the set_value call above.
    m_Scrollbar->OnPointerDown(Pointer(610));  // past the handle's end: clamped to 1
    RunCanvasUpdate();
    RunEndOfFrame();
    EXPECT_EQ(m_Events, (std::vector<float>{0.9f, 1.0f}));
    m_Scrollbar->OnPointerUp(press);
}

TEST_F(ScrollbarTest, AutomaticNavigationAlongTheAxisChangesTheValue)
{
    m_Scrollbar->set_value(0.5f);
    Ref<AxisEventData> move = managed::New<AxisEventData>(m_System);
    // With no number of steps set, a move changes the value by 0.1. From right to left the value
    // grows leftwards, so the move to the right lowers it again, from 0.4 to 0.3.
    move->moveDir = MoveDirection::Left;
    m_Scrollbar->OnMove(move);
    EXPECT_FLOAT_EQ(m_Scrollbar->get_value(), 0.4f);
    move->moveDir = MoveDirection::Right;
    m_Scrollbar->set_direction(Scrollbar::Direction::RightToLeft);
    m_Scrollbar->OnMove(move);
    EXPECT_FLOAT_EQ(m_Scrollbar->get_value(), 0.3f);
}
}  // namespace
}  // namespace uitest
