#pragma once
// ZelvoEngine.UI.TouchInputModule: UI events from the touches, one pointer per finger. A finger
// enters what it lands on, presses, drags and clicks it, and exits at its release, when its data
// is dropped. Without touch support the left mouse button stands in for one finger.
#include "ScriptApi/UI/PointerInputModule.h"

namespace ZelvoEngine::UI {

class TouchInputModule : public PointerInputModule {
    MANAGED_CLASS(TouchInputModule, PointerInputModule)
public:
    bool get_allowActivationOnStandalone() const { return m_AllowActivationOnStandalone; }
    void set_allowActivationOnStandalone(bool value) { m_AllowActivationOnStandalone = value; }

    void UpdateModule() override;
    bool IsModuleSupported() override;
    bool ShouldActivateModule() override;
    void Process() override;
    void DeactivateModule() override;
    managed::Ref<managed::String> ToString() override;

protected:
    void ProcessTouchPress(managed::Ref<PointerEventData> pointerEvent, bool pressed, bool released);

private:
    static bool UseFakeInput();
    void FakeTouches();
    void ProcessTouchEvents();

    Vector2 m_LastMousePosition{};
    Vector2 m_MousePosition{};
    bool m_AllowActivationOnStandalone = false;
};

}  // namespace ZelvoEngine::UI
