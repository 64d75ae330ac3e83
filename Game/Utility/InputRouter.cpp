/*
 * Each Update reads the mouse or up to four touches and runs ProcessPointer per pointer, which
 * fills the slot's polled state and sends events by comparing the frame with the pointer's
 * tracker. Slots and trackers are separate: gameplay polls by slot, while a tracker follows one
 * finger id and remembers what it hovers and pressed, even when the finger changes slot.
 * DetectDoubleTap runs last, on slot 0's fresh state. The dialog stack sets dialogZLimit, which
 * picking uses to ignore receivers lying behind the top dialog. Awake builds the slot lists and
 * must come before any polling.
 */
#include "Game/Utility/InputRouter.h"

#include "Game/Utility/UiEventHub.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/CameraUtil.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/RaycastHit.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::InputRouter, Game::kGameImage, "", "InputRouter")
{
    MANAGED_FIELD(clickSound);
    MANAGED_FIELD(raycastMask).Private();
    MANAGED_FIELD(touchEnabled).Private();
    MANAGED_FIELD(slotFingerIds).Private();
    MANAGED_FIELD(trackers).Private();
    MANAGED_FIELD(states).Private();
    MANAGED_FIELD(activePointerCount).Private();
    MANAGED_FIELD(modalReceivers).Private();
    MANAGED_FIELD(tapPending).Private();
    MANAGED_FIELD(lastTapTime).Private();
    MANAGED_FIELD(lastTapPosition).Private();
    MANAGED_FIELD(dialogs).Private();
    MANAGED_FIELD(dialogZLimit);
    MANAGED_FIELD(savedWidth).Private();
    MANAGED_FIELD(savedHeight).Private();
    MANAGED_FIELD(savedResolutionWidth).Private();
    MANAGED_FIELD(savedResolutionHeight).Private();
    MANAGED_FIELD(savedFullScreen).Private();
    MANAGED_STATIC_FIELD(blockCount);
    MANAGED_METHOD(GetActiveInput);
    MANAGED_METHOD(GetInput);
    MANAGED_METHOD(GetStateCount);
    MANAGED_METHOD(GetActivePointerCount);
    MANAGED_METHOD(RegisterReceiver);
    MANAGED_METHOD(UnregisterReceiver);
    MANAGED_METHOD(get_TouchEnabled);
    MANAGED_METHOD(set_TouchEnabled);
    MANAGED_METHOD(get_ClickSound);
    MANAGED_METHOD(set_ClickSound);
    MANAGED_METHOD(CancelAllTouches);
    MANAGED_METHOD(PushDialog);
    MANAGED_METHOD(PopDialog);
    MANAGED_METHOD(ToggleFullScreen);
    MANAGED_METHOD(FixFullScreenResolution);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Update);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Input;
using ZelvoEngine::Screen;
using ZelvoEngine::TouchPhase;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
constexpr int32_t kFreeFinger = -1;
// The second mouse button.
constexpr int32_t kRightButton = 1;

// A finger that went down and moved on before the frame read it is pressed where it went down: a
// quick drag takes what lies there, not what lies under the finger by then. It is reported there for
// its first frame; the next one finds it moved.
Vector3 PointerPosition(const ZelvoEngine::Touch& touch, bool began)
{
    const ZelvoEngine::Vector2 at = touch.get_position();
    // A touch that began this frame, now at (300, 200) with a delta of (40, 0), is reported at
    // (260, 200).
    const ZelvoEngine::Vector2 moved = began ? touch.get_deltaPosition() : ZelvoEngine::Vector2(0, 0);
    return Vector3(at.x - moved.x, at.y - moved.y, 0.0f);
}

void SetWorldZ(const Ref<Transform>& transform, float z)
{
    Vector3 position = transform->get_position();
    position.z = z;
    transform->set_position(position);
}
}  // namespace

int32_t InputRouter::blockCount = 0;

void InputRouter::Construct()
{
    MonoBehaviour::Construct();
    modalReceivers = managed::New<managed::List<Ref<managed::Object>>>();
    dialogs = managed::New<managed::List<Ref<ModalDialog>>>();
}

// ---- polling ----

Ref<InputState> InputRouter::GetActiveInput() { return GetInput(0); }

