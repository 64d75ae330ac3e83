// Sliders on an overlay canvas: value rules, the fill and handle, pointer presses and drags, and
// navigation moves.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/UI/AxisEventData.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/Image.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/Slider.h"
#include "ScriptApi/UI/Tests/CanvasUITestScripts.h"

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
using ZelvoEngine::UI::Slider;

// Stretched over its parent.
void Stretch(const Ref<RectTransform>& rect)
{
    // With the anchors at opposite corners, sizeDelta is measured against the parent's size, so
    // zero makes the rect exactly as large as its parent.
    rect->set_anchorMin(Vector2(0, 0));
    rect->set_anchorMax(Vector2(1, 1));
    rect->set_sizeDelta(Vector2(0, 0));
    rect->set_anchoredPosition(Vector2(0, 0));
}

// A slider 200 x 20 in the middle of a 1024 x 768 overlay canvas (screen x 412 to 612), with a
// fill and a 20-unit handle in containers that cover it.
class SliderTest : public CanvasUITest
{
protected:
    void SetUp() override
    {
        m_System = Add<EventSystem>(MakeObject("events"));
        m_Canvas = MakeCanvas("canvas", 0);
        Ref<GameObject> object = MakeRect("slider", m_Canvas);
        RectOf(object)->set_sizeDelta(Vector2(200, 20));
        m_Slider = Add<Slider>(object);
        Ref<GameObject> fillArea = MakeRect("fill area", object);
        Stretch(RectOf(fillArea));
        m_Fill = MakeRect("fill", fillArea);
        Ref<GameObject> handleArea = MakeRect("handle area", object);
        Stretch(RectOf(handleArea));
        m_Handle = MakeRect("handle", handleArea);
        // The slider sets both x anchors of the handle to one point, so 20 is its width. Its y
        // anchors run from 0 to 1, so there the 20 is added to the area's height.
        RectOf(m_Handle)->set_sizeDelta(Vector2(20, 20));
        m_Slider->set_fillRect(RectOf(m_Fill));
        m_Slider->set_handleRect(RectOf(m_Handle));
        m_Slider->get_onValueChanged()->AddHandler(
            EventAction<float>::FromCallable(this, [this](float value) { m_Events.push_back(value); }));
        RunCanvasUpdate();
    }
    // The y of 384 is half the canvas height, the slider's middle line, so a test varies x alone:
    // 412 is value 0 and 612 is value 1 in the default direction.
    Ref<PointerEventData> Pointer(float screenX) const
    {
        Ref<PointerEventData> data = managed::New<PointerEventData>(m_System);
        data->position = Vector2(screenX, 384);
        return data;
    }
    // Calls the slider directly, so it need not be selected first.
    void Move(MoveDirection direction)
    {
        Ref<AxisEventData> data = managed::New<AxisEventData>(m_System);
        data->moveDir = direction;
        m_Slider->OnMove(data);
    }

    Ref<EventSystem> m_System;
    Ref<GameObject> m_Canvas;
    Ref<Slider> m_Slider;
    Ref<GameObject> m_Fill;
    Ref<GameObject> m_Handle;
    // Values in the order the slider reported them; a test that counts from a later point clears
    // the list first.
    std::vector<float> m_Events;
};

TEST_F(SliderTest, ValuesStayInRangeRoundHalvesToEvenAndFireOncePerChange)
{
    // The maximum goes up before the value is set, as the default upper bound of 1 would clamp the
    // 3.
    m_Slider->set_maxValue(10);
    m_Slider->set_value(3);
    m_Slider->set_minValue(5);  // clamps the value, with one event
    EXPECT_EQ(m_Slider->get_value(), 5);
    EXPECT_EQ(m_Events, (std::vector<float>{3, 5}));
    // A step is a tenth of the range: (10 - 5) / 10.
    EXPECT_FLOAT_EQ(m_Slider->get_stepSize(), 0.5f);

    m_Slider->set_minValue(0);
    m_Slider->set_value(2.5f);
    // Switching to whole numbers rounds the stored value at once. 2.5 becomes 2 here and 3.5
    // becomes 4 below; rounding halves up would give 3 for the first.
    m_Slider->set_wholeNumbers(true);
    EXPECT_EQ(m_Slider->get_value(), 2);
    EXPECT_EQ(m_Slider->get_stepSize(), 1);
    m_Slider->set_value(3.5f);
    EXPECT_EQ(m_Slider->get_value(), 4);
    EXPECT_FLOAT_EQ(m_Slider->get_normalizedValue(), 0.4f);
    EXPECT_EQ(RectOf(m_Fill)->get_anchorMax(), Vector2(0.4f, 1));
    EXPECT_EQ(RectOf(m_Handle)->get_anchorMin(), Vector2(0.4f, 0));
}

