// Selectables on a real canvas: navigation among the enabled ones, pointer and selection states,
// interactability through canvas groups, and the three transitions (the animator one through a
// stand-in, since no object carries an animator yet).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/UI/CanvasGroup.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/UI/AxisEventData.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/Image.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/Selectable.h"
#include "ScriptApi/UI/Tests/UIAssetFixture.h"

namespace uitest
{
// Records the triggers it is given; its engine object is a real behaviour, so its enabled state
// and liveness are the engine's.
class RecordingAnimator : public ZelvoEngine::Animator
{
    MANAGED_CLASS(RecordingAnimator, ZelvoEngine::Animator)
public:
    // Null until a test assigns one, which lets a test check the case of an animator without a
    // controller.
    managed::Ref<ZelvoEngine::RuntimeAnimatorController> m_Controller;
    // Sets and resets share one list, so a test can check their order as well as their names.
    std::vector<std::string> m_Calls;
    managed::Ref<ZelvoEngine::RuntimeAnimatorController> get_runtimeAnimatorController() override { return m_Controller; }
    void SetTrigger(managed::Ref<managed::String> name) override { m_Calls.push_back("set " + name->ToUtf8()); }
    void ResetTrigger(managed::Ref<managed::String> name) override { m_Calls.push_back("reset " + name->ToUtf8()); }
};

// A selectable whose animator is the stand-in the test gives it.
class AnimatedSelectable : public ZelvoEngine::UI::Selectable
{
    MANAGED_CLASS(AnimatedSelectable, ZelvoEngine::UI::Selectable)
public:
    managed::Ref<RecordingAnimator> m_Animator;
    managed::Ref<ZelvoEngine::Animator> get_animator() override { return m_Animator; }
};
}  // namespace uitest

MANAGED_REGISTER(uitest::RecordingAnimator, uitest::kTestScriptAssembly, "", "RecordingAnimator")
{
    MANAGED_FIELD(m_Controller);
    // A std::vector is not a managed type, so it is registered as a native field, unlike the
    // reference above.
    MANAGED_NATIVE_FIELD(m_Calls);
    MANAGED_METHOD(get_runtimeAnimatorController).Virtual();
    MANAGED_METHOD(SetTrigger).Virtual();
    MANAGED_METHOD(ResetTrigger).Virtual();
}

MANAGED_REGISTER(uitest::AnimatedSelectable, uitest::kTestScriptAssembly, "", "AnimatedSelectable")
{
    MANAGED_FIELD(m_Animator);
    MANAGED_METHOD(get_animator).Virtual();
}

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::Color;
using ZelvoEngine::GameObject;
using ZelvoEngine::RectTransform;
using ZelvoEngine::Vector2;
using ZelvoEngine::UI::AxisEventData;
using ZelvoEngine::UI::ColorBlock;
using ZelvoEngine::UI::EventSystem;
using ZelvoEngine::UI::Image;
using ZelvoEngine::UI::InputButton;
using ZelvoEngine::UI::MoveDirection;
using ZelvoEngine::UI::PointerEventData;
using ZelvoEngine::UI::Selectable;
using ZelvoEngine::UI::SelectableNavigation;
using ZelvoEngine::UI::SelectableNavigationMode;
using ZelvoEngine::UI::SelectionState;