Ref<InputState> InputRouter::GetInput(int32_t slot)
{
    // The block covers calls made now. A state object obtained earlier is the live one, which
    // Update goes on rewriting.
    if (blockCount > 0)
        return managed::New<InputState>();
    return instance->states->get_Item(slot);
}

// Not affected by blockCount: pointers are still counted while GetInput answers blank states.
int32_t InputRouter::GetActivePointerCount() { return instance->activePointerCount; }

void InputRouter::RegisterReceiver(Ref<managed::Object> receiver)
{
    // The count, not the list, is what blocks polling. Each registration needs exactly one
    // matching UnregisterReceiver, which lowers the count without checking that the receiver was
    // listed.
    ++blockCount;
    modalReceivers->Add(std::move(receiver));
}

void InputRouter::UnregisterReceiver(Ref<managed::Object> receiver)
{
    --blockCount;
    modalReceivers->Remove(std::move(receiver));
}

void InputRouter::CancelAllTouches()
{
    for (int32_t i = 0; i < trackers->get_Count(); ++i)
    {
        Ref<TouchTracker> tracker = trackers->get_Item(i);
        if (tracker->hover)
        {
            Send(tracker->hover, InputEvent::kExit, Input::get_mousePosition());
            tracker->hover = nullptr;
        }
        // A finger still down takes a tracker again on the next poll, but with nothing pressed its
        // release sends no click.
        tracker->pressed = nullptr;
        tracker->fingerId = kFreeFinger;
        tracker->primary = false;
    }
}

// ---- dialogs ----

float InputRouter::NextDialogDepth()
{
    if (dialogs->get_Count() == 0)
        return 0.0f;
    Ref<ModalDialog> top = dialogs->get_Item(dialogs->get_Count() - 1);
    // Depth falls as dialogs stack up, towards the camera. With the top dialog at z 0 and an
    // extent of 5, the next place is -7.
    return top->get_transform()->get_position().z - ModalDialog::DialogExtent(top) - 2.0f;
}

void InputRouter::MoveCameraToTop()
{
    // The camera takes the place the next dialog would get, in front of the whole stack; with no
    // dialogs left it returns to z 0.
    if (Ref<ZelvoEngine::Camera> camera = CameraUtil::FindTaggedCamera())
        SetWorldZ(camera->get_transform(), NextDialogDepth());
}

// The depth is computed before the dialog joins the list, from the one below it. The first dialog
// lands at z 0 with a limit of 1; if its extent is 5, the second lands at -7 with a limit of -6,
// and the first, at 0, no longer gets events. The camera moves last, since its place depends on
// the new top.
void InputRouter::PushDialog(Ref<ModalDialog> dialog)
{
    const float z = NextDialogDepth();
    SetWorldZ(dialog->get_transform(), z);
    // One unit of slack lets the dialog's own parts lie slightly behind its origin and still be
    // picked.
    dialogZLimit = z + 1.0f;
    dialogs->Add(dialog);
    MoveCameraToTop();
}

void InputRouter::PopDialog(Ref<ModalDialog> dialog)
{
    dialogs->Remove(dialog);
    // The limit follows whichever dialog is now on top, so removing one from the middle of the
    // stack leaves it as it was.
    if (dialogs->get_Count() > 0)
        dialogZLimit = dialogs->get_Item(dialogs->get_Count() - 1)->get_transform()->get_position().z + 1.0f;
    MoveCameraToTop();
}

// ---- screen ----

void InputRouter::ToggleFullScreen()
{
    // The saved values are those Awake found at start. Leaving full screen restores that size in a
    // window. Entering it uses the display's current mode if the game started in a window, or the
    // starting size if it started in full screen.
    if (Screen::get_fullScreen())
        Screen::SetResolution(savedWidth, savedHeight, false);
    else if (!savedFullScreen)
        Screen::SetResolution(Screen::get_currentResolution().get_width(), Screen::get_currentResolution().get_height(), true);
    else
        Screen::SetResolution(savedWidth, savedHeight, true);
}

void InputRouter::FixFullScreenResolution(bool fix)
{
    if (ZelvoEngine::Application::get_platform() != kDesktopPlatform || !fix || !Screen::get_fullScreen())
        return;
    const ZelvoEngine::Resolution display = Screen::get_currentResolution();
    if (Screen::get_width() != display.get_width() || Screen::get_height() != display.get_height())
        Screen::SetResolution(display.get_width(), display.get_height(), true);
}

