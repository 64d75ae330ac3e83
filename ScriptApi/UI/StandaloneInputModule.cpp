/*
 * Turns polled input into UI events for the event system. UpdateModule records the mouse position,
 * ShouldActivateModule compares it with the one before and also looks at buttons and axes, and
 * ActivateModule levels the two positions and sets a selection. Process then sends update, move
 * and submit or cancel to the selected object, holding back the later ones once an earlier one is
 * used, and handles the mouse afterwards whatever became of those. Moves have their own repeat
 * clock in m_NextAction, so a held axis does not send one on each call.
 */
#include "ScriptApi/UI/StandaloneInputModule.h"

#include <cmath>

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/UI/EventDispatch.h"
#include "ScriptApi/UI/EventSystem.h"

namespace ZelvoEngine::UI {
MANAGED_ENUM(StandaloneInputModule::InputMode, kEngineImage, "ZelvoEngine.UI", "InputMode")
MANAGED_ENUM_NAMES(StandaloneInputModule::InputMode, {"Mouse", StandaloneInputModule::InputMode::Mouse},
                   {"Buttons", StandaloneInputModule::InputMode::Buttons})
}  // namespace ZelvoEngine::UI

MANAGED_REGISTER(ZelvoEngine::UI::StandaloneInputModule, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "StandaloneInputModule")
{
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("Event/Standalone Input Module")));
    auto serialized = [] { return managed::New<ZelvoEngine::SerializeField>(); };
    // The repeat clock and the mouse positions are working state and stay out of serialization;
    // the settings after them are private too, but serialized through SerializeField.
    MANAGED_FIELD(m_NextAction).Private().NotSerialized();
    MANAGED_FIELD(m_LastMousePosition).Private().NotSerialized();
    MANAGED_FIELD(m_MousePosition).Private().NotSerialized();
    MANAGED_FIELD(m_HorizontalAxis).Private().Attribute(serialized());
    MANAGED_FIELD(m_VerticalAxis).Private().Attribute(serialized());
    MANAGED_FIELD(m_SubmitButton).Private().Attribute(serialized());
    MANAGED_FIELD(m_CancelButton).Private().Attribute(serialized());
    MANAGED_FIELD(m_InputActionsPerSecond).Private().Attribute(serialized());
    MANAGED_FIELD(m_AllowActivationOnMobileDevice).Private().Attribute(serialized());
    // Registering get_inputMode takes its address, which would warn because it is marked
    // deprecated; the warning is silenced for this one line.
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wdeprecated-declarations\"")
    MANAGED_METHOD(get_inputMode);
    _Pragma("GCC diagnostic pop")
    MANAGED_METHOD(get_allowActivationOnMobileDevice);
    MANAGED_METHOD(set_allowActivationOnMobileDevice);
    MANAGED_METHOD(get_inputActionsPerSecond);
    MANAGED_METHOD(set_inputActionsPerSecond);
    MANAGED_METHOD(get_horizontalAxis);
    MANAGED_METHOD(set_horizontalAxis);
    MANAGED_METHOD(get_verticalAxis);
    MANAGED_METHOD(set_verticalAxis);
    MANAGED_METHOD(get_submitButton);
    MANAGED_METHOD(set_submitButton);
    MANAGED_METHOD(get_cancelButton);
    MANAGED_METHOD(set_cancelButton);
    MANAGED_METHOD(UpdateModule).Virtual();
    MANAGED_METHOD(IsModuleSupported).Virtual();
    MANAGED_METHOD(ShouldActivateModule).Virtual();
    MANAGED_METHOD(ActivateModule).Virtual();
    MANAGED_METHOD(DeactivateModule).Virtual();
    MANAGED_METHOD(Process).Virtual();
    MANAGED_METHOD(SendSubmitEventToSelectedObject);
    MANAGED_METHOD(SendMoveEventToSelectedObject);
    MANAGED_METHOD(SendUpdateEventToSelectedObject);
    MANAGED_METHOD_OVERLOAD(ProcessMouseEvent, void (Self::*)());
    MANAGED_METHOD_OVERLOAD(ProcessMouseEvent, void (Self::*)(int32_t));
    MANAGED_METHOD(ProcessMousePress);
    MANAGED_METHOD(UseMouse);
}