// Each test builds its selectables on one canvas and calls their event handlers directly, with no
// input module or frames in between. The outcome is read from the selection state, the event
// system's selected object, or what the target graphic shows.
class SelectableTest : public UIAssetTest
{
protected:
    void SetUp() override
    {
        UIAssetTest::SetUp();
        // Asks for both test classes up front, before any test creates an instance of them.
        RecordingAnimator::StaticClass();
        AnimatedSelectable::StaticClass();
        m_Canvas = MakeCanvas("canvas", 0);
        m_System = Add<EventSystem>(MakeObject("events"));
    }
    // A 10 x 10 selectable at the position (centre pivot) with an image as its target graphic.
    template <class S = Selectable>
    Ref<S> MakeSelectable(const char* name, Vector2 position, const Ref<GameObject>& parent = nullptr)
    {
        // The image goes on the object before the selectable. Nothing here assigns the target
        // graphic, so the selectable has to find the image there itself.
        Ref<Image> image = MakeGraphicOf<Image>(name, parent.IsNull() ? m_Canvas : parent, position, Vector2(10, 10));
        return Add<S>(image->get_gameObject());
    }
    Ref<PointerEventData> Pointer(InputButton button) const
    {
        Ref<PointerEventData> data = managed::New<PointerEventData>(m_System);
        data->button = button;
        return data;
    }
    static Color Shown(const Ref<Selectable>& selectable)
    {
        // Reads the tint from the canvas renderer, where the transition applies it, and not from
        // the graphic's own colour.
        return selectable->get_targetGraphic()->get_canvasRenderer()->GetColor();
    }
    // Every state gets its own colour, so a wrong state shows up as a wrong tint. A fade of zero
    // makes the tint arrive at once, so tests can check it without running frames, and a
    // multiplier of 1 leaves the colours as given.
    static ColorBlock InstantColors()
    {
        ColorBlock colors = ColorBlock::get_defaultColorBlock();
        colors.set_normalColor(Color(1, 1, 1, 1));
        colors.set_highlightedColor(Color(0.5f, 0.5f, 0.5f, 1));
        colors.set_pressedColor(Color(0.25f, 0.25f, 0.25f, 1));
        colors.set_disabledColor(Color(0, 0, 0, 0.5f));
        colors.set_colorMultiplier(1);
        colors.set_fadeDuration(0);
        return colors;
    }

    Ref<GameObject> m_Canvas;
    Ref<EventSystem> m_System;
};

TEST_F(SelectableTest, NavigationSkipsWhatCannotBeReachedAndPrefersTheEarlierOfEqualScores)
{
    Ref<Selectable> origin = MakeSelectable("origin", Vector2(0, 0));
    Ref<Selectable> sideways = MakeSelectable("sideways", Vector2(0, 100));
    Ref<Selectable> behind = MakeSelectable("behind", Vector2(-100, 0));
    // To the right means along (1, 0): the offset (0, 100) gives 0 and (-100, 0) gives -100. A
    // candidate needs a product above 0.
    EXPECT_TRUE(origin->FindSelectableOnRight().IsNull());  // dot products of 0 and below

    Ref<Selectable> first = MakeSelectable("first", Vector2(100, 0));
    // Same place, so the same score. A later candidate has to beat the best so far, not just equal
    // it, so the one made first wins.
    Ref<Selectable> twin = MakeSelectable("twin", Vector2(100, 0));
    EXPECT_EQ(origin->FindSelectableOnRight().Get(), first.Get());

    // At half the distance this one wins whenever it can be reached. Each block below rules it out
    // in a different way and expects the search to fall back to the first.
    Ref<Selectable> nearer = MakeSelectable("nearer", Vector2(50, 0));
    SelectableNavigation none;
    nearer->set_navigation(none);
    EXPECT_EQ(origin->FindSelectableOnRight().Get(), first.Get());
    nearer->set_navigation(SelectableNavigation::get_defaultNavigation());
    nearer->set_interactable(false);
    EXPECT_EQ(origin->FindSelectableOnRight().Get(), first.Get());
    nearer->set_interactable(true);
    // With both settings restored it is chosen, which shows that the settings, and not its
    // position, kept it out before.
    EXPECT_EQ(origin->FindSelectableOnRight().Get(), nearer.Get());

    // Not interactable through a canvas group above it.
    auto& group = *static_cast<::CanvasGroup*>(AddNative(nearer->get_gameObject(), "CanvasGroup"));
    group.SetInteractable(false);
    // The selectable is told of the group's change by hand, so that it looks at its groups again.
    // Its own interactable flag is still true; the group alone makes IsInteractable false.
    nearer->OnCanvasGroupChanged();
    EXPECT_FALSE(nearer->IsInteractable());
    EXPECT_EQ(origin->FindSelectableOnRight().Get(), first.Get());

    // Horizontal search never looks up or down.
    SelectableNavigation horizontal;
    // The object at (0, 100) lies straight above the origin, so an upward search without this
    // limit would have something to find. The leftward search still works and returns the one at
    // (-100, 0).
    horizontal.set_mode(SelectableNavigationMode::Horizontal);
    origin->set_navigation(horizontal);
    EXPECT_TRUE(origin->FindSelectableOnUp().IsNull());
    EXPECT_TRUE(origin->FindSelectableOnDown().IsNull());
    EXPECT_EQ(origin->FindSelectableOnLeft().Get(), behind.Get());
    (void)sideways;
    (void)twin;
}

