/*
 * Keeps a list of toggles and, when one reports that it is on, sets the others off through
 * Toggle::Set. Toggles add and remove themselves from Toggle::SetToggleGroup and must be
 * registered before they notify. m_AllowSwitchOff is not tested here: Toggle::Set reads it,
 * together with AnyTogglesOn, to decide whether a toggle may go off.
 */
#include "ScriptApi/UI/ToggleGroup.h"

#include <string>

#include "Platform/Managed/Exception.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/UI/Toggle.h"

MANAGED_REGISTER(ZelvoEngine::UI::ToggleGroup, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "ToggleGroup")
{
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("UI/Toggle Group"), 36));
    builder.Attribute(managed::New<ZelvoEngine::DisallowMultipleInclusionAttribute>());
    MANAGED_FIELD(m_AllowSwitchOff).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Toggles).Private();
    MANAGED_METHOD(get_allowSwitchOff);
    MANAGED_METHOD(set_allowSwitchOff);
    MANAGED_METHOD(NotifyToggleOn);
    MANAGED_METHOD(RegisterToggle);
    MANAGED_METHOD(UnregisterToggle);
    MANAGED_METHOD(AnyTogglesOn);
    MANAGED_METHOD(ActiveToggles);
    MANAGED_METHOD(SetAllTogglesOff);
}

namespace ZelvoEngine::UI
{
namespace
{
std::string NameOf(const managed::Ref<managed::Object>& object)
{
    // A null toggle also ends up in the exception text, so it needs a name that takes no ToString
    // call.
    return object.IsNull() ? std::string("null") : object->ToString()->ToUtf8();
}
}  // namespace

ToggleGroup::ToggleGroup() : m_Toggles(managed::New<managed::List<managed::Ref<Toggle>>>()) {}

void ToggleGroup::ValidateToggleIsInGroup(const managed::Ref<Toggle>& toggle)
{
    if (toggle.IsNull() || !m_Toggles->Contains(toggle))
        managed::Throw<managed::ArgumentException>("Toggle " + NameOf(managed::Ref<managed::Object>(toggle.Get())) +
                                                   " is not part of ToggleGroup " + NameOf(managed::Ref<managed::Object>(this)));
}

void ToggleGroup::NotifyToggleOn(managed::Ref<Toggle> toggle)
{
    ValidateToggleIsInGroup(toggle);
    // The count is read at each step because Set raises the member's event, and a callback can add
    // or remove toggles. Members already off return from Set without an event.
    for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
    {
        managed::Ref<Toggle> member = m_Toggles->get_Item(i);
        if (member.Get() != toggle.Get())
            member->Set(false, true);
    }
}

void ToggleGroup::RegisterToggle(managed::Ref<Toggle> toggle)
{
    // A toggle is listed once at most, so the single Remove in UnregisterToggle is enough.
    if (!m_Toggles->Contains(toggle))
        m_Toggles->Add(toggle);
}

void ToggleGroup::UnregisterToggle(managed::Ref<Toggle> toggle)
{
    if (m_Toggles->Contains(toggle))
        m_Toggles->Remove(toggle);
}

bool ToggleGroup::AnyTogglesOn()
{
    for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
    {
        managed::Ref<Toggle> member = m_Toggles->get_Item(i);
        if (member->get_isOn())
            return Object::op_Implicit(member.Get());
    }
    return false;
}

// The walk is a coroutine, so it gets a Ref that its frame holds instead of a bare this pointer.
managed::IEnumerator ToggleGroup::ActiveToggles() { return WalkActiveToggles(managed::Ref<ToggleGroup>(this)); }

managed::IEnumerator ToggleGroup::WalkActiveToggles(managed::Ref<ToggleGroup> group)
{
    for (int32_t i = 0; i < group->m_Toggles->get_Count(); ++i)
    {
        managed::Ref<Toggle> member = group->m_Toggles->get_Item(i);
        if (member->get_isOn())
            co_yield managed::Ref<managed::Object>(member.Get());
    }
}

void ToggleGroup::SetAllTogglesOff()
{
    const bool oldAllowSwitchOff = m_AllowSwitchOff;
    // While this is false, Toggle::Set turns an active member back on when AnyTogglesOn finds no
    // other, so the last one would stay on.
    m_AllowSwitchOff = true;
    for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
        m_Toggles->get_Item(i)->Set(false, true);
    m_AllowSwitchOff = oldAllowSwitchOff;
}
}  // namespace ZelvoEngine::UI
