#pragma once
// The immediate-mode GUI's state while GUI code runs, as far as the event calls of script code
// read it: the enabled flag, whether the pointer lies inside the visible clip area, the hot and
// keyboard controls and the current event. One process-wide instance; main thread only.

#include <cstdint>

#include "Runtime/Utilities/InputEvent.h"

// What lives across GUI states: the control that owns the pointer (0: none).
struct GUIPersistentState
{
    int32_t hotControl = 0;
};

class GUIState
{
public:
    GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    // The event type as GUI code sees it: while disabled only Repaint, Layout and Used pass (the
    // rest reads Ignore); while enabled the pointer presses, releases and drag-and-drop events
    // read Ignore when the pointer is outside the visible clip area.
    int32_t GetEventType(const InputEvent& event) const;
    // The same for one control while another control may own the pointer: with a hot control,
    // key and scroll events reach only the hot and keyboard controls and pointer events only the
    // hot control, unless the pointer is inside the visible clip area; other types pass.
    int32_t GetEventTypeForControl(const InputEvent& event, int32_t controlID) const;

    int32_t keyboardControl = 0;
    int32_t enabled = 1;
    // The clip area's flag that the pointer lies inside what is visible.
    int32_t mouseInsideClip = 1;
    GUIPersistentState* persistent = nullptr;
    // The event being dispatched; the state's own empty event (type Ignore) until one is set.
    InputEvent* currentEvent = nullptr;

private:
    InputEvent m_OwnEvent;
};

GUIState& GetGUIState();
