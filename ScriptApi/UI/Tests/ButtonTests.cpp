// Buttons on a real canvas: which clicks and submits invoke the click event, the pressed look
// after a submit and its fade back over unscaled time.
#include <gtest/gtest.h>

#include <functional>

#include "ScriptApi/Events/ActionEventCall.h"
#include "ScriptApi/UI/BaseEventData.h"
#include "ScriptApi/UI/Button.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/Image.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/Tests/UIAssetFixture.h"

namespace uitest
{
// Counts its Click calls and then runs s_OnClick when it is set.
class ClickCounter : public ZelvoEngine::UI::UIBehaviour
{
    MANAGED_CLASS(ClickCounter, ZelvoEngine::UI::UIBehaviour)
public:
    int32_t m_Clicks = 0;
    // The count goes up before the hook runs, so a hook that deactivates objects or throws still
    // leaves its click counted.
    void Click()
    {
        ++m_Clicks;
        if (s_OnClick)
            s_OnClick();
    }
    // Static, so one hook serves each counter and outlives the test that set it. ButtonTest clears
    // it in TearDown.
    static std::function<void()> s_OnClick;
};
std::function<void()> ClickCounter::s_OnClick;
}  // namespace uitest

MANAGED_REGISTER(uitest::ClickCounter, uitest::kTestScriptAssembly, "", "ClickCounter")
{
    MANAGED_FIELD(m_Clicks);
    MANAGED_METHOD(Click);
}

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::Color;
using ZelvoEngine::Vector2;
using ZelvoEngine::UI::BaseEventData;
using ZelvoEngine::UI::Button;
using ZelvoEngine::UI::ColorBlock;
using ZelvoEngine::UI::EventSystem;
using ZelvoEngine::UI::Image;
using ZelvoEngine::UI::InputButton;
using ZelvoEngine::UI::PointerEventData;

class ButtonTest : public UIAssetTest
{
protected:
    void SetUp() override
    {
        UIAssetTest::SetUp();
        ClickCounter::StaticClass();
        m_System = Add<EventSystem>(MakeObject("events"));
        // The image goes on first and the button joins it on the same object. Nothing here assigns
        // the button's target graphic, yet Shown depends on the button having one.
        Ref<Image> image = MakeGraphicOf<Image>("button", MakeCanvas("canvas", 0), Vector2(0, 0), Vector2(40, 20));
        m_Button = Add<Button>(image->get_gameObject());
        m_Counter = Add<ClickCounter>(MakeObject("counter"));
        // The method is looked up by name with an empty parameter array, so the string has to
        // match the name registered for Click above.
        m_Button->get_onClick()->AddCall(managed::New<ZelvoEngine::ActionEventCall<>>(
            Ref<managed::Object>(m_Counter),
            ZelvoEngine::ScriptEventBase::FindValidMethod(Ref<managed::Object>(m_Counter), managed::String::FromUtf8("Click"),
                                                          managed::Array<Ref<managed::Object>>::New(0))));
        // White and half grey make a half-finished fade come out at exactly 0.75, and a multiplier
        // of 1 leaves both colours unscaled.
        ColorBlock colors = ColorBlock::get_defaultColorBlock();
        colors.set_normalColor(Color(1, 1, 1, 1));
        colors.set_pressedColor(Color(0.5f, 0.5f, 0.5f, 1));
        colors.set_colorMultiplier(1);
        colors.set_fadeDuration(0.2f);
        m_Button->set_colors(colors);
    }
    void TearDown() override
    {
        // The hook may hold a lambda that captures this fixture, so it must not survive into the
        // next test.
        ClickCounter::s_OnClick = nullptr;
        UIAssetTest::TearDown();
    }
    // Builds the event data for a click with that button; the test itself passes it to
    // OnPointerClick.
    Ref<PointerEventData> Click(InputButton button) const
    {
        Ref<PointerEventData> data = managed::New<PointerEventData>(m_System);
        data->button = button;
        return data;
    }
    // Reads the colour from the canvas renderer, where a running fade shows its intermediate
    // values, not from the colour block.
    Color Shown() const { return m_Button->get_targetGraphic()->get_canvasRenderer()->GetColor(); }

    Ref<EventSystem> m_System;
    Ref<Button> m_Button;
    Ref<ClickCounter> m_Counter;
};

TEST_F(ButtonTest, OnlyLeftClicksOnAnInteractableButtonInvokeTheEvent)
{
    m_Button->OnPointerClick(Click(InputButton::Right));
    m_Button->OnPointerClick(Click(InputButton::Middle));
    EXPECT_EQ(m_Counter->m_Clicks, 0);
    m_Button->OnPointerClick(Click(InputButton::Left));
    EXPECT_EQ(m_Counter->m_Clicks, 1);

    m_Button->set_interactable(false);
    m_Button->OnPointerClick(Click(InputButton::Left));
    m_Button->OnSubmit(managed::New<BaseEventData>(m_System));
    EXPECT_EQ(m_Counter->m_Clicks, 1);
    // Disabled first and then made interactable again, so the disabled state alone is what has to
    // stop the next click.
    m_Button->set_enabled(false);
    m_Button->set_interactable(true);
    m_Button->OnPointerClick(Click(InputButton::Left));
    EXPECT_EQ(m_Counter->m_Clicks, 1);
}

TEST_F(ButtonTest, ASubmitShowsThePressedLookThenFadesBack)
{
    s_UnscaledDeltaTime = 0.1f;
    m_Button->OnSubmit(managed::New<BaseEventData>(m_System));
    EXPECT_EQ(m_Counter->m_Clicks, 1);
    // The pressed tint's first tween step ran at once: half of the 0.2 s fade.
    EXPECT_EQ(Shown(), Color(0.75f, 0.75f, 0.75f, 1));
    // Four more frames of 0.1 s give 0.4 s, twice the 0.2 s fade, which is enough to get back to
    // white.
    for (int frame = 0; frame < 4; ++frame)
        RunDelayedCalls();
    EXPECT_EQ(Shown(), Color(1, 1, 1, 1));
}

TEST_F(ButtonTest, AZeroFadeReturnsToNormalAtTheFirstStep)
{
    ColorBlock colors = m_Button->get_colors();
    colors.set_fadeDuration(0);
    m_Button->set_colors(colors);
    // No delayed calls run before the colour is checked, so the return to normal has to be
    // complete when OnSubmit returns.
    m_Button->OnSubmit(managed::New<BaseEventData>(m_System));
    EXPECT_EQ(m_Counter->m_Clicks, 1);
    EXPECT_EQ(Shown(), Color(1, 1, 1, 1));
}

TEST_F(ButtonTest, AListenerThatDeactivatesTheButtonRunsOnceWithoutThePressedLook)
{
    // Runs inside Click, so the button's object goes inactive while OnSubmit is still under way.
    ClickCounter::s_OnClick = [this] { m_Button->get_gameObject()->SetActive(false); };
    const Color before = Shown();
    m_Button->OnSubmit(managed::New<BaseEventData>(m_System));
    EXPECT_EQ(m_Counter->m_Clicks, 1);
    EXPECT_EQ(Shown(), before);
    // With the hook gone the object can be reactivated and stay active. The delayed calls then
    // show that nothing left over from the submit clicks a second time.
    ClickCounter::s_OnClick = nullptr;
    m_Button->get_gameObject()->SetActive(true);
    RunDelayedCalls();
    EXPECT_EQ(m_Counter->m_Clicks, 1);
}
}  // namespace
}  // namespace uitest
