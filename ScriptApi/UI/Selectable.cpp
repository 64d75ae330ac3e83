/*
 * Runs the visual and navigation state of an interactive UI control. Pointer and selection events
 * set the inside, down and selected flags, EvaluateAndTransitionToSelectionState turns those flags
 * into a stored state, and DoStateTransition shows that state as a colour tint, a sprite swap or
 * an animator trigger. Property setters and canvas group changes skip the flag step and replay the
 * stored state, with Disabled laid over it while interaction is off. Enabled controls register
 * themselves in the static s_List, which FindSelectable searches to answer directional moves.
 * OnEnable must therefore run before a control can be found, and OnDisable takes it out again and
 * clears its flags and visuals.
 */
#include "ScriptApi/UI/Selectable.h"

#include <cmath>
#include <limits>

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/FormerlySerializedAsAttribute.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/UI/AxisEventData.h"
#include "ScriptApi/UI/BaseEventData.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/Image.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/SetPropertyUtility.h"

namespace ZelvoEngine::UI
{
// The managed name is given as a nested type, outer name then a slash, although the C++ enum
// stands at namespace level. The same holds for the transition and selection state enums below;
// TriggerAnimation is also exposed under the different name "Animation".
MANAGED_ENUM(SelectableNavigationMode, kEngineImage, "ZelvoEngine.UI", "SelectableNavigation/Mode")
MANAGED_ENUM_NAMES(SelectableNavigationMode, {"None", SelectableNavigationMode::None}, {"Horizontal", SelectableNavigationMode::Horizontal},
                   {"Vertical", SelectableNavigationMode::Vertical}, {"Automatic", SelectableNavigationMode::Automatic},
                   {"Explicit", SelectableNavigationMode::Explicit})
MANAGED_ENUM(SelectableTransition, kEngineImage, "ZelvoEngine.UI", "Selectable/Transition")
MANAGED_ENUM_NAMES(SelectableTransition, {"None", SelectableTransition::None}, {"ColorTint", SelectableTransition::ColorTint},
                   {"SpriteSwap", SelectableTransition::SpriteSwap}, {"Animation", SelectableTransition::TriggerAnimation})
MANAGED_ENUM(SelectionState, kEngineImage, "ZelvoEngine.UI", "Selectable/SelectionState")
MANAGED_ENUM_NAMES(SelectionState, {"Normal", SelectionState::Normal}, {"Highlighted", SelectionState::Highlighted},
                   {"Pressed", SelectionState::Pressed}, {"Disabled", SelectionState::Disabled})

SelectableNavigation SelectableNavigation::get_defaultNavigation()
{
    // The four explicit links are left unset here; they are consulted in Explicit mode alone, so
    // Automatic does not need them.
    SelectableNavigation navigation;
    navigation.m_Mode = Mode::Automatic;
    return navigation;
}
}  // namespace ZelvoEngine::UI

MANAGED_REGISTER(ZelvoEngine::UI::SelectableNavigation, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "SelectableNavigation")
{
    builder.Serializable();
    // FormerlySerializedAs lets data saved under the key "mode" load into m_Mode. Dropping the
    // attribute would make such data lose its value on load, and the same goes for the other
    // attributes of this kind below.
    MANAGED_FIELD(m_Mode).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("mode")));
    MANAGED_FIELD(m_SelectOnUp).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("selectOnUp")));
    MANAGED_FIELD(m_SelectOnDown).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("selectOnDown")));
    MANAGED_FIELD(m_SelectOnLeft).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("selectOnLeft")));
    MANAGED_FIELD(m_SelectOnRight).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("selectOnRight")));
    MANAGED_METHOD(get_mode);
    MANAGED_METHOD(set_mode);
    MANAGED_METHOD(get_selectOnUp);
    MANAGED_METHOD(set_selectOnUp);
    MANAGED_METHOD(get_selectOnDown);
    MANAGED_METHOD(set_selectOnDown);
    MANAGED_METHOD(get_selectOnLeft);
    MANAGED_METHOD(set_selectOnLeft);
    MANAGED_METHOD(get_selectOnRight);
    MANAGED_METHOD(set_selectOnRight);
    MANAGED_METHOD(get_defaultNavigation);
}

