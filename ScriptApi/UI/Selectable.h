/*
 * Declares one class that is both the event handler and the visual state of a control; a derived
 * control such as Slider overrides the handlers and neighbour lookups it needs to change. Input is
 * remembered in three flags, separate from the single state that DoStateTransition is asked to
 * show. Settings are held in fields behind getters and setters, and the setters defined out of
 * line are the route for changes. The list of selectables is static, so all controls share it.
 */
#pragma once
// ZelvoEngine.UI.Selectable: the base of the interactive controls. It turns pointer and selection
// events into a state (normal, highlighted, pressed), shows it, or the disabled look while not
// interactable, on a target graphic by colour tint, sprite swap or animator triggers, folds the
// canvas groups above into its interactability and finds its neighbours for keyboard and
// controller navigation among all enabled selectables.
#include "Platform/Managed/List.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/UI/ColorBlock.h"
#include "ScriptApi/UI/EventHandlers.h"
#include "ScriptApi/UI/Graphic.h"
#include "ScriptApi/UI/SelectableNavigation.h"
#include "ScriptApi/UI/SpriteState.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace ZelvoEngine::UI
{
// Named but not included, since this header uses Image just inside a Ref. A source file that calls
// into an image includes Image.h itself, as Slider.cpp does.
class Image;

// Exactly one way is chosen; the values are not bits. TriggerAnimation is 3 but does not mean
// ColorTint (1) plus SpriteSwap (2), unlike SelectableNavigationMode, where 3 does combine 1 and
// 2.
enum class SelectableTransition : int32_t
{
    None = 0,
    ColorTint = 1,
    SpriteSwap = 2,
    TriggerAnimation = 3,
};
MANAGED_ENUM_DECL(SelectableTransition)

enum class SelectionState : int32_t
{
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Disabled = 3,
};
MANAGED_ENUM_DECL(SelectionState)

class Selectable : public UIBehaviour,
                   public IMoveHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler
{
    MANAGED_CLASS(Selectable, UIBehaviour)
public:
    using Transition = SelectableTransition;
    using SelectableList = managed::List<managed::Ref<Selectable>>;

    Selectable();

    // Hands out the shared list itself, not a copy, so a caller that adds or removes entries
    // changes it for every control.
    static managed::Ref<SelectableList> get_allSelectables() { return s_List; }

    // Returns a copy. To change one neighbour, edit the copy and pass it to set_navigation;
    // editing the returned record alone leaves the control as it was. The colours and the sprite
    // state work the same way.
    SelectableNavigation get_navigation() const { return m_Navigation; }
    void set_navigation(SelectableNavigation value);
    Transition get_transition() const { return m_Transition; }
    void set_transition(Transition value);
    ColorBlock get_colors() const { return m_Colors; }
    void set_colors(ColorBlock value);
    SpriteState get_spriteState() const { return m_SpriteState; }
    void set_spriteState(SpriteState value);
    managed::Ref<AnimationTriggers> get_animationTriggers() const { return m_AnimationTriggers; }
    void set_animationTriggers(managed::Ref<AnimationTriggers> value);
    managed::Ref<Graphic> get_targetGraphic() const { return m_TargetGraphic; }
    void set_targetGraphic(managed::Ref<Graphic> value);
    // The control's own switch, without m_GroupsAllowInteraction: it can be true while a canvas
    // group above blocks the control.
    bool get_interactable() const { return m_Interactable; }
    void set_interactable(bool value);
    // The target graphic when it is an image.
    managed::Ref<Image> get_image();
    void set_image(managed::Ref<Image> value);
    // Looked up on every call. Virtual so that a stand-in can answer until animators exist.
    virtual managed::Ref<Animator> get_animator();
    SelectionState get_currentSelectionState() const { return m_CurrentSelectionState; }

    virtual bool IsInteractable();
    virtual void InstantClearState();
    virtual void DoStateTransition(SelectionState state, bool instant);
    // These four are virtual so that a control can answer for a direction itself; Slider registers
    // its own versions of them.
    virtual managed::Ref<Selectable> FindSelectableOnLeft();
    virtual managed::Ref<Selectable> FindSelectableOnRight();
    virtual managed::Ref<Selectable> FindSelectableOnUp();
    virtual managed::Ref<Selectable> FindSelectableOnDown();
    void OnMove(managed::Ref<AxisEventData> eventData) override;
    // An override has to call this one to keep the base press handling, as Slider::OnPointerDown
    // does once its drag test has passed.
    void OnPointerDown(managed::Ref<PointerEventData> eventData) override;
    void OnPointerUp(managed::Ref<PointerEventData> eventData) override;
    void OnPointerEnter(managed::Ref<PointerEventData> eventData) override;
    void OnPointerExit(managed::Ref<PointerEventData> eventData) override;
    void OnSelect(managed::Ref<BaseEventData> eventData) override;
    void OnDeselect(managed::Ref<BaseEventData> eventData) override;
    virtual void Select();

    // The nearest enabled, interactable, navigable selectable ahead in the world direction.
    managed::Ref<Selectable> FindSelectable(Vector3 dir);
    bool IsPressed();
    bool IsHighlighted(managed::Ref<BaseEventData> eventData);
    void UpdateSelectionState(managed::Ref<BaseEventData> eventData);
    void EvaluateAndTransitionToSelectionState(managed::Ref<BaseEventData> eventData);

    bool get_isPointerInside() const { return m_IsPointerInside; }
    // Stores the flag and nothing else, as do the two setters below: m_CurrentSelectionState keeps
    // its old value until the state is evaluated again.
    void set_isPointerInside(bool value) { m_IsPointerInside = value; }
    bool get_isPointerDown() const { return m_IsPointerDown; }
    void set_isPointerDown(bool value) { m_IsPointerDown = value; }
    bool get_hasSelection() const { return m_HasSelection; }
    void set_hasSelection(bool value) { m_HasSelection = value; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasGroupChanged() override;
    void OnDidApplyAnimationProperties() override;

    static managed::Ref<SelectableList> s_List;

    // The record's own default mode is None, not the Automatic of get_defaultNavigation, so any
    // other starting mode has to be assigned.
    SelectableNavigation m_Navigation;
    Transition m_Transition = Transition::ColorTint;
    ColorBlock m_Colors;
    SpriteState m_SpriteState;
    managed::Ref<AnimationTriggers> m_AnimationTriggers;
    bool m_Interactable = true;
    managed::Ref<Graphic> m_TargetGraphic;
    bool m_GroupsAllowInteraction = true;
    SelectionState m_CurrentSelectionState = SelectionState::Normal;
    managed::Ref<managed::List<managed::Ref<CanvasGroup>>> m_CanvasGroupCache;
    // These three can be true together, for instance while the pointer is held down on the
    // selected control, whereas m_CurrentSelectionState holds one value at a time.
    bool m_IsPointerInside = false;
    bool m_IsPointerDown = false;
    bool m_HasSelection = false;

private:
    void OnSetProperty();
    void InternalEvaluateAndTransitionToSelectionState(bool instant);
    // Of the three ways to show a state, this one alone takes instant; the sprite swap and the
    // trigger have no such parameter.
    void StartColorTween(Color targetColor, bool instant);
    void DoSpriteSwap(managed::Ref<Sprite> newSprite);
    void TriggerAnimation(managed::Ref<managed::String> triggerName);
    void Navigate(managed::Ref<AxisEventData> eventData, managed::Ref<Selectable> selectable);
};
}  // namespace ZelvoEngine::UI
