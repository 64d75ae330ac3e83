#pragma once
// What each mouse button did this frame, with the pointer data of that button. The pointer input
// module fills one MouseState every frame and reuses it.
#include <cstdint>

#include "Platform/Managed/List.h"
#include "ScriptApi/UI/PointerEventData.h"

namespace ZelvoEngine::UI {

enum class FramePressState : int32_t { Pressed = 0, Released = 1, PressedAndReleased = 2, NotChanged = 3 };
MANAGED_ENUM_DECL(FramePressState)

class MouseButtonEventData final : public managed::Object {
    MANAGED_CLASS(MouseButtonEventData, managed::Object)
public:
    bool PressedThisFrame() const;
    bool ReleasedThisFrame() const;

    FramePressState buttonState = FramePressState::Pressed;
    managed::Ref<PointerEventData> buttonData;
};

class ButtonState final : public managed::Object {
    MANAGED_CLASS(ButtonState, managed::Object)
public:
    InputButton get_button() const { return m_Button; }
    void set_button(InputButton value) { m_Button = value; }
    managed::Ref<MouseButtonEventData> get_eventData() const { return m_EventData; }
    void set_eventData(managed::Ref<MouseButtonEventData> value) { m_EventData = std::move(value); }

private:
    InputButton m_Button = InputButton::Left;
    managed::Ref<MouseButtonEventData> m_EventData;
};

class MouseState final : public managed::Object {
    MANAGED_CLASS(MouseState, managed::Object)
public:
    MouseState();

    bool AnyPressesThisFrame() const;
    bool AnyReleasesThisFrame() const;
    // The entry of the button, appended with empty data on first use.
    managed::Ref<ButtonState> GetButtonState(InputButton button);
    void SetButtonState(InputButton button, FramePressState stateForMouseButton, managed::Ref<PointerEventData> data);

private:
    managed::Ref<managed::List<managed::Ref<ButtonState>>> m_TrackedButtons;
};

}  // namespace ZelvoEngine::UI