// ---- messages ----

void InputRouter::Awake()
{
    SetPersistentInstance();
    // One bit per layer: layer 5 gives 32. PickReceiver replaces this with the camera's layer once
    // a camera is found.
    raycastMask = 1 << get_gameObject()->get_layer();
    slotFingerIds = managed::New<managed::List<int32_t>>();
    trackers = managed::New<managed::List<Ref<TouchTracker>>>();
    states = managed::New<managed::List<Ref<InputState>>>();
    // The three lists grow together, because a slot number indexes both slotFingerIds and states.
    for (int32_t i = 0; i < kSlotCount; ++i)
    {
        slotFingerIds->Add(kFreeFinger);
        trackers->Add(managed::New<TouchTracker>());
        states->Add(managed::New<InputState>());
    }
    savedWidth = Screen::get_width();
    savedHeight = Screen::get_height();
    savedFullScreen = Screen::get_fullScreen();
    const ZelvoEngine::Resolution display = Screen::get_currentResolution();
    savedResolutionWidth = display.get_width();
    savedResolutionHeight = display.get_height();
}

void InputRouter::Update()
{
    // While touch is off, states and trackers keep what the last polled frame left in them, and no
    // events are sent.
    if (!touchEnabled)
        return;
    if (ZelvoEngine::Application::get_isEditor())
        PollMouse();
    else
        PollTouches();
    DetectDoubleTap();
}

// ---- pointers ----

void InputRouter::PollMouse()
{
    Ref<TouchTracker> tracker = trackers->get_Item(0);
    // Set again on each poll because ProcessPointer clears it when the button is released.
    tracker->primary = true;
    Ref<InputState> state = states->get_Item(0);
    state->mouse = true;
    // The mouse is active even with no button held, so hovering alone sends Enter and Exit.
    ProcessPointer(true, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), Input::GetMouseButton(0), 0, tracker,
                   Input::get_mousePosition(), state);
    // Written after ProcessPointer, which does not touch the right-button fields.
    state->rightDown = Input::GetMouseButtonDown(kRightButton);
    state->rightUp = Input::GetMouseButtonUp(kRightButton);
    state->rightHeld = Input::GetMouseButton(kRightButton);
    // The release frame still counts as one pointer; with a count of 0 DetectDoubleTap would
    // return before seeing the release.
    activePointerCount = Input::GetMouseButton(0) || Input::GetMouseButtonUp(0) ? 1 : 0;
}

void InputRouter::PollTouches()
{
    activePointerCount = 0;
    // Slots must be filled in rising order, because each search skips the fingers that lower slots
    // have already taken this frame.
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        const int32_t index = FindTouchForSlot(slot);
        Ref<InputState> state = states->get_Item(slot);
        if (index == -1)
        {
            slotFingerIds->set_Item(slot, kFreeFinger);
            state->mouse = false;
            // With no tracker, the call blanks the slot's state and sends no events.
            ProcessPointer(false, false, false, false, kFreeFinger, nullptr, Vector3::get_zero(), state);
            continue;
        }
        const ZelvoEngine::Touch touch = Input::GetTouch(index);
        slotFingerIds->set_Item(slot, touch.get_fingerId());
        // A cancelled touch takes the same path as a lifted one, so its tracker is released too.
        const bool ended = touch.get_phase() == TouchPhase::Ended || touch.get_phase() == TouchPhase::Canceled;
        Ref<TouchTracker> tracker = TrackerForFinger(touch.get_fingerId());
        if (slot == 0)
            tracker->primary = true;
        // Set before the pointer's events, which may start a drag that asks for it.
        state->mouse = Input::IsMouseTouch(index);
        const bool began = touch.get_phase() == TouchPhase::Began;
        // On its first frame a touch is both down and held; on its last it is up and not held.
        ProcessPointer(true, began, ended, !ended, touch.get_fingerId(), tracker, PointerPosition(touch, began), state);
        ++activePointerCount;
    }
}

