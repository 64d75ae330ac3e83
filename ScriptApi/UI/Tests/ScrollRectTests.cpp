// Scroll views on an overlay canvas under an injected frame time: dragging with the elastic edge,
// inertia, the spring back, wheel scrolling, normalized positions and scrollbars.
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Events/EventCallList.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/ScrollRect.h"
#include "ScriptApi/UI/Scrollbar.h"
#include "ScriptApi/UI/Tests/CanvasUITestScripts.h"

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::RectTransform;
using ZelvoEngine::Vector2;
using ZelvoEngine::UI::EventSystem;
using ZelvoEngine::UI::PointerEventData;
using ZelvoEngine::UI::Scrollbar;
using ZelvoEngine::UI::ScrollRect;

// A 200 x 200 view in the middle of a 1024 x 768 overlay canvas holding content 200 x 600 whose
// top is at the view's top (anchored y -200; the view spans -100 to 100).
class ScrollRectTest : public CanvasUITest
{
protected:
    void SetUp() override
    {
        m_System = Add<EventSystem>(MakeObject("events"));
        m_Canvas = MakeCanvas("canvas", 0);
        Ref<GameObject> view = MakeRect("view", m_Canvas);
        RectOf(view)->set_sizeDelta(Vector2(200, 200));
        Ref<GameObject> content = MakeRect("content", view);
        m_Content = RectOf(content);
        m_Content->set_sizeDelta(Vector2(200, 600));
        m_Content->set_anchoredPosition(Vector2(0, kTop));
        m_Scroll = Add<ScrollRect>(view);
        m_Scroll->set_content(m_Content);
        s_UnscaledDeltaTime = 0.1f;
        RunCanvasUpdate();
    }
    void TearDown() override { s_UnscaledDeltaTime = 0; }

    Ref<PointerEventData> Pointer(float screenY) const
    {
        Ref<PointerEventData> data = managed::New<PointerEventData>(m_System);
        data->position = Vector2(512, screenY);
        return data;
    }
    // Presses at the view's centre and drags vertically by `by` screen pixels.
    void Drag(float by)
    {
        m_Scroll->OnBeginDrag(Pointer(384));
        m_Scroll->OnDrag(Pointer(384 + by));
    }
    float ContentY() const { return m_Content->get_anchoredPosition().y; }

    static constexpr float kTop = -200;
    Ref<EventSystem> m_System;
    Ref<GameObject> m_Canvas;
    Ref<ScrollRect> m_Scroll;
    Ref<RectTransform> m_Content;
};

TEST_F(ScrollRectTest, DraggingPastTheEdgeShowsARubberBandAndReleaseSpringsBack)
{
    Drag(-100);  // the content's top would stand 100 below the view's top
    EXPECT_NEAR(ContentY(), kTop - 200 * (1 - 1 / 1.275f), 1e-3f);
    EXPECT_NEAR(ContentY() - kTop, -43.137f, 1e-3f);
    m_Scroll->OnEndDrag(Pointer(284));

    m_Scroll->set_velocity(Vector2());
    float previous = ContentY();
    for (int frame = 0; frame < 60; ++frame)
    {
        m_Scroll->LateUpdate();
        EXPECT_GE(ContentY(), previous);  // back towards the edge, never past it
        EXPECT_LE(ContentY(), kTop + 0.01f);
        previous = ContentY();
    }
    EXPECT_NEAR(ContentY(), kTop, 0.05f);
}

TEST_F(ScrollRectTest, AFlingDeceleratesByTheRatePerSecondAndStopsBelowOneUnit)
{
    m_Scroll->set_movementType(ScrollRect::MovementType::Unrestricted);
    m_Scroll->set_velocity(Vector2(0, 100));
    s_UnscaledDeltaTime = 1;
    m_Scroll->LateUpdate();
    EXPECT_NEAR(m_Scroll->get_velocity().y, 13.5f, 1e-3f);
    EXPECT_NEAR(ContentY(), kTop + 13.5f, 1e-3f);
    m_Scroll->LateUpdate();
    EXPECT_NEAR(m_Scroll->get_velocity().y, 1.8225f, 1e-3f);
    m_Scroll->LateUpdate();  // 0.246 is below 1: stopped where it was
    EXPECT_EQ(m_Scroll->get_velocity().y, 0);
    EXPECT_NEAR(ContentY(), kTop + 13.5f + 1.8225f, 1e-3f);
}