MANAGED_REGISTER(ZelvoEngine::UI::SpriteState, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "SpriteState")
{
    builder.Serializable();
    // Two former keys are accepted for this one field, so data saved under either
    // "m_SelectedSprite" or "highlightedSprite" still loads.
    MANAGED_FIELD(m_HighlightedSprite).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("m_SelectedSprite"))).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("highlightedSprite")));
    MANAGED_FIELD(m_PressedSprite).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("pressedSprite")));
    MANAGED_FIELD(m_DisabledSprite).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("disabledSprite")));
    MANAGED_METHOD(get_highlightedSprite);
    MANAGED_METHOD(set_highlightedSprite);
    MANAGED_METHOD(get_pressedSprite);
    MANAGED_METHOD(set_pressedSprite);
    MANAGED_METHOD(get_disabledSprite);
    MANAGED_METHOD(set_disabledSprite);
}

MANAGED_REGISTER(ZelvoEngine::UI::Selectable, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "Selectable")
{
    builder.template Implements<ZelvoEngine::UI::IMoveHandler>();
    builder.template Implements<ZelvoEngine::UI::IPointerDownHandler>();
    builder.template Implements<ZelvoEngine::UI::IPointerUpHandler>();
    builder.template Implements<ZelvoEngine::UI::IPointerEnterHandler>();
    builder.template Implements<ZelvoEngine::UI::IPointerExitHandler>();
    builder.template Implements<ZelvoEngine::UI::ISelectHandler>();
    builder.template Implements<ZelvoEngine::UI::IDeselectHandler>();
    builder.Attribute(managed::New<ZelvoEngine::DisallowMultipleInclusionAttribute>());
    MANAGED_STATIC_FIELD(s_List).Private();
    MANAGED_FIELD(m_Navigation).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("navigation")));
    MANAGED_FIELD(m_Transition).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("transition")));
    MANAGED_FIELD(m_Colors).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("colors")));
    MANAGED_FIELD(m_SpriteState).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("spriteState")));
    MANAGED_FIELD(m_AnimationTriggers).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("animationTriggers")));
    MANAGED_FIELD(m_Interactable).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_TargetGraphic).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("highlightGraphic"))).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("m_HighlightGraphic")));
    // From here to m_HasSelection the fields are runtime state and are kept out of saved data. The
    // event handlers and OnCanvasGroupChanged rebuild them, so a stored pointer or selection flag
    // could only be stale.
    MANAGED_FIELD(m_GroupsAllowInteraction).Private().NotSerialized();
    MANAGED_FIELD(m_CurrentSelectionState).Private().NotSerialized();
    MANAGED_FIELD(m_CanvasGroupCache).Private().NotSerialized();
    MANAGED_FIELD(m_IsPointerInside).Private().NotSerialized();
    MANAGED_FIELD(m_IsPointerDown).Private().NotSerialized();
    MANAGED_FIELD(m_HasSelection).Private().NotSerialized();
    MANAGED_METHOD(get_allSelectables);
    MANAGED_METHOD(get_navigation);
    MANAGED_METHOD(set_navigation);
    MANAGED_METHOD(get_transition);
    MANAGED_METHOD(set_transition);
    MANAGED_METHOD(get_colors);
    MANAGED_METHOD(set_colors);
    MANAGED_METHOD(get_spriteState);
    MANAGED_METHOD(set_spriteState);
    MANAGED_METHOD(get_animationTriggers);
    MANAGED_METHOD(set_animationTriggers);
    MANAGED_METHOD(get_targetGraphic);
    MANAGED_METHOD(set_targetGraphic);
    MANAGED_METHOD(get_interactable);
    MANAGED_METHOD(set_interactable);
    MANAGED_METHOD(get_image);
    MANAGED_METHOD(set_image);
    MANAGED_METHOD(get_animator).Virtual();
    MANAGED_METHOD(get_currentSelectionState);
    MANAGED_METHOD(IsInteractable).Virtual();
    MANAGED_METHOD(InstantClearState).Virtual();
    MANAGED_METHOD(DoStateTransition).Virtual();
    MANAGED_METHOD(FindSelectableOnLeft).Virtual();
    MANAGED_METHOD(FindSelectableOnRight).Virtual();
    MANAGED_METHOD(FindSelectableOnUp).Virtual();
    MANAGED_METHOD(FindSelectableOnDown).Virtual();
    MANAGED_METHOD(OnMove).Virtual();
    MANAGED_METHOD(OnPointerDown).Virtual();
    MANAGED_METHOD(OnPointerUp).Virtual();
    MANAGED_METHOD(OnPointerEnter).Virtual();
    MANAGED_METHOD(OnPointerExit).Virtual();
    MANAGED_METHOD(OnSelect).Virtual();
    MANAGED_METHOD(OnDeselect).Virtual();
    MANAGED_METHOD(Select).Virtual();
    MANAGED_METHOD(FindSelectable);
    MANAGED_METHOD(IsPressed);
    MANAGED_METHOD(IsHighlighted);
    MANAGED_METHOD(UpdateSelectionState);
    MANAGED_METHOD(EvaluateAndTransitionToSelectionState);
    MANAGED_METHOD(get_isPointerInside);
    MANAGED_METHOD(set_isPointerInside);
    MANAGED_METHOD(get_isPointerDown);
    MANAGED_METHOD(set_isPointerDown);
    MANAGED_METHOD(get_hasSelection);
    MANAGED_METHOD(set_hasSelection);
    MANAGED_METHOD(Awake).Virtual();
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
    MANAGED_METHOD(OnCanvasGroupChanged).Virtual();
    MANAGED_METHOD(OnDidApplyAnimationProperties).Virtual();
}