// With finger 3 in slot 0 and finger 5 in slot 1, lifting 3 makes slot 0 search for any finger and
// take 5. Slot 1 then finds its finger held below it; as 5 is still down, slot 1 answers -1 and is
// emptied for this frame.
int32_t InputRouter::FindTouchForSlot(int32_t slot)
{
    const int32_t held = slotFingerIds->get_Item(slot);
    const int32_t index = FindTouchOfFinger(slot, held);
    // A slot whose finger has gone is free in the same frame, so the next finger moves down at once.
    if (index == -1 && held != kFreeFinger && !IsFingerDown(held))
        return FindTouchOfFinger(slot, kFreeFinger);
    return index;
}

int32_t InputRouter::FindTouchOfFinger(int32_t slot, int32_t held)
{
    const int32_t count = Input::get_touchCount();
    for (int32_t index = 0; index < count; ++index)
    {
        const int32_t finger = Input::GetTouch(index).get_fingerId();
        if (held != kFreeFinger && finger != held)
            continue;
        // Higher slots are not checked: one that holds the same finger gives it up when its own
        // turn comes.
        bool heldBelow = false;
        for (int32_t lower = 0; lower < slot; ++lower)
            heldBelow = heldBelow || slotFingerIds->get_Item(lower) == finger;
        if (!heldBelow)
            return index;
    }
    return -1;
}

bool InputRouter::IsFingerDown(int32_t finger)
{
    const int32_t count = Input::get_touchCount();
    for (int32_t index = 0; index < count; ++index)
        if (Input::GetTouch(index).get_fingerId() == finger)
            return true;
    return false;
}

Ref<TouchTracker> InputRouter::TrackerForFinger(int32_t fingerId)
{
    // Known fingers are looked for before free trackers; otherwise a finger could be given a
    // second tracker and lose its press and hover.
    for (int32_t i = 0; i < trackers->get_Count(); ++i)
        if (trackers->get_Item(i)->fingerId == fingerId)
            return trackers->get_Item(i);
    for (int32_t i = 0; i < trackers->get_Count(); ++i)
        if (trackers->get_Item(i)->fingerId == kFreeFinger)
        {
            trackers->get_Item(i)->fingerId = fingerId;
            return trackers->get_Item(i);
        }
    // A fifth finger is followed by a tracker of its own that nothing keeps.
    return managed::New<TouchTracker>();
}

Ref<InputReceiver> InputRouter::PickReceiver(Vector3 position)
{
    Ref<ZelvoEngine::Camera> camera = CameraUtil::FindTaggedCamera();
    // Between a scene's unload and the next one's cameras, or in a scene without an interface
    // camera, there is nothing to hit.
    if (!camera)
        return nullptr;
    // Taken anew for each pick, so the ray follows whichever layer the current camera's object is
    // on.
    raycastMask = 1 << camera->get_gameObject()->get_layer();
    ZelvoEngine::RaycastHit hit;
    if (!ZelvoEngine::Physics::Raycast(camera->ScreenPointToRay(position), hit, kPickDistance, raycastMask))
        return nullptr;
    // A collider without a receiver on its own object counts as nothing hit.
    Ref<InputReceiver> receiver = hit.get_collider()->GetComponent<InputReceiver>();
    // Larger z is further back: with a limit of -6, a receiver at -7 passes and one at 0 is
    // dropped.
    if (receiver && receiver->get_transform()->get_position().z > dialogZLimit)
        return nullptr;
    return receiver;
}

void InputRouter::Send(const Ref<InputReceiver>& receiver, int32_t code, Vector3 position)
{
    receiver->SendInputEvent(InputEvent(code, position.x, position.y, position.z));
}