TEST_F(ScrollRectTest, AFrameOfNoTimeWhileDraggingKeepsTheVelocity)
{
    m_Scroll->set_velocity(Vector2(0, 5));
    Drag(40);
    s_UnscaledDeltaTime = 0;
    m_Scroll->LateUpdate();
    EXPECT_EQ(m_Scroll->get_velocity(), Vector2(0, 5));
    s_UnscaledDeltaTime = 0.1f;
    m_Scroll->OnDrag(Pointer(384 + 50));
    m_Scroll->LateUpdate();  // measured again once time passes: 10 units over 0.1 s, blended fully
    EXPECT_TRUE(std::isfinite(m_Scroll->get_velocity().y));
    EXPECT_NEAR(m_Scroll->get_velocity().y, 100, 1e-2f);
}

TEST_F(ScrollRectTest, AVerticalOnlyViewTurnsALargerHorizontalWheelMovementIntoVerticalScrolling)
{
    m_Scroll->set_horizontal(false);
    Ref<PointerEventData> wheel = Pointer(384);
    wheel->scrollDelta = Vector2(5, 1);
    m_Scroll->OnScroll(wheel);
    EXPECT_NEAR(ContentY(), kTop + 5, 1e-4f);
    EXPECT_EQ(m_Content->get_anchoredPosition().x, 0);
}

TEST_F(ScrollRectTest, SmallContentReadsAnEndAndCannotBeDraggedWhenClamped)
{
    m_Content->set_sizeDelta(Vector2(100, 100));
    m_Content->set_anchoredPosition(Vector2(0, 0));
    m_Scroll->set_movementType(ScrollRect::MovementType::Clamped);
    const Vector2 position = m_Scroll->get_normalizedPosition();
    EXPECT_TRUE(position.x == 0 || position.x == 1);
    EXPECT_TRUE(position.y == 0 || position.y == 1);
    Drag(30);
    EXPECT_EQ(m_Content->get_anchoredPosition(), Vector2(0, 0));
}

TEST_F(ScrollRectTest, SettingTheCurrentNormalizedPositionKeepsTheVelocity)
{
    EXPECT_NEAR(m_Scroll->get_verticalNormalizedPosition(), 1, 1e-5f);
    m_Scroll->set_velocity(Vector2(0, 50));
    m_Scroll->set_verticalNormalizedPosition(1);
    EXPECT_EQ(m_Scroll->get_velocity(), Vector2(0, 50));
    m_Scroll->set_verticalNormalizedPosition(0);  // the bottom: content moved up by 400
    EXPECT_EQ(m_Scroll->get_velocity(), Vector2(0, 0));
    EXPECT_NEAR(ContentY(), kTop + 400, 1e-3f);
}

TEST_F(ScrollRectTest, ScrollbarsFollowTheViewAndSettingOneTwiceLeavesOneListener)
{
    Ref<Scrollbar> horizontal = Add<Scrollbar>(MakeRect("horizontal", m_Canvas));
    Ref<Scrollbar> vertical = Add<Scrollbar>(MakeRect("vertical", m_Canvas));
    m_Scroll->set_horizontalScrollbar(horizontal);
    m_Scroll->set_verticalScrollbar(vertical);
    m_Scroll->set_verticalScrollbar(vertical);
    EXPECT_EQ(vertical->get_onValueChanged()->get_callList()->GetRuntimeCallCount(), 1);
    RunCanvasUpdate();
    m_Scroll->set_enabled(false);
    m_Scroll->set_enabled(true);  // the rebuild after enabling sets the scrollbars
    EXPECT_EQ(vertical->get_onValueChanged()->get_callList()->GetRuntimeCallCount(), 1);
    RunCanvasUpdate();
    EXPECT_EQ(horizontal->get_size(), 1);  // content no wider than the view
    EXPECT_NEAR(vertical->get_size(), 200.0f / 600.0f, 1e-5f);

    vertical->set_value(0);  // the listener moves the content to the bottom
    EXPECT_NEAR(ContentY(), kTop + 400, 1e-3f);
    m_Scroll->set_verticalScrollbar(nullptr);
    vertical->set_value(1);  // no listener is left behind
    EXPECT_NEAR(ContentY(), kTop + 400, 1e-3f);
}
}  // namespace
}  // namespace uitest
