/*
 * Turns left clicks and submits into calls of the click event. Both go through Press, which does
 * nothing unless the button is active and interactable. A submit also plays a pressed look, which
 * a coroutine ends after the fade time.
 */
#include "ScriptApi/UI/Button.h"

#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/FormerlySerializedAsAttribute.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/UI/PointerEventData.h"

MANAGED_REGISTER(ZelvoEngine::UI::ButtonClickedEvent, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "Button/ButtonClickedEvent")
{
    builder.Sealed();
    builder.Serializable();
}

MANAGED_REGISTER(ZelvoEngine::UI::Button, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "Button")
{
    builder.template Implements<ZelvoEngine::UI::IPointerClickHandler>();
    builder.template Implements<ZelvoEngine::UI::ISubmitHandler>();
    MANAGED_FIELD(m_OnClick).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("onClick")));
    MANAGED_METHOD(get_onClick);
    MANAGED_METHOD(set_onClick);
    MANAGED_METHOD(OnPointerClick).Virtual();
    MANAGED_METHOD(OnSubmit).Virtual();
    MANAGED_METHOD(OnFinishSubmit);
    MANAGED_METHOD(Press);
    MANAGED_METHOD(FinishSubmit);
}

namespace ZelvoEngine::UI
{
Button::Button() : m_OnClick(managed::New<ButtonClickedEvent>()) {}

void Button::Press()
{
    if (!IsActive() || !IsInteractable())
        return;
    m_OnClick->Invoke();
}

void Button::OnPointerClick(managed::Ref<PointerEventData> eventData)
{
    if (eventData->button != InputButton::Left)
        return;
    Press();
}

void Button::OnSubmit(managed::Ref<BaseEventData>)
{
    Press();
    // A listener may have disabled the button.
    if (!IsActive() || !IsInteractable())
        return;
    // A submit has no pointer press or release to drive the look, so the pressed state is entered
    // by hand and the coroutine leaves it.
    DoStateTransition(SelectionState::Pressed, false);
    StartCoroutine(OnFinishSubmit());
}

managed::IEnumerator Button::OnFinishSubmit() { return FinishSubmit(managed::Ref<Button>(this)); }

// Static, with the button as a parameter: the coroutine's frame then holds its own reference
// across the yields, where a member coroutine would hold only a bare this pointer.
managed::IEnumerator Button::FinishSubmit(managed::Ref<Button> button)
{
    const float fadeTime = button->m_Colors.get_fadeDuration();
    float elapsed = 0;
    while (elapsed < fadeTime)
    {
        // Time is added before the yield: with a fade of 0.1 and frames of 0.04, elapsed goes
        // 0.04, 0.08, 0.12, which makes three yields.
        elapsed += Time::get_unscaledDeltaTime();
        co_yield managed::Ref<managed::Object>();
    }
    button->DoStateTransition(button->get_currentSelectionState(), false);
}
}  // namespace ZelvoEngine::UI