namespace ZelvoEngine::UI {

using managed::Ref;

namespace standaloneinputmodule_detail {
// Within a float step of the target, as the engine compares axis values.
bool NearlyEqual(float value, float target) { return std::fabs(value - target) <= 1e-6f; }
}  // namespace standaloneinputmodule_detail
using namespace standaloneinputmodule_detail;

StandaloneInputModule::StandaloneInputModule()
    : m_HorizontalAxis(managed::String::FromUtf8("Horizontal")),
      m_VerticalAxis(managed::String::FromUtf8("Vertical")),
      m_SubmitButton(managed::String::FromUtf8("Submit")),
      m_CancelButton(managed::String::FromUtf8("Cancel"))
{
}

// Shifts the current position into the last one before reading the new one; in the other order the
// two would be equal and ShouldActivateModule would see no movement. From (10, 5) to (13, 9) the
// difference is (3, 4), with a squared length of 25.
void StandaloneInputModule::UpdateModule()
{
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = MousePosition();
}

bool StandaloneInputModule::IsModuleSupported() { return m_AllowActivationOnMobileDevice || Input::get_mousePresent(); }

// The base class can refuse first; after that a single sign of use is enough. Axes are compared
// with a tolerance of 1e-6, whereas the mouse counts as moved at any squared distance above 0.
bool StandaloneInputModule::ShouldActivateModule()
{
    if (!BaseInputModule::ShouldActivateModule()) return false;
    return Input::GetButtonDown(m_SubmitButton) || Input::GetButtonDown(m_CancelButton) ||
           !NearlyEqual(Input::GetAxisRaw(m_HorizontalAxis), 0) || !NearlyEqual(Input::GetAxisRaw(m_VerticalAxis), 0) ||
           (m_MousePosition - m_LastMousePosition).get_sqrMagnitude() > 0 || Input::GetMouseButtonDown(0);
}

void StandaloneInputModule::ActivateModule()
{
    BaseInputModule::ActivateModule();
    // Both positions start equal, so movement from before the activation does not count as new.
    m_MousePosition = MousePosition();
    m_LastMousePosition = m_MousePosition;
    Ref<EventSystem> eventSystem = get_eventSystem();
    if (!eventSystem.IsAlive()) return;
    Ref<GameObject> toSelect = eventSystem->get_currentSelectedGameObject();
    if (toSelect.IsNull()) toSelect = eventSystem->get_firstSelectedGameObject();
    eventSystem->SetSelectedGameObject(toSelect, GetBaseEventData());
}

void StandaloneInputModule::DeactivateModule()
{
    BaseInputModule::DeactivateModule();
    ClearSelection();
}

void StandaloneInputModule::Process()
{
    Ref<EventSystem> eventSystem = get_eventSystem();
    if (!eventSystem.IsAlive()) return;
    // A used update event skips both navigation sends, and a used move event skips submit and
    // cancel.
    bool usedEvent = SendUpdateEventToSelectedObject();
    if (eventSystem->get_sendNavigationEvents()) {
        if (!usedEvent) usedEvent |= SendMoveEventToSelectedObject();
        if (!usedEvent) SendSubmitEventToSelectedObject();
    }
    ProcessMouseEvent();
}

// Submit and cancel share one event data object, so the returned flag covers both. Both can go out
// in one call when both buttons go down; the selection is read again for cancel, since the submit
// handler may have changed it.
bool StandaloneInputModule::SendSubmitEventToSelectedObject()
{
    Ref<EventSystem> eventSystem = get_eventSystem();
    if (!eventSystem.IsAlive() || eventSystem->get_currentSelectedGameObject().IsNull()) return false;
    Ref<BaseEventData> data = GetBaseEventData();
    if (Input::GetButtonDown(m_SubmitButton))
        EventDispatch::Execute<ISubmitHandler>(eventSystem->get_currentSelectedGameObject(), data, EventDispatch::get_submitHandler());
    // The submit handler may have taken the event system away.
    if (eventSystem.IsAlive() && Input::GetButtonDown(m_CancelButton))
        EventDispatch::Execute<ICancelHandler>(eventSystem->get_currentSelectedGameObject(), data, EventDispatch::get_cancelHandler());
    return data->get_used();
}

Vector2 StandaloneInputModule::GetRawMoveVector()
{
    Vector2 move(Input::GetAxisRaw(m_HorizontalAxis), Input::GetAxisRaw(m_VerticalAxis));
    if (Input::GetButtonDown(m_HorizontalAxis)) {
        if (move.x < 0) move.x = -1;
        if (move.x > 0) move.x = 1;
    }
    if (Input::GetButtonDown(m_VerticalAxis)) {
        if (move.y < 0) move.y = -1;
        if (move.y > 0) move.y = 1;
    }
    return move;
}

// A fresh press passes at once, while a held axis waits until the time is past m_NextAction; a
// time equal to it still waits.
bool StandaloneInputModule::AllowMoveEventProcessing(float time)
{
    return Input::GetButtonDown(m_HorizontalAxis) || Input::GetButtonDown(m_VerticalAxis) || time > m_NextAction;
}

bool StandaloneInputModule::SendMoveEventToSelectedObject()
{
    // Unscaled time keeps the repeat rate independent of the time scale, so menus can still be
    // navigated while the game is paused at scale 0.
    const float time = Time::get_unscaledTime();
    if (!AllowMoveEventProcessing(time)) return false;
    const Vector2 movement = GetRawMoveVector();
    Ref<AxisEventData> axisEventData = GetAxisEventData(movement.x, movement.y, 0.6f);
    Ref<EventSystem> eventSystem = get_eventSystem();
    if ((!NearlyEqual(movement.x, 0) || !NearlyEqual(movement.y, 0)) && eventSystem.IsAlive())
        EventDispatch::Execute<IMoveHandler>(eventSystem->get_currentSelectedGameObject(), axisEventData, EventDispatch::get_moveHandler());
    // At the default rate of 10, a move sent at time 2.0 lets a held axis send again after 2.1.
    // The clock is set even when there was no movement to send.
    m_NextAction = time + 1.0f / m_InputActionsPerSecond;
    return axisEventData->get_used();
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject()
{
    Ref<EventSystem> eventSystem = get_eventSystem();
    if (!eventSystem.IsAlive() || eventSystem->get_currentSelectedGameObject().IsNull()) return false;
    Ref<BaseEventData> data = GetBaseEventData();
    EventDispatch::Execute<IUpdateSelectedHandler>(eventSystem->get_currentSelectedGameObject(), data,
                                                   EventDispatch::get_updateSelectedHandler());
    return data->get_used();
}

void StandaloneInputModule::ProcessMouseEvent() { ProcessMouseEvent(0); }

// The left button comes first and is the only one whose data goes through ProcessMove; right and
// middle get press and drag alone. For each button the press is handled before the drag, so the
// drag sees the state left by this frame's press or release.
void StandaloneInputModule::ProcessMouseEvent(int32_t id)
{
    Ref<MouseState> mouseData = GetMousePointerEventData(id);
    const bool pressed = mouseData->AnyPressesThisFrame();
    const bool released = mouseData->AnyReleasesThisFrame();
    Ref<MouseButtonEventData> left = mouseData->GetButtonState(InputButton::Left)->get_eventData();
    // Without a press, release, movement or scrolling, everything below is skipped. Presses and
    // releases are asked of the whole mouse state, movement and scrolling of the left button's
    // data.
    if (!UseMouse(pressed, released, left->buttonData)) return;

    ProcessMousePress(left);
    ProcessMove(left->buttonData);
    ProcessDrag(left->buttonData);

    Ref<MouseButtonEventData> right = mouseData->GetButtonState(InputButton::Right)->get_eventData();
    ProcessMousePress(right);
    ProcessDrag(right->buttonData);
    Ref<MouseButtonEventData> middle = mouseData->GetButtonState(InputButton::Middle)->get_eventData();
    ProcessMousePress(middle);
    ProcessDrag(middle->buttonData);

    Ref<PointerEventData> leftData = left->buttonData;
    // The squared length is tested against 1e-6, so a scroll delta shorter than 0.001 sends
    // nothing.
    if (!NearlyEqual(leftData->scrollDelta.get_sqrMagnitude(), 0.0f)) {
        Ref<GameObject> scrollHandler = EventDispatch::GetEventHandler<IScrollHandler>(leftData->pointerCurrentRaycast.gameObject);
        EventDispatch::ExecuteUpwards<IScrollHandler>(scrollHandler, leftData, EventDispatch::get_scrollHandler());
    }
}

bool StandaloneInputModule::UseMouse(bool pressed, bool released, Ref<PointerEventData> pointerData)
{
    return pressed || released || pointerData->IsPointerMoving() || pointerData->IsScrolling();
}

void StandaloneInputModule::ProcessMousePress(Ref<MouseButtonEventData> data)
{
    Ref<PointerEventData> pointerEvent = data->buttonData;
    Ref<GameObject> currentOverGo = pointerEvent->pointerCurrentRaycast.gameObject;

    if (data->PressedThisFrame()) {
        BeginPress(pointerEvent, currentOverGo);
        PressPointer(pointerEvent, currentOverGo);
    }

    // A separate test rather than an else: a button both pressed and released within one frame
    // goes through both, press first.
    if (data->ReleasedThisFrame()) {
        ReleasePointer(pointerEvent, currentOverGo);
        // Objects entered while the press was held get their enter now.
        if (currentOverGo != pointerEvent->pointerEnter) {
            HandlePointerExitAndEnter(pointerEvent, nullptr);
            HandlePointerExitAndEnter(pointerEvent, currentOverGo);
        }
    }
}

}  // namespace ZelvoEngine::UI
