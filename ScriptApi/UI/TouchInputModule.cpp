/*
 * Turns touches, or the left mouse button when touch is not supported, into pointer events.
 * UpdateModule samples the mouse, ShouldActivateModule decides from that or from the touch phases,
 * and Process takes one of two paths. Both paths hand press and release to ProcessTouchPress first
 * and send moves and drags after it, so that a drag follows the press it belongs to.
 */
#include "ScriptApi/UI/TouchInputModule.h"

#include <string>

#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/UI/EventDispatch.h"
#include "ScriptApi/UI/EventSystem.h"

MANAGED_REGISTER(ZelvoEngine::UI::TouchInputModule, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "TouchInputModule")
{
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("Event/Touch Input Module")));
    MANAGED_FIELD(m_LastMousePosition).Private().NotSerialized();
    MANAGED_FIELD(m_MousePosition).Private().NotSerialized();
    MANAGED_FIELD(m_AllowActivationOnStandalone).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_METHOD(get_allowActivationOnStandalone);
    MANAGED_METHOD(set_allowActivationOnStandalone);
    MANAGED_METHOD(UpdateModule).Virtual();
    MANAGED_METHOD(IsModuleSupported).Virtual();
    MANAGED_METHOD(ShouldActivateModule).Virtual();
    MANAGED_METHOD(Process).Virtual();
    MANAGED_METHOD(DeactivateModule).Virtual();
    MANAGED_METHOD(ToString).Virtual();
    MANAGED_METHOD(ProcessTouchPress);
}

namespace ZelvoEngine::UI {

using managed::Ref;

void TouchInputModule::UpdateModule()
{
    // The old position must be saved before the new one is read; ShouldActivateModule takes the
    // difference as mouse movement.
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = MousePosition();
}

// The setting matters only without touch support, where Process takes the mouse path.
bool TouchInputModule::IsModuleSupported() { return m_AllowActivationOnStandalone || Input::get_touchSupported(); }

bool TouchInputModule::UseFakeInput() { return !Input::get_touchSupported(); }

bool TouchInputModule::ShouldActivateModule()
{
    if (!BaseInputModule::ShouldActivateModule()) return false;
    // The squared length is above zero for any movement: from (10, 5) to (13, 9) it is 9 + 16 =
    // 25.
    if (UseFakeInput())
        return Input::GetMouseButtonDown(0) || (m_MousePosition - m_LastMousePosition).get_sqrMagnitude() > 0;
    const int32_t count = Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i) {
        const TouchPhase phase = Input::GetTouch(i).get_phase();
        if (phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary) return true;
    }
    return false;
}

void TouchInputModule::Process()
{
    if (UseFakeInput())
        FakeTouches();
    else
        ProcessTouchEvents();
}

void TouchInputModule::FakeTouches()
{
    Ref<MouseButtonEventData> left = GetMousePointerEventData(0)->GetButtonState(InputButton::Left)->get_eventData();
    Ref<PointerEventData> data = left->buttonData;
    // The press starts with no movement, so that mouse travel from before the button went down is
    // not carried into it.
    if (left->PressedThisFrame()) data->delta = Vector2();
    ProcessTouchPress(data, left->PressedThisFrame(), left->ReleasedThisFrame());
    if (Input::GetMouseButton(0)) {
        ProcessMove(data);
        ProcessDrag(data);
    }
}

void TouchInputModule::ProcessTouchEvents()
{
    const int32_t count = Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i) {
        bool pressed = false;
        bool released = false;
        Ref<PointerEventData> data = GetTouchPointerEventData(Input::GetTouch(i), pressed, released);
        ProcessTouchPress(data, pressed, released);
        if (!released) {
            ProcessMove(data);
            ProcessDrag(data);
        } else {
            // Dropped only after ProcessTouchPress has used the data for the release and the exit;
            // a released finger gets no further move or drag.
            RemovePointerData(data);
        }
    }
}

// The two flags are tested independently: when both are set, one call presses and then releases.
void TouchInputModule::ProcessTouchPress(Ref<PointerEventData> pointerEvent, bool pressed, bool released)
{
    Ref<GameObject> currentOverGo = pointerEvent->pointerCurrentRaycast.gameObject;
    if (pressed) {
        BeginPress(pointerEvent, currentOverGo);
        if (pointerEvent->pointerEnter != currentOverGo) {
            HandlePointerExitAndEnter(pointerEvent, currentOverGo);
            pointerEvent->pointerEnter = currentOverGo;
        }
        PressPointer(pointerEvent, currentOverGo);
    }
    if (released) {
        ReleasePointer(pointerEvent, currentOverGo);
        // The exit goes to pointerEnter, so it must come before the field is cleared. FakeTouches
        // does not drop its data after a release; with the field null, the next press on the same
        // object enters it again.
        EventDispatch::ExecuteUpwards<IPointerExitHandler>(pointerEvent->pointerEnter, pointerEvent, EventDispatch::get_pointerExitHandler());
        pointerEvent->pointerEnter = nullptr;
    }
}

void TouchInputModule::DeactivateModule()
{
    BaseInputModule::DeactivateModule();
    ClearSelection();
}

Ref<managed::String> TouchInputModule::ToString()
{
    std::string text = UseFakeInput() ? "Input: Faked" : "Input: Touch";
    if (UseFakeInput()) {
        // When the mouse has no live pointer data, the heading alone is returned.
        Ref<PointerEventData> pointer = GetLastPointerEventData(kMouseLeftId);
        if (pointer.IsAlive()) text.append("\n").append(pointer->ToString()->ToUtf8());
    } else {
        Ref<managed::List<Ref<PointerEventData>>> pointers = m_PointerData->get_Values();
        for (int32_t i = 0; i < pointers->get_Count(); ++i) text.append("\n").append(pointers->get_Item(i)->ToString()->ToUtf8());
    }
    return managed::String::FromUtf8(text);
}

}  // namespace ZelvoEngine::UI
