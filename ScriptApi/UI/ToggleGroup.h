#pragma once
// ZelvoEngine.UI.ToggleGroup: links toggles so that at most one is on and, unless switching off is
// allowed, one stays on once any has been turned on. Toggles register while enabled and active.
#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace ZelvoEngine::UI
{
class Toggle;

class ToggleGroup : public UIBehaviour
{
    MANAGED_CLASS(ToggleGroup, UIBehaviour)
public:
    ToggleGroup();

    bool get_allowSwitchOff() const { return m_AllowSwitchOff; }
    void set_allowSwitchOff(bool value) { m_AllowSwitchOff = value; }

    // Every other member is set off, with its event. A toggle that is no member throws
    // ArgumentException and nothing changes.
    void NotifyToggleOn(managed::Ref<Toggle> toggle);
    void RegisterToggle(managed::Ref<Toggle> toggle);
    void UnregisterToggle(managed::Ref<Toggle> toggle);
    bool AnyTogglesOn();
    // The members that are on, in member order, looked at as the walk goes.
    managed::IEnumerator ActiveToggles();
    // Works whether or not switching off is allowed, and leaves that setting as it was.
    void SetAllTogglesOff();

    bool m_AllowSwitchOff = false;
    managed::Ref<managed::List<managed::Ref<Toggle>>> m_Toggles;

private:
    void ValidateToggleIsInGroup(const managed::Ref<Toggle>& toggle);
    static managed::IEnumerator WalkActiveToggles(managed::Ref<ToggleGroup> group);
};
}  // namespace ZelvoEngine::UI