namespace selectable_detail
{
using namespace ZelvoEngine;
using namespace ZelvoEngine::UI;

// Tests an engine object through the engine's own bool conversion rather than by comparing the
// pointer with null, because a reference can outlive the object it names. The static_cast is
// unchecked, so the argument has to be an engine object or null.
bool Alive(managed::Object* object) { return ZelvoEngine::Object::op_Implicit(static_cast<ZelvoEngine::Object*>(object)); }

// Compares components exactly, without a tolerance, so even a tiny change counts as a new colour
// and restarts the transition.
bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Covers the multiplier and fade duration as well as the four colours, since a change to either of
// those also alters what a transition shows.
bool SameColors(const ColorBlock& a, const ColorBlock& b)
{
    return SameColor(a.m_NormalColor, b.m_NormalColor) && SameColor(a.m_HighlightedColor, b.m_HighlightedColor) &&
           SameColor(a.m_PressedColor, b.m_PressedColor) && SameColor(a.m_DisabledColor, b.m_DisabledColor) &&
           a.m_ColorMultiplier == b.m_ColorMultiplier && a.m_FadeDuration == b.m_FadeDuration;
}

// Links are compared by reference identity, not by what they point to. Two different controls with
// the same settings therefore count as a change.
bool SameNavigation(const SelectableNavigation& a, const SelectableNavigation& b)
{
    return a.m_Mode == b.m_Mode && a.m_SelectOnUp.Get() == b.m_SelectOnUp.Get() && a.m_SelectOnDown.Get() == b.m_SelectOnDown.Get() &&
           a.m_SelectOnLeft.Get() == b.m_SelectOnLeft.Get() && a.m_SelectOnRight.Get() == b.m_SelectOnRight.Get();
}

// Tests for a shared bit rather than for equality, so one mode value that combines bits can answer
// for both axes.
bool HasBit(SelectableNavigationMode mode, SelectableNavigationMode bit) { return (int32_t(mode) & int32_t(bit)) != 0; }

// The point on the rectangle's edge in the local direction; the origin without a rectangle.
Vector3 GetPointOnRectEdge(const managed::Ref<RectTransform>& rect, Vector2 dir)
{
    // Objects with a plain transform have no rectangle, so the search starts from their local
    // origin.
    if (rect.IsNull())
        return Vector3(0, 0, 0);
    // A zero direction is left as it is, which avoids dividing zero by zero and makes the result
    // the centre of the rectangle.
    if (dir.x != 0 || dir.y != 0)
    {
        // Dividing by the larger component stretches the direction until it touches the unit
        // square, so the result lies on the edge and not on an inscribed ellipse. For (3, 4) this
        // gives (0.75, 1); on a 200 by 100 rectangle centred on the origin the point is (75, 50),
        // on the top edge.
        const float larger = std::fmax(std::fabs(dir.x), std::fabs(dir.y));
        dir = Vector2(dir.x / larger, dir.y / larger);
    }
    // The rectangle's centre is added because it differs from the local origin when the pivot is
    // not in the middle.
    const Rect r = rect->get_rect();
    const Vector2 centre = r.get_center();
    return Vector3(centre.x + r.width * 0.5f * dir.x, centre.y + r.height * 0.5f * dir.y, 0);
}
}  // namespace selectable_detail