TEST_F(SelectableTest, ExplicitNeighboursAreReturnedAsStoredButMoveSkipsInactiveOnes)
{
    Ref<Selectable> origin = MakeSelectable("origin", Vector2(0, 0));
    Ref<Selectable> neighbour = MakeSelectable("neighbour", Vector2(300, 300));
    SelectableNavigation explicitNavigation;
    // In explicit mode the stored references are the answer and positions play no part. A side
    // with nothing stored gives null.
    explicitNavigation.set_mode(SelectableNavigationMode::Explicit);
    explicitNavigation.set_selectOnRight(neighbour);
    origin->set_navigation(explicitNavigation);
    neighbour->set_enabled(false);
    // The lookup does not filter, so it returns the neighbour even while that is disabled. Whoever
    // uses the result has to check that it is active, as OnMove does below.
    EXPECT_EQ(origin->FindSelectableOnRight().Get(), neighbour.Get());
    EXPECT_TRUE(origin->FindSelectableOnLeft().IsNull());

    Ref<AxisEventData> move = managed::New<AxisEventData>(m_System);
    move->moveDir = MoveDirection::Right;
    // The target is inactive, so the move selects nothing. Once the neighbour is enabled, the same
    // event moves the selection to it.
    origin->OnMove(move);
    EXPECT_TRUE(m_System->get_currentSelectedGameObject().IsNull());
    neighbour->set_enabled(true);
    origin->OnMove(move);
    EXPECT_EQ(m_System->get_currentSelectedGameObject().Get(), neighbour->get_gameObject().Get());
}

