/*
 * Keeps the press state and pointer data of each mouse button in a small list. SetButtonState
 * writes through GetButtonState, which searches the list and appends an entry for a button not
 * seen before. The two Any queries scan the same entries. Nothing here resets an entry, so a state
 * stays until SetButtonState overwrites it.
 */
#include "ScriptApi/UI/MouseState.h"

#include "ScriptApi/UI/EventSystem.h"

#include "Platform/Managed/Text/Enum.h"

namespace ZelvoEngine::UI {
MANAGED_ENUM(FramePressState, kEngineImage, "ZelvoEngine.UI", "FramePressState")
MANAGED_ENUM_NAMES(FramePressState, {"Pressed", FramePressState::Pressed}, {"Released", FramePressState::Released},
                   {"PressedAndReleased", FramePressState::PressedAndReleased}, {"NotChanged", FramePressState::NotChanged})
}  // namespace ZelvoEngine::UI

MANAGED_REGISTER(ZelvoEngine::UI::MouseButtonEventData, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "MouseButtonEventData")
{
    builder.Sealed();
    MANAGED_FIELD(buttonState).NotSerialized();
    MANAGED_FIELD(buttonData).NotSerialized();
    MANAGED_METHOD(PressedThisFrame);
    MANAGED_METHOD(ReleasedThisFrame);
}

MANAGED_REGISTER(ZelvoEngine::UI::ButtonState, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "ButtonState")
{
    builder.Sealed();
    MANAGED_FIELD(m_Button).Private().NotSerialized();
    MANAGED_FIELD(m_EventData).Private().NotSerialized();
    MANAGED_METHOD(get_button);
    MANAGED_METHOD(set_button);
    MANAGED_METHOD(get_eventData);
    MANAGED_METHOD(set_eventData);
}

MANAGED_REGISTER(ZelvoEngine::UI::MouseState, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "MouseState")
{
    builder.Sealed();
    MANAGED_FIELD(m_TrackedButtons).Private().NotSerialized();
    MANAGED_METHOD(AnyPressesThisFrame);
    MANAGED_METHOD(AnyReleasesThisFrame);
    MANAGED_METHOD(GetButtonState);
    MANAGED_METHOD(SetButtonState);
}

namespace ZelvoEngine::UI {

using managed::Ref;

bool MouseButtonEventData::PressedThisFrame() const
{
    // PressedAndReleased satisfies this query and ReleasedThisFrame alike, so a click that starts
    // and ends within one frame is reported as both.
    return buttonState == FramePressState::Pressed || buttonState == FramePressState::PressedAndReleased;
}

bool MouseButtonEventData::ReleasedThisFrame() const
{
    return buttonState == FramePressState::Released || buttonState == FramePressState::PressedAndReleased;
}

MouseState::MouseState() : m_TrackedButtons(managed::New<managed::List<Ref<ButtonState>>>()) {}

// Answers false while no button is tracked. The event data is used without a check, so every entry
// must have some; GetButtonState attaches it on creation.
bool MouseState::AnyPressesThisFrame() const
{
    for (int32_t i = 0; i < m_TrackedButtons->get_Count(); ++i)
        if (m_TrackedButtons->get_Item(i)->get_eventData()->PressedThisFrame()) return true;
    return false;
}

bool MouseState::AnyReleasesThisFrame() const
{
    for (int32_t i = 0; i < m_TrackedButtons->get_Count(); ++i)
        if (m_TrackedButtons->get_Item(i)->get_eventData()->ReleasedThisFrame()) return true;
    return false;
}

// Searches in order of first use, which is cheap for a handful of buttons. The returned entry is
// the tracked one, so changes made to it show in the later queries.
Ref<ButtonState> MouseState::GetButtonState(InputButton button)
{
    for (int32_t i = 0; i < m_TrackedButtons->get_Count(); ++i) {
        Ref<ButtonState> tracked = m_TrackedButtons->get_Item(i);
        if (tracked->get_button() == button) return tracked;
    }
    Ref<ButtonState> added = managed::New<ButtonState>();
    added->set_button(button);
    // A new ButtonState has no event data of its own. The fresh data starts as Pressed, the enum's
    // zero value, so an entry made by a lookup alone counts as a press until its state is set.
    added->set_eventData(managed::New<MouseButtonEventData>());
    m_TrackedButtons->Add(added);
    return added;
}

void MouseState::SetButtonState(InputButton button, FramePressState stateForMouseButton, Ref<PointerEventData> data)
{
    Ref<MouseButtonEventData> eventData = GetButtonState(button)->get_eventData();
    // The existing data object is changed in place, so whoever already holds it sees the new state
    // and pointer data.
    eventData->buttonState = stateForMouseButton;
    eventData->buttonData = std::move(data);
}

}  // namespace ZelvoEngine::UI
