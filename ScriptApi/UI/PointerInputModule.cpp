/*
 * Turns mouse and touch input into per-pointer event data and sends the UI events that follow from
 * it. The map m_PointerData keeps each pointer's data across frames, so the last position, press
 * target and click count are there for the next call. The touch and mouse getters refresh
 * position, delta and raycast hit first, and the move, drag, press and release steps then work on
 * that same object. BeginPress and PressPointer fill in the press and drag targets, ProcessDrag
 * may cancel the press, and ReleasePointer clears what is left.
 */
#include "ScriptApi/UI/PointerInputModule.h"

#include <cmath>
#include <string>

#include "ScriptApi/Core/Time.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/UI/EventDispatch.h"
#include "ScriptApi/UI/EventSystem.h"

MANAGED_REGISTER(ZelvoEngine::UI::PointerInputModule, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "PointerInputModule")
{
    builder.Abstract();
    MANAGED_FIELD(m_PointerData).Protected().NotSerialized();
    MANAGED_FIELD(m_MouseState).Private().NotSerialized();
    MANAGED_METHOD(GetPointerData);
    MANAGED_METHOD(RemovePointerData);
    MANAGED_METHOD(GetTouchPointerEventData);
    MANAGED_METHOD(CopyFromTo);
    MANAGED_METHOD(StateForMouseButton);
    // The member pointer type picks one of the two overloads, since the name alone would be
    // ambiguous.
    MANAGED_METHOD_OVERLOAD(GetMousePointerEventData, managed::Ref<ZelvoEngine::UI::MouseState> (Self::*)()).Virtual();
    MANAGED_METHOD_OVERLOAD(GetMousePointerEventData, managed::Ref<ZelvoEngine::UI::MouseState> (Self::*)(int32_t)).Virtual();
    MANAGED_METHOD(GetLastPointerEventData);
    MANAGED_METHOD(IsPointerOverGameObject).Virtual();
    MANAGED_METHOD(ShouldStartDrag);
    MANAGED_METHOD(ProcessMove).Virtual();
    MANAGED_METHOD(ProcessDrag).Virtual();
    MANAGED_METHOD(ClearSelection);
    MANAGED_METHOD(DeselectIfSelectionChanged);
    MANAGED_METHOD(ToString).Virtual();
}

