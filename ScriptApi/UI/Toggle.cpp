/*
 * Clicks, submits and set_isOn all end in Set, which stores the state, lets the group settle which
 * member stays on, plays the fade and then raises the event. Group membership goes through
 * SetToggleGroup, called when the group is assigned and when the toggle is enabled or disabled.
 * Set and ToggleGroup::NotifyToggleOn call each other; the early return for an unchanged value
 * keeps members that are already off out of that exchange.
 */
#include "ScriptApi/UI/Toggle.h"

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/FormerlySerializedAsAttribute.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/ToggleGroup.h"

MANAGED_REGISTER(ZelvoEngine::UI::ToggleEvent, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "Toggle/ToggleEvent")
{
    builder.Sealed();
    builder.Serializable();
}

MANAGED_REGISTER(ZelvoEngine::UI::Toggle, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "Toggle")
{
    builder.template Implements<ZelvoEngine::UI::IPointerClickHandler>();
    builder.template Implements<ZelvoEngine::UI::ISubmitHandler>();
    builder.template Implements<ZelvoEngine::UI::ICanvasElement>();
    builder.Attribute(managed::New<ZelvoEngine::RequiredComponentsAttribute>(managed::TypeObjectOf<ZelvoEngine::RectTransform>()));
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("UI/Toggle"), 35));
    MANAGED_FIELD(toggleTransition);
    MANAGED_FIELD(graphic);
    MANAGED_FIELD(m_Group).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(onValueChanged);
    MANAGED_FIELD(m_IsOn)
        .Private()
        .Attribute(managed::New<ZelvoEngine::SerializeField>())
        .Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("m_IsActive")));
    MANAGED_METHOD(get_group);
    MANAGED_METHOD(set_group);
    MANAGED_METHOD(get_isOn);
    MANAGED_METHOD(set_isOn);
    // Set has two overloads, so each is registered by its signature; the bare name would be
    // ambiguous.
    MANAGED_METHOD_OVERLOAD(Set, void (ZelvoEngine::UI::Toggle::*)(bool));
    MANAGED_METHOD_OVERLOAD(Set, void (ZelvoEngine::UI::Toggle::*)(bool, bool));
    MANAGED_METHOD(OnPointerClick).Virtual();
    MANAGED_METHOD(OnSubmit).Virtual();
    MANAGED_METHOD(Rebuild).Virtual();
    MANAGED_METHOD(get_transform).Virtual();
    MANAGED_METHOD(IsDestroyed).Virtual();
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
    MANAGED_METHOD(Start).Virtual();
}

namespace ZelvoEngine::UI
{
MANAGED_ENUM(ToggleTransition, kEngineImage, "ZelvoEngine.UI", "Toggle/ToggleTransition")
MANAGED_ENUM_NAMES(ToggleTransition, {"None", ToggleTransition::None}, {"Fade", ToggleTransition::Fade})

Toggle::Toggle() : onValueChanged(managed::New<ToggleEvent>()) {}

void Toggle::set_group(managed::Ref<ToggleGroup> value)
{
    SetToggleGroup(value, true);
    PlayEffect(true);
}

// Leaves the current group before joining another. OnDisable passes null with setMemberValue
// false: the toggle is unregistered but m_Group is kept, so that OnEnable can register with it
// again.
void Toggle::SetToggleGroup(managed::Ref<ToggleGroup> newGroup, bool setMemberValue)
{
    const managed::Ref<ToggleGroup> oldGroup = m_Group;
    if (m_Group.IsAlive())
        m_Group->UnregisterToggle(managed::Ref<Toggle>(this));
    if (setMemberValue)
        m_Group = newGroup;
    if (m_Group.IsAlive() && IsActive())
        m_Group->RegisterToggle(managed::Ref<Toggle>(this));
    // Registration has to come first, because NotifyToggleOn throws for a toggle that is no
    // member. OnEnable passes the group already held, so the comparison skips the notice there.
    if (newGroup.IsAlive() && newGroup.Get() != oldGroup.Get() && get_isOn() && IsActive())
        m_Group->NotifyToggleOn(managed::Ref<Toggle>(this));
}

void Toggle::Set(bool value, bool sendCallback)
{
    if (m_IsOn == value)
        return;
    // Stored before the group is asked, so that AnyTogglesOn sees the new state. With A on and B
    // being turned on, B already counts when the group sets A off, so A stays off.
    m_IsOn = value;
    if (m_Group.IsAlive() && IsActive())
    {
        // Turning off the only toggle that is on, with switching off disallowed, puts m_IsOn back
        // to true; the event then reports true.
        if (m_IsOn || (!m_Group->AnyTogglesOn() && !m_Group->get_allowSwitchOff()))
        {
            m_IsOn = true;
            m_Group->NotifyToggleOn(managed::Ref<Toggle>(this));
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    // sendCallback silences only this toggle; members the group switches off still raise their
    // events.
    if (sendCallback)
        onValueChanged->Invoke(m_IsOn);
}

void Toggle::PlayEffect(bool instant)
{
    if (!graphic.IsAlive())
        return;
    graphic->CrossFadeAlpha(m_IsOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::InternalToggle()
{
    if (!IsActive() || !IsInteractable())
        return;
    set_isOn(!get_isOn());
}

void Toggle::OnPointerClick(managed::Ref<PointerEventData> eventData)
{
    if (eventData->button != InputButton::Left)
        return;
    InternalToggle();
}

void Toggle::OnSubmit(managed::Ref<BaseEventData>) { InternalToggle(); }

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    SetToggleGroup(m_Group, false);
    PlayEffect(true);
}

void Toggle::OnDisable()
{
    SetToggleGroup(nullptr, false);
    Selectable::OnDisable();
}

void Toggle::Start() { PlayEffect(true); }
}  // namespace ZelvoEngine::UI
