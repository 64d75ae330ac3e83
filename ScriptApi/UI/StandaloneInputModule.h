/*
 * Declares an input module whose Process polls input by name and hands it on as UI events. The
 * names, the repeat rate and the mobile switch are settings with plain accessors. The repeat clock
 * and the two mouse positions are working state, carried from one call to the next by
 * UpdateModule, ActivateModule and the sending of moves.
 */
#pragma once
// ZelvoEngine.UI.StandaloneInputModule: UI events from the mouse, the keyboard and joysticks. The
// selected object gets update-selected every frame, move events from the named axes (repeated at
// inputActionsPerSecond while held), submit and cancel from the named buttons; the mouse's three
// buttons press, click, drag and scroll what lies under the pointer.
#include "ScriptApi/UI/PointerInputModule.h"

namespace ZelvoEngine::UI {

class StandaloneInputModule : public PointerInputModule {
    MANAGED_CLASS(StandaloneInputModule, PointerInputModule)
public:
    enum class InputMode : int32_t { Mouse = 0, Buttons = 1 };

    StandaloneInputModule();

    // Returns Mouse whatever the module is doing; no field stands behind it.
    [[deprecated("Mode is no longer needed on input module as it handles both mouse and keyboard simultaneously.")]]
    InputMode get_inputMode() const { return InputMode::Mouse; }
    bool get_allowActivationOnMobileDevice() const { return m_AllowActivationOnMobileDevice; }
    void set_allowActivationOnMobileDevice(bool value) { m_AllowActivationOnMobileDevice = value; }
    float get_inputActionsPerSecond() const { return m_InputActionsPerSecond; }
    void set_inputActionsPerSecond(float value) { m_InputActionsPerSecond = value; }
    managed::Ref<managed::String> get_horizontalAxis() const { return m_HorizontalAxis; }
    void set_horizontalAxis(managed::Ref<managed::String> value) { m_HorizontalAxis = std::move(value); }
    managed::Ref<managed::String> get_verticalAxis() const { return m_VerticalAxis; }
    void set_verticalAxis(managed::Ref<managed::String> value) { m_VerticalAxis = std::move(value); }
    managed::Ref<managed::String> get_submitButton() const { return m_SubmitButton; }
    void set_submitButton(managed::Ref<managed::String> value) { m_SubmitButton = std::move(value); }
    managed::Ref<managed::String> get_cancelButton() const { return m_CancelButton; }
    void set_cancelButton(managed::Ref<managed::String> value) { m_CancelButton = std::move(value); }

    // Has to run before ShouldActivateModule for that test to see the latest mouse movement.
    void UpdateModule() override;
    bool IsModuleSupported() override;
    bool ShouldActivateModule() override;
    void ActivateModule() override;
    void DeactivateModule() override;
    void Process() override;

protected:
    // These three return whether the event data ended up used; Process heeds that for update and
    // move and ignores it for submit.
    bool SendSubmitEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendUpdateEventToSelectedObject();
    void ProcessMouseEvent();
    void ProcessMouseEvent(int32_t id);
    void ProcessMousePress(managed::Ref<MouseButtonEventData> data);
    static bool UseMouse(bool pressed, bool released, managed::Ref<PointerEventData> pointerData);

private:
    bool AllowMoveEventProcessing(float time);
    Vector2 GetRawMoveVector();

    // The unscaled time that must be passed before a held axis may send another move.
    float m_NextAction = 0;
    Vector2 m_LastMousePosition{};
    Vector2 m_MousePosition{};
    managed::Ref<managed::String> m_HorizontalAxis;
    managed::Ref<managed::String> m_VerticalAxis;
    managed::Ref<managed::String> m_SubmitButton;
    managed::Ref<managed::String> m_CancelButton;
    // The pause between repeated moves is the inverse of this: 10 gives 0.1 seconds.
    float m_InputActionsPerSecond = 10;
    // While false, the module counts as supported only where a mouse is present.
    bool m_AllowActivationOnMobileDevice = false;
};
MANAGED_ENUM_DECL(StandaloneInputModule::InputMode)

}  // namespace ZelvoEngine::UI