namespace ZelvoEngine::UI {

using managed::Ref;

namespace pointerinputmodule_detail {
// Presses on one object closer together than this count as one multi-click.
constexpr float kMultiClickSeconds = 0.3f;
}  // namespace pointerinputmodule_detail
using namespace pointerinputmodule_detail;

PointerInputModule::PointerInputModule()
    : m_PointerData(managed::New<PointerDataMap>()), m_MouseState(managed::New<MouseState>())
{
}

Vector2 PointerInputModule::MousePosition()
{
    const Vector3 position = Input::get_mousePosition();
    return Vector2(position.x, position.y);
}

bool PointerInputModule::GetPointerData(int32_t id, Ref<PointerEventData>& data, bool create)
{
    // False means that nothing was created, which covers both an entry that was found and a
    // missing one that was not asked for. Callers that pass create as false must look at data
    // itself.
    if (m_PointerData->TryGetValue(id, data) || !create) return false;
    data = managed::New<PointerEventData>(get_eventSystem());
    data->pointerId = id;
    m_PointerData->Add(id, data);
    return true;
}

void PointerInputModule::RemovePointerData(Ref<PointerEventData> data)
{
    m_PointerData->Remove(data->pointerId);
}

void PointerInputModule::RaycastPointer(const Ref<PointerEventData>& pointerEvent)
{
    Ref<EventSystem> eventSystem = get_eventSystem();
    if (eventSystem.IsAlive()) eventSystem->RaycastAll(pointerEvent, m_RaycastResultCache);
    pointerEvent->pointerCurrentRaycast = FindFirstRaycast(m_RaycastResultCache);
    // The cache is shared by all the module's pointers, so it is emptied after each use and keeps
    // no hits or object references between calls.
    m_RaycastResultCache->Clear();
}

Ref<PointerEventData> PointerInputModule::GetTouchPointerEventData(Touch input, bool& pressed, bool& released)
{
    Ref<PointerEventData> data;
    const bool created = GetPointerData(input.get_fingerId(), data, true);
    data->Reset();
    // New data counts as a press whatever the phase, so a finger that is still down after
    // ClearSelection dropped its data is pressed again. Pressed and released can both be true in
    // one call, as when new data arrives with an ended touch.
    pressed = created || input.get_phase() == TouchPhase::Began;
    released = input.get_phase() == TouchPhase::Canceled || input.get_phase() == TouchPhase::Ended;
    if (created) data->position = input.get_position();
    // The delta needs the old position, so it is taken before the next line overwrites it. A move
    // from (100, 50) to (104, 47) gives (4, -3). A press gives zero, because the finger may land
    // far from where the same ID was last seen.
    data->delta = pressed ? Vector2() : input.get_position() - data->position;
    data->position = input.get_position();
    data->button = InputButton::Left;
    RaycastPointer(data);
    return data;
}

// Copies only what the mouse buttons share in a frame. Press, drag and click fields stay with each
// button's own data, and the caller sets the button itself.
void PointerInputModule::CopyFromTo(Ref<PointerEventData> from, Ref<PointerEventData> to)
{
    to->position = from->position;
    to->delta = from->delta;
    to->scrollDelta = from->scrollDelta;
    to->pointerCurrentRaycast = from->pointerCurrentRaycast;
    to->pointerEnter = from->pointerEnter;
}

FramePressState PointerInputModule::StateForMouseButton(int32_t buttonId)
{
    const bool pressed = Input::GetMouseButtonDown(buttonId);
    const bool released = Input::GetMouseButtonUp(buttonId);
    // Down and up can both fall in one frame. This case is tested first, or a quick click would be
    // reported as a press with no release.
    if (pressed && released) return FramePressState::PressedAndReleased;
    if (pressed) return FramePressState::Pressed;
    if (released) return FramePressState::Released;
    return FramePressState::NotChanged;
}

Ref<MouseState> PointerInputModule::GetMousePointerEventData() { return GetMousePointerEventData(0); }

Ref<MouseState> PointerInputModule::GetMousePointerEventData(int32_t)
{
    Ref<PointerEventData> left;
    const bool created = GetPointerData(kMouseLeftId, left, true);
    left->Reset();
    const Vector2 position = MousePosition();
    // Seeding the position makes the first delta zero instead of a jump from the default position.
    if (created) left->position = position;
    left->delta = position - left->position;
    left->position = position;
    const Vector3 scroll = Input::get_mouseScrollDelta();
    left->scrollDelta = Vector2(scroll.x, scroll.y);
    left->button = InputButton::Left;
    // One raycast serves all three buttons, so it must run before the hit is copied to right and
    // middle.
    RaycastPointer(left);

    Ref<PointerEventData> right;
    GetPointerData(kMouseRightId, right, true);
    CopyFromTo(left, right);
    right->button = InputButton::Right;
    Ref<PointerEventData> middle;
    GetPointerData(kMouseMiddleId, middle, true);
    CopyFromTo(left, middle);
    middle->button = InputButton::Middle;

    m_MouseState->SetButtonState(InputButton::Left, StateForMouseButton(0), left);
    m_MouseState->SetButtonState(InputButton::Right, StateForMouseButton(1), right);
    m_MouseState->SetButtonState(InputButton::Middle, StateForMouseButton(2), middle);
    // The same MouseState object is returned on each call, so a later call overwrites what an
    // earlier caller still holds.
    return m_MouseState;
}

Ref<PointerEventData> PointerInputModule::GetLastPointerEventData(int32_t id)
{
    Ref<PointerEventData> data;
    // Looks up without creating, so asking about an unknown ID adds no entry to the map.
    GetPointerData(id, data, false);
    return data;
}

bool PointerInputModule::IsPointerOverGameObject(int32_t pointerId)
{
    Ref<PointerEventData> last = GetLastPointerEventData(pointerId);
    // The test goes by the entered object, not by the latest raycast hit. An ID without data
    // counts as over nothing.
    return last.IsAlive() && last->pointerEnter.IsAlive();
}

bool PointerInputModule::ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold)
{
    if (!useDragThreshold) return true;
    // Squared lengths avoid a square root. With a threshold of 5, a move of (3, 4) gives 25 >= 25
    // and starts the drag.
    return (pressPos - currentPos).get_sqrMagnitude() >= threshold * threshold;
}