TEST_F(SelectableTest, PointerStatesAndTheirTint)
{
    Ref<Selectable> button = MakeSelectable("button", Vector2(0, 0));
    button->set_colors(InstantColors());
    EXPECT_EQ(Shown(button), Color(1, 1, 1, 1));

    // Buttons other than the left are ignored altogether: the press is not recorded and the object
    // is not selected.
    button->OnPointerDown(Pointer(InputButton::Right));
    EXPECT_FALSE(button->get_isPointerDown());
    EXPECT_TRUE(m_System->get_currentSelectedGameObject().IsNull());

    button->OnPointerEnter(Pointer(InputButton::Left));
    EXPECT_EQ(button->get_currentSelectionState(), SelectionState::Highlighted);
    EXPECT_EQ(Shown(button), Color(0.5f, 0.5f, 0.5f, 1));
    // The pointer is still inside, so Pressed takes precedence over Highlighted. A left press also
    // makes the object the event system's selection.
    button->OnPointerDown(Pointer(InputButton::Left));
    EXPECT_EQ(button->get_currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(Shown(button), Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_EQ(m_System->get_currentSelectedGameObject().Get(), button->get_gameObject().Get());

    // Disabled while pressed, then enabled again: normal, nothing held.
    m_System->SetSelectedGameObject(nullptr);
    // No pointer exit or release is sent, so disabling must itself drop the hover and the press.
    // The selection was cleared first so that it has no part in the state expected below.
    button->set_enabled(false);
    button->set_enabled(true);
    EXPECT_EQ(button->get_currentSelectionState(), SelectionState::Normal);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(Shown(button), Color(1, 1, 1, 1));

    // Not interactable: the disabled look at once, the stored state kept.
    button->OnPointerEnter(Pointer(InputButton::Left));
    // The disabled look is chosen only when the state is shown and does not overwrite the stored
    // state. Turning interactable on again therefore brings the highlight back without a new
    // pointer event.
    button->set_interactable(false);
    EXPECT_EQ(Shown(button), Color(0, 0, 0, 0.5f));
    EXPECT_EQ(button->get_currentSelectionState(), SelectionState::Highlighted);
    button->set_interactable(true);
    EXPECT_EQ(Shown(button), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(SelectableTest, SpriteSwapShowsEachStatesSprite)
{
    Ref<Selectable> button = MakeSelectable("button", Vector2(0, 0));
    Ref<Image> image = button->get_image();
    ASSERT_TRUE(image);
    // The four sprites are alike and have no texture, because the checks compare only which object
    // is shown.
    Ref<ZelvoEngine::Sprite> own = MakeSprite(nullptr, ZelvoEngine::Rect(0, 0, 4, 4));
    Ref<ZelvoEngine::Sprite> lit = MakeSprite(nullptr, ZelvoEngine::Rect(0, 0, 4, 4));
    Ref<ZelvoEngine::Sprite> down = MakeSprite(nullptr, ZelvoEngine::Rect(0, 0, 4, 4));
    Ref<ZelvoEngine::Sprite> off = MakeSprite(nullptr, ZelvoEngine::Rect(0, 0, 4, 4));
    image->set_sprite(own);
    ZelvoEngine::UI::SpriteState sprites;
    sprites.set_highlightedSprite(lit);
    sprites.set_pressedSprite(down);
    sprites.set_disabledSprite(off);
    button->set_spriteState(sprites);
    button->set_transition(ZelvoEngine::UI::SelectableTransition::SpriteSwap);

    button->OnPointerEnter(Pointer(InputButton::Left));
    // The swap goes through the image's override and leaves its own sprite alone, so there is
    // something to return to.
    EXPECT_EQ(image->get_overrideSprite().Get(), lit.Get());
    button->OnPointerDown(Pointer(InputButton::Left));
    EXPECT_EQ(image->get_overrideSprite().Get(), down.Get());
    button->set_interactable(false);
    EXPECT_EQ(image->get_overrideSprite().Get(), off.Get());
    button->set_interactable(true);
    // The pointer being inside, the press and the selection left by the press can each keep the
    // button out of Normal, so all three are ended before the last check.
    button->OnPointerExit(Pointer(InputButton::Left));
    button->OnPointerUp(Pointer(InputButton::Left));
    m_System->SetSelectedGameObject(nullptr);
    EXPECT_EQ(button->get_currentSelectionState(), SelectionState::Normal);
    // Without an override the getter returns the image's own sprite.
    EXPECT_EQ(image->get_overrideSprite().Get(), own.Get());
}

TEST_F(SelectableTest, TriggerTransitionResetsTheFourTriggersThenSetsTheStates)
{
    Ref<AnimatedSelectable> button = MakeSelectable<AnimatedSelectable>("button", Vector2(0, 0));
    // The stand-in answers for a real behaviour on the object.
    Ref<Widget> carrier = Add<Widget>(button->get_gameObject());
    // An animator made this way has no engine object of its own. It borrows the carrier's instance
    // ID and pointer, so it counts as alive, and as enabled only while the carrier is.
    Ref<RecordingAnimator> animator = managed::New<RecordingAnimator>();
    animator->instanceId = carrier->instanceId;
    animator->cachedPtr = carrier->cachedPtr;
    button->m_Animator = animator;
    button->set_transition(ZelvoEngine::UI::SelectableTransition::TriggerAnimation);
    EXPECT_TRUE(animator->m_Calls.empty());  // no controller: nothing

    // The controller has to count as a live object too, so it borrows the same identity.
    animator->m_Controller = managed::Cast<ZelvoEngine::RuntimeAnimatorController>(
        Ref<managed::Object>(managed::New<ZelvoEngine::RuntimeAnimatorController>()));
    animator->m_Controller->instanceId = carrier->instanceId;  // any live engine object will do
    animator->m_Controller->cachedPtr = carrier->cachedPtr;
    button->OnPointerEnter(Pointer(InputButton::Left));
    // All four triggers are reset, including the one about to be set, so the set has to come last
    // or the reset would undo it.
    const std::vector<std::string> highlighted = {"reset Normal", "reset Pressed", "reset Highlighted", "reset Disabled", "set Highlighted"};
    EXPECT_EQ(animator->m_Calls, highlighted);

    animator->m_Calls.clear();
    button->set_interactable(false);
    ASSERT_FALSE(animator->m_Calls.empty());
    // The resets come first here too, so only the last call tells which state was reached.
    EXPECT_EQ(animator->m_Calls.back(), "set Disabled");

    animator->m_Calls.clear();
    carrier->set_enabled(false);  // the animator's behaviour disabled: nothing
    button->set_interactable(true);
    EXPECT_TRUE(animator->m_Calls.empty());
    button->m_Animator = nullptr;
}
}  // namespace
}  // namespace uitest
