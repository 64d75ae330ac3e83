/*
 * Turns each frame's touches into mouse state on the input manager and into GUI events.
 * SimulateMouseWithTouches updates button keys, then the pointer, then queues events, and the
 * events read the position and delta the pointer step has just stored. The globals keep the
 * previous finger count, mean and held buttons, against which changes are found. Key states cover
 * three buttons, GUI events only the first two.
 */
#include "Classes/SimulatedMouse.h"

#include <algorithm>
#include <cfloat>

#include "Classes/TouchInput.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Utilities/GUIEventQueue.h"

namespace
{
enum
{
    kMouseDown = 0,
    kMouseUp = 1,
    kMouseMove = 2,
    kMouseDrag = 3,
};

constexpr int kSimulatedButtons = 3;
constexpr int kButtonsWithEvents = 2;
// Compared with a sum of squares, so it stands for a movement of 0.001 along one axis.
constexpr float kMovementThreshold = 1e-6f;

unsigned g_PreviousActiveCount = 0;
Vector2f g_PreviousMean;
bool g_PreviousHeld[kButtonsWithEvents] = {};

float ScreenHeight()
{
    const ScreenManager* screen = GetScreenManager();
    return static_cast<float>(screen != nullptr ? screen->GetHeight() : GetShellScreenState().currentHeight);
}

void UpdateButtonKeys(InputManager& input, unsigned active)
{
    if (!input.GetMouseFromTouches())
        return;
    for (unsigned button = 0; button < kSimulatedButtons; ++button)
    {
        // From three fingers down to one, button 0 is set again and buttons 1 and 2 are released;
        // a button at or above both counts is left alone.
        if (button < active)
            input.SetKeyState(kMouseButtonKeyCode + static_cast<int>(button), true);
        else if (button < g_PreviousActiveCount)
            input.SetKeyState(kMouseButtonKeyCode + static_cast<int>(button), false);
    }
}

void UpdatePointer(InputManager& input)
{
    const unsigned count = TouchInput::GetTouchCount();
    // Nothing is written without touches, so a release is reported at the last stored position.
    if (count == 0)
        return;
    Vector2f sum;
    for (unsigned index = 0; index < count; ++index)
    {
        Touch touch;
        if (TouchInput::GetTouchRecord(index, touch))
            sum += touch.position;
    }
    // Touches at (100, 200) and (300, 400) put the pointer at (200, 300); the delta is taken from
    // the mean of the last frame that had touches.
    const Vector2f mean(sum.x / static_cast<float>(count), sum.y / static_cast<float>(count));
    input.SetMousePosition(mean);
    input.SetMouseDelta(mean - g_PreviousMean);
    input.SetScrollDelta(Vector2f(0.0f, 0.0f));
    g_PreviousMean = mean;
}

InputEvent InitSimulatedMouseEvent(const InputManager& input)
{
    InputEvent event;
    const Vector2f& position = input.GetMousePosition();
    // The y axis is turned over: on a screen 640 high, a pointer at y 100 gives an event at y 540.
    event.mousePosition = Vector2f(position.x, ScreenHeight() - position.y);
    event.delta = input.GetMouseDelta();
    event.pressure = 1.0f;
    event.clickCount = 1;
    const unsigned active = TouchInput::GetActiveTouchCount();
    for (unsigned index = 0; index < active; ++index)
    {
        Touch touch;
        if (TouchInput::GetTouchRecord(index, touch))
            event.clickCount = std::max(event.clickCount, touch.tapCount);
    }
    return event;
}

void SendSimulatedMouseButtonEvent(const InputManager& input, int button, bool down)
{
    InputEvent event = InitSimulatedMouseEvent(input);
    event.SetType(down ? kMouseDown : kMouseUp);
    event.button = button;
    GetGUIEventQueue().QueueEvent(event);
    if (down)
        return;
    // Queued after the real release, so that one is handled at the finger's position first. It
    // names button 0 whichever button went up.
    InputEvent away;
    away.SetType(kMouseUp);
    away.button = 0;
    away.mousePosition = Vector2f(FLT_MAX, FLT_MAX);
    GetGUIEventQueue().QueueEvent(away);
}

void SendSimulatedMouseEvents(const InputManager& input, const bool held[kButtonsWithEvents])
{
    const Vector2f& delta = input.GetMouseDelta();
    const Vector2f& scroll = input.GetScrollDelta();
    if (delta.x * delta.x + delta.y * delta.y + scroll.x * scroll.x + scroll.y * scroll.y > kMovementThreshold)
    {
        InputEvent event = InitSimulatedMouseEvent(input);
        event.SetType(kMouseMove);
        event.button = 0;
        // A drag needs the button held in the previous frame too, because the press of this frame
        // is queued only further down. With both buttons held, button 1 wins.
        if (held[0] && g_PreviousHeld[0])
            event.SetType(kMouseDrag);
        if (held[1] && g_PreviousHeld[1])
        {
            event.SetType(kMouseDrag);
            event.button = 1;
        }
        GetGUIEventQueue().QueueEvent(event);
    }
    // Runs after the movement, which still needs last frame's g_PreviousHeld and has to reach the
    // GUI before a press or release at the new position.
    for (int button = 0; button < kButtonsWithEvents; ++button)
    {
        if (held[button] == g_PreviousHeld[button])
            continue;
        SendSimulatedMouseButtonEvent(input, button, held[button]);
        g_PreviousHeld[button] = held[button];
    }
}
}  // namespace

void SimulateMouseWithTouches()
{
    InputManager* input = GetInputManager();
    if (input == nullptr)
        return;
    const unsigned active = TouchInput::GetActiveTouchCount();
    UpdateButtonKeys(*input, active);
    // Stored only after UpdateButtonKeys has compared against the old count; earlier, no button
    // would ever be released.
    g_PreviousActiveCount = active;
    UpdatePointer(*input);
    const bool held[kButtonsWithEvents] = {active > 0, active > 1};
    SendSimulatedMouseEvents(*input, held);
}

void ResetSimulatedMouse()
{
    g_PreviousActiveCount = 0;
    g_PreviousMean = Vector2f(0.0f, 0.0f);
    std::fill(g_PreviousHeld, g_PreviousHeld + kButtonsWithEvents, false);
}