void PointerInputModule::ProcessMove(Ref<PointerEventData> pointerEvent)
{
    HandlePointerExitAndEnter(pointerEvent, pointerEvent->pointerCurrentRaycast.gameObject);
}

void PointerInputModule::ProcessDrag(Ref<PointerEventData> pointerEvent)
{
    if (!pointerEvent->IsPointerMoving()) return;
    Ref<EventSystem> eventSystem = get_eventSystem();
    // Without a live event system the threshold is 0, so any distance passes.
    const float threshold = eventSystem.IsAlive() ? static_cast<float>(eventSystem->get_pixelDragThreshold()) : 0.0f;
    // The dragging flag makes begin-drag go out once per drag, on the first moving frame past the
    // threshold.
    if (pointerEvent->pointerDrag.IsAlive() && !pointerEvent->dragging &&
        ShouldStartDrag(pointerEvent->pressPosition, pointerEvent->position, threshold, pointerEvent->useDragThreshold)) {
        EventDispatch::Execute<IBeginDragHandler>(pointerEvent->pointerDrag, pointerEvent, EventDispatch::get_beginDragHandler());
        pointerEvent->dragging = true;
    }
    // The drag object is tested again because the begin-drag handler may have cleared or destroyed
    // it.
    if (!pointerEvent->dragging || !pointerEvent->pointerDrag.IsAlive()) return;
    // When another object than the pressed one takes the drag, the press is called off: the
    // pressed object gets its pointer up and no click follows. An object that is both pressed and
    // dragged keeps its press and can still be clicked on release.
    if (pointerEvent->get_pointerPress() != pointerEvent->pointerDrag) {
        EventDispatch::Execute<IPointerUpHandler>(pointerEvent->get_pointerPress(), pointerEvent, EventDispatch::get_pointerUpHandler());
        pointerEvent->eligibleForClick = false;
        pointerEvent->set_pointerPress(nullptr);
        pointerEvent->rawPointerPress = nullptr;
    }
    EventDispatch::Execute<IDragHandler>(pointerEvent->pointerDrag, pointerEvent, EventDispatch::get_dragHandler());
}

void PointerInputModule::ClearSelection()
{
    Ref<BaseEventData> baseEventData = GetBaseEventData();
    Ref<managed::List<Ref<PointerEventData>>> pointers = m_PointerData->get_Values();
    // The exits work from the data in the map, so they run before it is emptied.
    for (int32_t i = 0; i < pointers->get_Count(); ++i) HandlePointerExitAndEnter(pointers->get_Item(i), nullptr);
    m_PointerData->Clear();
    Ref<EventSystem> eventSystem = get_eventSystem();
    if (eventSystem.IsAlive()) eventSystem->SetSelectedGameObject(nullptr, baseEventData);
}

void PointerInputModule::DeselectIfSelectionChanged(Ref<GameObject> currentOverGo, Ref<BaseEventData> pointerEvent)
{
    Ref<EventSystem> eventSystem = get_eventSystem();
    if (!eventSystem.IsAlive()) return;
    Ref<GameObject> selectHandler = EventDispatch::GetEventHandler<ISelectHandler>(currentOverGo);
    // The select handler found for the hit is compared, not the hit itself, so pressing a part
    // whose handler is the selected object keeps the selection.
    if (selectHandler != eventSystem->get_currentSelectedGameObject()) eventSystem->SetSelectedGameObject(nullptr, pointerEvent);
}

void PointerInputModule::BeginPress(const Ref<PointerEventData>& pointerEvent, const Ref<GameObject>& currentOverGo)
{
    pointerEvent->eligibleForClick = true;
    pointerEvent->delta = Vector2();
    pointerEvent->dragging = false;
    // Set anew for each press, so a handler that turned it off for an earlier press has no effect
    // on this one.
    pointerEvent->useDragThreshold = true;
    // ProcessDrag measures the drag threshold from this point.
    pointerEvent->pressPosition = pointerEvent->position;
    pointerEvent->pointerPressRaycast = pointerEvent->pointerCurrentRaycast;
    DeselectIfSelectionChanged(currentOverGo, pointerEvent);
}