// Compares the pointer with its tracker and sends events in a fixed order. A plain tap on one
// receiver gives Press, Enter and Hold on the first frame, Hold on the frames between, then Click
// and Exit on release. The state is filled before any event goes out, so a handler that polls sees
// this frame's values.
void InputRouter::ProcessPointer(bool active, bool down, bool up, bool held, int32_t fingerId,
                                 const Ref<TouchTracker>& tracker, Vector3 position, const Ref<InputState>& state)
{
    // A screen may keep presses to a band of itself; a press elsewhere does not start.
    if (down && !UiEventHub::AcceptsPointer(ZelvoEngine::Vector2(position.x, position.y)))
        down = false;
    Ref<InputReceiver> hit = PickReceiver(position);
    state->active = active;
    state->down = down;
    state->up = up;
    state->held = held;
    state->x = position.x;
    state->y = position.y;
    state->z = position.z;
    state->fingerId = fingerId;
    state->hasHit = static_cast<bool>(hit);
    state->hit = hit;
    // Cleared here and set afterwards by DetectDoubleTap, so the flag lasts a single polled frame.
    state->doubleTap = false;
    // Holds from the press until the release, even if the pointer slides off the object meanwhile.
    if (hit && down)
        state->pressOnObject = true;
    else if (up || !active)
        state->pressOnObject = false;
    if (tracker.IsNull())
        return;
    // Comes after the state is filled: polling still reports the object under a secondary pointer,
    // but the receiver gets no events from it.
    if (hit && !tracker->primary && !hit->AcceptsSecondaryPointer())
        hit = nullptr;

    if (down)
    {
        // Stored even when null, so a press on empty space leaves nothing that a later release
        // could click.
        tracker->pressed = hit;
        if (hit)
            Send(hit, InputEvent::kPress, position);
    }
    if (up)
    {
        // Must run before pressed is cleared: a click needs the release over the same receiver as
        // the press.
        if (hit && hit == tracker->pressed)
            Send(hit, InputEvent::kClick, position);
        tracker->pressed = nullptr;
    }
    if (active)
    {
        // While something is pressed, no other receiver can be entered. Dragging from A onto B
        // sends Exit to A and nothing to B; coming back sends A Enter and then Reenter.
        if (hit && hit != tracker->hover && (!tracker->pressed || tracker->pressed == hit))
        {
            if (tracker->hover)
                Send(tracker->hover, InputEvent::kExit, position);
            tracker->hover = hit;
            Send(hit, InputEvent::kEnter, position);
            // The press frame is left out, since the first Enter there is not a return.
            if (hit == tracker->pressed && !down)
                Send(hit, InputEvent::kReenter, position);
        }
        if (tracker->hover && tracker->hover != hit)
        {
            Send(tracker->hover, InputEvent::kExit, position);
            tracker->hover = nullptr;
        }
    }
    // Frees the tracker for another finger. The mouse stays active after a release, so a receiver
    // still under it gets Enter again on the next frame.
    if (up)
    {
        if (tracker->hover)
            Send(tracker->hover, InputEvent::kExit, Input::get_mousePosition());
        tracker->pressed = nullptr;
        tracker->hover = nullptr;
        tracker->fingerId = kFreeFinger;
        tracker->primary = false;
    }
    // Sent on each polled frame until release, also when the pointer has left the receiver, with
    // the pointer's current position.
    if (tracker->pressed)
        Send(tracker->pressed, InputEvent::kHold, position);
}

void InputRouter::DetectDoubleTap()
{
    // A second finger breaks the sequence, so a tap made before it cannot pair with one made
    // after.
    if (activePointerCount >= 2)
    {
        tapPending = false;
        return;
    }
    // Idle frames keep the pending tap, as the gap between two taps is made of them.
    if (activePointerCount == 0)
        return;
    Ref<InputState> state = states->get_Item(0);
    if (state->rightHeld)
    {
        tapPending = false;
        return;
    }
    const Vector3 position(state->x, state->y, state->z);
    const float now = ZelvoEngine::Time::get_time();
    if (tapPending)
    {
        if (!state->up)
            return;
        // Both taps are measured at release. Releases at 2.0 s and 2.3 s, 60 pixels apart, count:
        // 0.3 is under 0.4 and 3600 under 10000, the square of 100 pixels.
        if (now - lastTapTime < kDoubleTapSeconds && (position - lastTapPosition).get_sqrMagnitude() < kDoubleTapSquaredPixels)
        {
            // Cleared so that a third quick tap starts a new pair instead of making a second
            // double tap.
            tapPending = false;
            state->doubleTap = true;
            return;
        }
    }
    else if (!state->up)
    {
        return;
    }
    // Reached by a first tap, and by a second one that came too late or too far away, which then
    // serves as the first of a new pair.
    tapPending = true;
    lastTapTime = now;
    lastTapPosition = position;
}
}  // namespace Game