namespace ZelvoEngine::UI
{
using namespace selectable_detail;

// Shared by all controls. It holds those between OnEnable and OnDisable, in the order they were
// enabled, and that order settles ties in FindSelectable.
managed::Ref<Selectable::SelectableList> Selectable::s_List = managed::New<Selectable::SelectableList>();

// The trigger set is allocated up front because InstantClearState and DoStateTransition read names
// from it whatever the transition mode, even when no animator is used. The group list is a scratch
// buffer for OnCanvasGroupChanged.
Selectable::Selectable()
    : m_Navigation(SelectableNavigation::get_defaultNavigation()),
      m_Colors(ColorBlock::get_defaultColorBlock()),
      m_AnimationTriggers(managed::New<AnimationTriggers>()),
      m_CanvasGroupCache(managed::New<managed::List<managed::Ref<CanvasGroup>>>())
{
}

// Like the setters below, returns early on an equal value so that assigning the same setting
// repeatedly does not restart a fade or fire a trigger again.
void Selectable::set_navigation(SelectableNavigation value)
{
    if (SameNavigation(m_Navigation, value))
        return;
    m_Navigation = std::move(value);
    OnSetProperty();
}

void Selectable::set_transition(Transition value)
{
    if (m_Transition == value)
        return;
    m_Transition = value;
    OnSetProperty();
}

void Selectable::set_colors(ColorBlock value)
{
    if (SameColors(m_Colors, value))
        return;
    m_Colors = value;
    OnSetProperty();
}

void Selectable::set_spriteState(SpriteState value)
{
    if (m_SpriteState == value)
        return;
    m_SpriteState = std::move(value);
    OnSetProperty();
}

// Comparing and storing both happen inside SetReference, and its result says whether the visuals
// need to be refreshed.
void Selectable::set_animationTriggers(managed::Ref<AnimationTriggers> value)
{
    if (SetPropertyUtility::SetReference(m_AnimationTriggers, value))
        OnSetProperty();
}

void Selectable::set_targetGraphic(managed::Ref<Graphic> value)
{
    if (SetPropertyUtility::SetReference(m_TargetGraphic, value))
        OnSetProperty();
}

// The stored selection state is not touched. Turning interaction off shows Disabled, and turning
// it back on shows whatever state the events have left in the meantime.
void Selectable::set_interactable(bool value)
{
    if (m_Interactable == value)
        return;
    m_Interactable = value;
    OnSetProperty();
}

// The target graphic may be of another kind, in which case the cast yields null; DoSpriteSwap
// relies on this to skip graphics that are not images.
managed::Ref<Image> Selectable::get_image() { return managed::Ref<Image>(managed::As<Image>(m_TargetGraphic.Get())); }
void Selectable::set_image(managed::Ref<Image> value) { m_TargetGraphic = std::move(value); }

// Looked up on each call and not cached, so an animator added or removed at run time is noticed at
// the next transition.
managed::Ref<Animator> Selectable::get_animator() { return GetComponent<Animator>(); }

// Both the control's own switch and the canvas groups above it must allow interaction; neither can
// override the other.
bool Selectable::IsInteractable() { return m_GroupsAllowInteraction && m_Interactable; }

void Selectable::Awake()
{
    // A graphic that was assigned beforehand is kept. The fallback looks on this same object.
    if (!Alive(m_TargetGraphic.Get()))
        m_TargetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable()
{
    UIBehaviour::OnEnable();
    s_List->Add(managed::Ref<Selectable>(this));
    // The state is rebuilt from the selection flag because InstantClearState resets the flags but
    // not this field. Without it, a control disabled while pressed would come back showing
    // Pressed.
    m_CurrentSelectionState = m_HasSelection ? SelectionState::Highlighted : SelectionState::Normal;
    // Applied instantly, so a control does not fade in from the look it had before it was enabled.
    InternalEvaluateAndTransitionToSelectionState(true);
}

void Selectable::OnDisable()
{
    // Leaving the list first keeps navigation searches from offering a control that is being
    // switched off.
    s_List->Remove(managed::Ref<Selectable>(this));
    InstantClearState();
    UIBehaviour::OnDisable();
}

// Recomputes whether the enclosing canvas groups permit interaction, walking from this object
// towards the root. The nearest group that forbids interaction or ignores its parents ends the
// walk. For example, a group that is interactable and ignores parent groups keeps this control
// usable under a parent group that is not interactable.
void Selectable::OnCanvasGroupChanged()
{
    bool groupAllowInteraction = true;
    for (managed::Ref<Transform> t = get_transform(); t.IsAlive(); t = t->get_parent())
    {
        // The same list serves each level of the walk, so no new list is needed per ancestor.
        t->GetComponentsIntoList<CanvasGroup>(m_CanvasGroupCache);
        bool shouldBreak = false;
        for (int32_t i = 0; i < m_CanvasGroupCache->get_Count(); ++i)
        {
            managed::Ref<CanvasGroup> group = m_CanvasGroupCache->get_Item(i);
            if (!group->get_interactable())
            {
                // The inner loop is not left here: the remaining groups on this object are still
                // read, and the walk stops after the object is finished.
                groupAllowInteraction = false;
                shouldBreak = true;
            }
            if (group->get_ignoreParentGroups())
                shouldBreak = true;
        }
        if (shouldBreak)
            break;
    }
    // The transition is replayed only on a real change, so group changes that do not affect this
    // control leave a running fade alone.
    if (groupAllowInteraction != m_GroupsAllowInteraction)
    {
        m_GroupsAllowInteraction = groupAllowInteraction;
        OnSetProperty();
    }
}

// Animation can write the fields directly, bypassing the setters and their refresh, so the visuals
// are replayed here.
void Selectable::OnDidApplyAnimationProperties() { OnSetProperty(); }

void Selectable::OnSetProperty() { InternalEvaluateAndTransitionToSelectionState(false); }

// Shows the stored state without recomputing it from the flags. Disabled is put into the local
// copy alone and never written back, which is what lets the earlier state reappear once
// interaction is allowed again. An inactive control keeps its stored state.
void Selectable::InternalEvaluateAndTransitionToSelectionState(bool instant)
{
    SelectionState state = m_CurrentSelectionState;
    if (IsActive() && !IsInteractable())
        state = SelectionState::Disabled;
    DoStateTransition(state, instant);
}

// Resets the flags and removes the effect of the current transition mode without a fade: white as
// the neutral tint, no override sprite, or the normal trigger. m_CurrentSelectionState is left
// alone and set again by OnEnable.
void Selectable::InstantClearState()
{
    managed::Ref<managed::String> normalTrigger = m_AnimationTriggers->get_normalTrigger();
    m_IsPointerInside = false;
    m_IsPointerDown = false;
    m_HasSelection = false;
    switch (m_Transition)
    {
    case Transition::ColorTint: StartColorTween(Color(1, 1, 1, 1), true); break;
    case Transition::SpriteSwap: DoSpriteSwap(nullptr); break;
    case Transition::TriggerAnimation: TriggerAnimation(normalTrigger); break;
    default: break;
    }
}

// Picks the tint, sprite and trigger for the state first, then applies the one that the transition
// mode uses. Virtual, so a derived control can replace how states are shown.
void Selectable::DoStateTransition(SelectionState state, bool instant)
{
    Color tint(0, 0, 0, 1);
    managed::Ref<Sprite> sprite;
    managed::Ref<managed::String> trigger = managed::String::FromUtf8("");
    switch (state)
    {
    // No sprite is chosen for Normal, so with SpriteSwap the override is cleared and the image
    // shows its own sprite again.
    case SelectionState::Normal:
        tint = m_Colors.get_normalColor();
        trigger = m_AnimationTriggers->get_normalTrigger();
        break;
    case SelectionState::Highlighted:
        tint = m_Colors.get_highlightedColor();
        sprite = m_SpriteState.get_highlightedSprite();
        trigger = m_AnimationTriggers->get_highlightedTrigger();
        break;
    case SelectionState::Pressed:
        tint = m_Colors.get_pressedColor();
        sprite = m_SpriteState.get_pressedSprite();
        trigger = m_AnimationTriggers->get_pressedTrigger();
        break;
    case SelectionState::Disabled:
        tint = m_Colors.get_disabledColor();
        sprite = m_SpriteState.get_disabledSprite();
        trigger = m_AnimationTriggers->get_disabledTrigger();
        break;
    }
    // Nothing is applied while the object is inactive in the hierarchy; OnEnable replays the state
    // when it returns.
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    switch (m_Transition)
    {
    case Transition::ColorTint:
    {
        // The multiplier scales alpha together with the colour channels. A tint of (0.5, 0.5, 0.5,
        // 1) with a multiplier of 2 becomes (1, 1, 1, 2).
        const float m = m_Colors.get_colorMultiplier();
        StartColorTween(Color(tint.r * m, tint.g * m, tint.b * m, tint.a * m), instant);
        break;
    }
    case Transition::SpriteSwap: DoSpriteSwap(sprite); break;
    case Transition::TriggerAnimation: TriggerAnimation(trigger); break;
    default: break;
    }
}

void Selectable::StartColorTween(Color targetColor, bool instant)
{
    if (!Alive(m_TargetGraphic.Get()))
        return;
    // An instant change is a fade of zero length, so both cases go through the same call.
    m_TargetGraphic->CrossFadeColor(targetColor, instant ? 0 : m_Colors.get_fadeDuration(), true, true, true);
}

void Selectable::DoSpriteSwap(managed::Ref<Sprite> newSprite)
{
    managed::Ref<Image> image = get_image();
    if (!Alive(image.Get()))
        return;
    image->set_overrideSprite(std::move(newSprite));
}

void Selectable::TriggerAnimation(managed::Ref<managed::String> triggerName)
{
    // An animator that is missing, disabled or without a controller, or an empty trigger name,
    // turns the transition into a no-op.
    managed::Ref<Animator> animator = get_animator();
    if (!Alive(animator.Get()) || !animator->get_enabled() || !animator->get_isActiveAndEnabled() ||
        !Alive(animator->get_runtimeAnimatorController().Get()) || triggerName.IsNull() || triggerName->get_Length() == 0)
        return;
    // All four triggers are reset before the new one is set. A trigger the animator has not
    // consumed yet would otherwise stay pending and could play an outdated state after this one.
    animator->ResetTrigger(m_AnimationTriggers->get_normalTrigger());
    animator->ResetTrigger(m_AnimationTriggers->get_pressedTrigger());
    animator->ResetTrigger(m_AnimationTriggers->get_highlightedTrigger());
    animator->ResetTrigger(m_AnimationTriggers->get_disabledTrigger());
    animator->SetTrigger(triggerName);
}

// Both flags are needed: dragging off the control while holding ends the pressed look, and
// dragging back restores it because the down flag survives the exit.
bool Selectable::IsPressed() { return IsActive() && m_IsPointerInside && m_IsPointerDown; }

// Pressed takes precedence, so it is ruled out first. Selection alone is enough to highlight;
// otherwise the answer depends on the flags and, for pointer events, on which object received the
// press.
bool Selectable::IsHighlighted(managed::Ref<BaseEventData> eventData)
{
    if (!IsActive() || IsPressed())
        return false;
    bool selected = m_HasSelection;
    if (PointerEventData* pointer = managed::As<PointerEventData>(eventData.Get()))
    {
        managed::Ref<GameObject> press = pointer->get_pointerPress();
        managed::Ref<GameObject> self = get_gameObject();
        const bool pressIsSelf = ZelvoEngine::Object::op_Equality(press.Get(), self.Get());
        // Three pointer cases highlight: the press began here and the pointer has left, the press
        // was here and the pointer is inside but released, or the pointer hovers with no press in
        // progress. A press begun on another object and dragged over this one matches none of
        // them, so it does not highlight.
        selected |= (m_IsPointerDown && !m_IsPointerInside && pressIsSelf) || (!m_IsPointerDown && m_IsPointerInside && pressIsSelf) ||
                    (!m_IsPointerDown && m_IsPointerInside && !Alive(press.Get()));
    }
    else
    {
        // Other events, such as selection changes, carry no press object, so hovering is
        // sufficient.
        selected |= m_IsPointerInside;
    }
    return selected;
}

// Stores one of three states and never Disabled, which is added later when the state is shown.
void Selectable::UpdateSelectionState(managed::Ref<BaseEventData> eventData)
{
    if (IsPressed())
        m_CurrentSelectionState = SelectionState::Pressed;
    else if (IsHighlighted(eventData))
        m_CurrentSelectionState = SelectionState::Highlighted;
    else
        m_CurrentSelectionState = SelectionState::Normal;
}

void Selectable::EvaluateAndTransitionToSelectionState(managed::Ref<BaseEventData> eventData)
{
    // Events on an inactive control still change its flags, but the stored state and the visuals
    // stay as they are.
    if (!IsActive())
        return;
    UpdateSelectionState(eventData);
    InternalEvaluateAndTransitionToSelectionState(false);
}

// Only the left button counts as a press; the others neither select nor change the state.
void Selectable::OnPointerDown(managed::Ref<PointerEventData> eventData)
{
    if (eventData->button != InputButton::Left)
        return;
    // A navigation mode of None also keeps the control from being selected by a click. The down
    // flag below is set even when the control is not interactable, so the flags stay in step with
    // the pointer.
    if (IsInteractable() && m_Navigation.get_mode() != SelectableNavigationMode::None)
        EventSystem::get_current()->SetSelectedGameObject(get_gameObject(), eventData);
    m_IsPointerDown = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerUp(managed::Ref<PointerEventData> eventData)
{
    // Matches the filter in OnPointerDown, so releasing another button does not end a left press
    // that is still held.
    if (eventData->button != InputButton::Left)
        return;
    m_IsPointerDown = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerEnter(managed::Ref<PointerEventData> eventData)
{
    m_IsPointerInside = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerExit(managed::Ref<PointerEventData> eventData)
{
    // The down flag is kept, so a press that began here shows as highlighted while the pointer is
    // outside.
    m_IsPointerInside = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnSelect(managed::Ref<BaseEventData> eventData)
{
    m_HasSelection = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnDeselect(managed::Ref<BaseEventData> eventData)
{
    m_HasSelection = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::Select()
{
    managed::Ref<EventSystem> system = EventSystem::get_current();
    // Selection can trigger further selection from within its own callbacks; returning here avoids
    // starting a nested change.
    if (system->get_alreadySelecting())
        return;
    system->SetSelectedGameObject(get_gameObject());
}

// Finds the best enabled control in a world-space direction, or null when none lies ahead. The
// search starts at the edge of this control's rectangle and measures to the centres of the
// candidates.
managed::Ref<Selectable> Selectable::FindSelectable(Vector3 dir)
{
    dir = Vector3::Normalize(dir);
    managed::Ref<Transform> transform = get_transform();
    const Quaternion rotation = transform->get_rotation();
    // The edge is computed in local space, so the world direction has to be turned back by this
    // control's rotation first.
    const Vector3 localDir = Quaternion::Inverse(rotation) * dir;
    managed::Ref<RectTransform> rect(managed::As<RectTransform>(transform.Get()));
    const Vector3 pos = transform->TransformPoint(GetPointOnRectEdge(rect, Vector2(localDir.x, localDir.y)));
    float maxScore = -std::numeric_limits<float>::infinity();
    managed::Ref<Selectable> bestPick;
    for (int32_t i = 0; i < s_List->get_Count(); ++i)
    {
        managed::Ref<Selectable> candidate = s_List->get_Item(i);
        if (candidate.Get() == this || !Alive(candidate.Get()))
            continue;
        // Candidates that could not take part in navigation are passed over, so a disabled control
        // does not block a usable one behind it.
        if (!candidate->IsInteractable() || candidate->m_Navigation.get_mode() == SelectableNavigationMode::None)
            continue;
        managed::Ref<Transform> candidateTransform = candidate->get_transform();
        RectTransform* candidateRect = managed::As<RectTransform>(candidateTransform.Get());
        const Vector2 centre = candidateRect != nullptr ? candidateRect->get_rect().get_center() : Vector2(0, 0);
        const Vector3 v = candidateTransform->TransformPoint(Vector3(centre.x, centre.y, 0)) - pos;
        const float dot = Vector3::Dot(dir, v);
        // Rejects candidates behind or exactly beside the starting point. It also rejects a zero
        // offset, which would make the division below zero by zero.
        if (!(dot > 0))
            continue;
        // Equals the cosine of the angle divided by the distance, so it favours candidates that
        // are both near and well aligned. Facing (1, 0, 0), an offset of (100, 0, 0) scores 100 /
        // 10000 = 0.01, and (100, 100, 0) scores 100 / 20000 = 0.005. An offset of (50, 50, 0)
        // also scores 0.01: closeness makes up for the angle.
        const float score = dot / v.get_sqrMagnitude();
        // The strict comparison lets the earlier entry of s_List win a tie.
        if (score > maxScore)
        {
            maxScore = score;
            bestPick = candidate;
        }
    }
    return bestPick;
}

managed::Ref<Selectable> Selectable::FindSelectableOnLeft()
{
    // An explicit link is returned as it is, even when unset, with no fallback to a search.
    // Navigate does the checks on it.
    if (m_Navigation.get_mode() == SelectableNavigationMode::Explicit)
        return m_Navigation.get_selectOnLeft();
    // Left means left of the control as it is rotated, not of the world: a control turned 90
    // degrees anticlockwise searches along world down.
    if (HasBit(m_Navigation.get_mode(), SelectableNavigationMode::Horizontal))
        return FindSelectable(get_transform()->get_rotation() * Vector3(-1, 0, 0));
    return {};
}

managed::Ref<Selectable> Selectable::FindSelectableOnRight()
{
    if (m_Navigation.get_mode() == SelectableNavigationMode::Explicit)
        return m_Navigation.get_selectOnRight();
    // The same horizontal bit enables both left and right, so the two cannot be switched on
    // separately except through Explicit mode.
    if (HasBit(m_Navigation.get_mode(), SelectableNavigationMode::Horizontal))
        return FindSelectable(get_transform()->get_rotation() * Vector3(1, 0, 0));
    return {};
}

managed::Ref<Selectable> Selectable::FindSelectableOnUp()
{
    if (m_Navigation.get_mode() == SelectableNavigationMode::Explicit)
        return m_Navigation.get_selectOnUp();
    // Up and down share the vertical bit, so a mode with the horizontal bit alone finds nothing
    // here and returns null.
    if (HasBit(m_Navigation.get_mode(), SelectableNavigationMode::Vertical))
        return FindSelectable(get_transform()->get_rotation() * Vector3(0, 1, 0));
    return {};
}

managed::Ref<Selectable> Selectable::FindSelectableOnDown()
{
    if (m_Navigation.get_mode() == SelectableNavigationMode::Explicit)
        return m_Navigation.get_selectOnDown();
    if (HasBit(m_Navigation.get_mode(), SelectableNavigationMode::Vertical))
        return FindSelectable(get_transform()->get_rotation() * Vector3(0, -1, 0));
    return {};
}

void Selectable::Navigate(managed::Ref<AxisEventData> eventData, managed::Ref<Selectable> selectable)
{
    // Catches both an empty search result and an explicit link to a destroyed or inactive control;
    // the selection then stays where it is.
    if (!Alive(selectable.Get()) || !selectable->IsActive())
        return;
    // Selecting through the event data's system is what setting its selected object does.
    eventData->get_eventSystem()->SetSelectedGameObject(selectable->get_gameObject(), eventData);
}

// Each lookup is virtual, so a derived control can redirect or block one direction without
// replacing the whole move. Any other move direction leaves the selection unchanged.
void Selectable::OnMove(managed::Ref<AxisEventData> eventData)
{
    switch (eventData->moveDir)
    {
    case MoveDirection::Left: Navigate(eventData, FindSelectableOnLeft()); break;
    case MoveDirection::Up: Navigate(eventData, FindSelectableOnUp()); break;
    case MoveDirection::Right: Navigate(eventData, FindSelectableOnRight()); break;
    case MoveDirection::Down: Navigate(eventData, FindSelectableOnDown()); break;
    default: break;
    }
}
}  // namespace ZelvoEngine::UI