void PointerInputModule::PressPointer(const Ref<PointerEventData>& pointerEvent, const Ref<GameObject>& currentOverGo)
{
    Ref<GameObject> newPressed =
        EventDispatch::ExecuteUpwards<IPointerDownHandler>(currentOverGo, pointerEvent, EventDispatch::get_pointerDownHandler());
    // An object that handles clicks but not pointer down still becomes the press target, which
    // ReleasePointer needs to send the click.
    if (newPressed.IsNull()) newPressed = EventDispatch::GetEventHandler<IPointerClickHandler>(currentOverGo);

    const float time = Time::get_unscaledTime();
    if (newPressed == pointerEvent->get_lastPress()) {
        const float sinceLast = time - pointerEvent->clickTime;
        // The gap runs from the previous press, not the first. Presses on one object at 10.0, 10.2
        // and 10.6 seconds count 1, 2 and then 1, since the last gap of 0.4 is too long.
        pointerEvent->clickCount = sinceLast < kMultiClickSeconds ? pointerEvent->clickCount + 1 : 1;
        pointerEvent->clickTime = time;
    } else {
        pointerEvent->clickCount = 1;
    }
    pointerEvent->set_pointerPress(newPressed);
    pointerEvent->rawPointerPress = currentOverGo;
    pointerEvent->clickTime = time;

    // The drag target is looked up apart from the press target, so the two may differ; ProcessDrag
    // settles that case.
    pointerEvent->pointerDrag = EventDispatch::GetEventHandler<IDragHandler>(currentOverGo);
    if (pointerEvent->pointerDrag.IsAlive())
        EventDispatch::Execute<IInitializePotentialDragHandler>(pointerEvent->pointerDrag, pointerEvent,
                                                                EventDispatch::get_initializePotentialDragHandler());
}

void PointerInputModule::ReleasePointer(const Ref<PointerEventData>& pointerEvent, const Ref<GameObject>& currentOverGo)
{
    EventDispatch::Execute<IPointerUpHandler>(pointerEvent->get_pointerPress(), pointerEvent, EventDispatch::get_pointerUpHandler());
    Ref<GameObject> pointerUpHandler = EventDispatch::GetEventHandler<IPointerClickHandler>(currentOverGo);
    // A click needs the release to be over the click handler that was pressed, with the press not
    // called off by a drag. A drop is tried only when there is no click.
    if (pointerEvent->get_pointerPress() == pointerUpHandler && pointerEvent->eligibleForClick)
        EventDispatch::Execute<IPointerClickHandler>(pointerEvent->get_pointerPress(), pointerEvent, EventDispatch::get_pointerClickHandler());
    else if (pointerEvent->pointerDrag.IsAlive())
        EventDispatch::ExecuteUpwards<IDropHandler>(currentOverGo, pointerEvent, EventDispatch::get_dropHandler());

    pointerEvent->eligibleForClick = false;
    pointerEvent->set_pointerPress(nullptr);
    pointerEvent->rawPointerPress = nullptr;

    // End-drag goes only to an object that got begin-drag. It comes after the drop and before the
    // drag fields are cleared, since it still needs them.
    if (pointerEvent->pointerDrag.IsAlive() && pointerEvent->dragging)
        EventDispatch::Execute<IEndDragHandler>(pointerEvent->pointerDrag, pointerEvent, EventDispatch::get_endDragHandler());
    pointerEvent->dragging = false;
    pointerEvent->pointerDrag = nullptr;
}

Ref<managed::String> PointerInputModule::ToString()
{
    std::string text = "Pointer Input Module of type: " + GetClass()->GetFullName() + "\n";
    Ref<managed::List<Ref<PointerEventData>>> pointers = m_PointerData->get_Values();
    for (int32_t i = 0; i < pointers->get_Count(); ++i) {
        Ref<PointerEventData> pointer = pointers->get_Item(i);
        if (pointer.IsNull()) continue;
        text += "Pointer: " + std::to_string(pointer->pointerId) + "\n" + pointer->ToString()->ToUtf8() + "\n";
    }
    return managed::String::FromUtf8(text);
}

}  // namespace ZelvoEngine::UI