TEST_F(SliderTest, EqualBoundsReadZeroWithFillAndHandleAtTheStart)
{
    // The maximum is still 1, so the range is empty and the normalized value would be zero divided
    // by zero.
    m_Slider->set_minValue(1);
    EXPECT_EQ(m_Slider->get_normalizedValue(), 0);
    EXPECT_EQ(RectOf(m_Fill)->get_anchorMax(), Vector2(0, 1));
    EXPECT_EQ(RectOf(m_Handle)->get_anchorMin(), Vector2(0, 0));
    EXPECT_EQ(RectOf(m_Handle)->get_anchorMax(), Vector2(0, 1));
}

TEST_F(SliderTest, AFilledImageShowsTheValueByItsFillAmount)
{
    Ref<ZelvoEngine::UI::Image> image = Add<ZelvoEngine::UI::Image>(m_Fill);
    image->set_type(ZelvoEngine::UI::ImageType::Filled);
    // The image was added after SetUp had set the fill rect, so the rect is taken off and set
    // again for the slider to find it.
    m_Slider->set_fillRect(nullptr);
    m_Slider->set_fillRect(RectOf(m_Fill));
    m_Slider->set_value(0.25f);
    EXPECT_FLOAT_EQ(image->get_fillAmount(), 0.25f);
    // The anchors keep the full area, since the fill amount already shows the value; moving both
    // would shrink the fill twice.
    EXPECT_EQ(RectOf(m_Fill)->get_anchorMax(), Vector2(1, 1));
}

TEST_F(SliderTest, APressOnTheHandleKeepsItsOffsetAndElsewhereJumps)
{
    m_Slider->OnPointerDown(Pointer(412 + 150));  // off the handle (at the end): jumps to 0.75
    EXPECT_FLOAT_EQ(m_Slider->get_value(), 0.75f);
    RunCanvasUpdate();

    m_Events.clear();
    // The handle now covers 552 to 572, so a press at 568 hits it and the value stays.
    m_Slider->OnPointerDown(Pointer(412 + 150 + 6));  // on the handle, 6 right of its centre
    EXPECT_TRUE(m_Events.empty());
    // The pointer is at 588; less the kept offset of 6 that is 582, and 170 / 200 gives 0.85.
    // Without the offset it would be 0.88.
    m_Slider->OnDrag(Pointer(412 + 150 + 6 + 20));
    EXPECT_FLOAT_EQ(m_Slider->get_value(), 0.85f);

    m_Slider->set_direction(Slider::Direction::RightToLeft);
    // Reversed, 0.85 lies 0.15 * 200 = 30 from the left, so the handle covers 432 to 452 and 462
    // misses it. The new value is 1 - 50 / 200, with no offset left over from the drag.
    m_Slider->OnPointerDown(Pointer(412 + 50));  // the handle is at 412 + 30: a jump
    EXPECT_FLOAT_EQ(m_Slider->get_value(), 0.75f);
}

TEST_F(SliderTest, MovesAlongTheAxisStepTheValueAndAcrossItNavigate)
{
    // A second slider straight above gives the upward move a neighbour to select.
    Ref<GameObject> above = MakeRect("above", m_Canvas);
    RectOf(above)->set_anchoredPosition(Vector2(0, 100));
    Add<Slider>(above);
    m_Slider->set_value(0.5f);
    // The range is 0 to 1, so each move changes the value by 0.1.
    Move(MoveDirection::Left);
    EXPECT_FLOAT_EQ(m_Slider->get_value(), 0.4f);
    Move(MoveDirection::Right);
    Move(MoveDirection::Right);
    EXPECT_FLOAT_EQ(m_Slider->get_value(), 0.6f);
    m_Slider->set_direction(Slider::Direction::RightToLeft);
    Move(MoveDirection::Left);  // reversed: left increases
    EXPECT_FLOAT_EQ(m_Slider->get_value(), 0.7f);

    Move(MoveDirection::Up);  // across the axis: to the neighbour, the value as it was
    EXPECT_FLOAT_EQ(m_Slider->get_value(), 0.7f);
    EXPECT_EQ(m_System->get_currentSelectedGameObject().Get(), above.Get());
}
}  // namespace
}  // namespace uitest
