#pragma once
// ZelvoEngine.UI.Toggle: a selectable on/off switch. A left click or a submit flips it, its check
// graphic fades in or out, and the value-change event reports the new state. In a toggle group at
// most one member is on.
#include "ScriptApi/Events/ScriptEvent.h"
#include "ScriptApi/UI/ICanvasElement.h"
#include "ScriptApi/UI/Selectable.h"

namespace ZelvoEngine::UI
{
class ToggleGroup;

enum class ToggleTransition : int32_t
{
    None = 0,
    Fade = 1,
};
MANAGED_ENUM_DECL(ToggleTransition)

// The value-change callbacks, a class of its own so that it is stored as a field.
class ToggleEvent final : public ScriptEvent<bool>
{
    MANAGED_CLASS(ToggleEvent, ScriptEvent<bool>)
};

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICanvasElement
{
    MANAGED_CLASS(Toggle, Selectable)
public:
    Toggle();

    managed::Ref<ToggleGroup> get_group() const { return m_Group; }
    void set_group(managed::Ref<ToggleGroup> value);
    bool get_isOn() const { return m_IsOn; }
    void set_isOn(bool value) { Set(value); }
    void Set(bool value) { Set(value, true); }
    // Nothing happens when the value is already held; a group without switching off keeps its
    // only toggle that is on.
    void Set(bool value, bool sendCallback);

    void OnPointerClick(managed::Ref<PointerEventData> eventData) override;
    void OnSubmit(managed::Ref<BaseEventData> eventData) override;

    void Rebuild(CanvasUpdate) override {}
    managed::Ref<Transform> get_transform() override { return Component::get_transform(); }
    bool IsDestroyed() override { return UIBehaviour::IsDestroyed(); }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    managed::Ref<Graphic> graphic;
    managed::Ref<ToggleGroup> m_Group;
    managed::Ref<ToggleEvent> onValueChanged;
    bool m_IsOn = false;

private:
    void SetToggleGroup(managed::Ref<ToggleGroup> newGroup, bool setMemberValue);
    void PlayEffect(bool instant);
    void InternalToggle();
};
}  // namespace ZelvoEngine::UI
