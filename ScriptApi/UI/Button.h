#pragma once
// ZelvoEngine.UI.Button: a selectable with one click event, invoked by a left-button click or a
// submit. After a submit it shows the pressed look and fades back over the colours' fade time.
#include "Platform/Managed/Enumerator.h"
#include "ScriptApi/Events/ScriptEvent.h"
#include "ScriptApi/UI/Selectable.h"

namespace ZelvoEngine::UI
{
// The click callbacks, a class of its own so that it is stored as a field.
class ButtonClickedEvent final : public ScriptEvent<>
{
    MANAGED_CLASS(ButtonClickedEvent, ScriptEvent<>)
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler
{
    MANAGED_CLASS(Button, Selectable)
public:
    Button();

    managed::Ref<ButtonClickedEvent> get_onClick() const { return m_OnClick; }
    void set_onClick(managed::Ref<ButtonClickedEvent> value) { m_OnClick = std::move(value); }

    void OnPointerClick(managed::Ref<PointerEventData> eventData) override;
    void OnSubmit(managed::Ref<BaseEventData> eventData) override;
    // Waits the fade time in unscaled frames (none for 0), then shows the current state again.
    managed::IEnumerator OnFinishSubmit();

    managed::Ref<ButtonClickedEvent> m_OnClick;

private:
    void Press();
    static managed::IEnumerator FinishSubmit(managed::Ref<Button> button);
};
}  // namespace ZelvoEngine::UI
