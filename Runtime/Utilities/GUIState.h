#pragma once
// What a GUI control needs while one "OnGUI" call runs: the current event,
// keyboard and hot control, colours, the enabled and changed flags and the
// control IDs of the running behaviour. The event calls of script code read it
// too. One process-wide instance; main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Utilities/InputEvent.h"

class ControlIDList;
struct GUIWindowState;

// What lives across GUI states: IDs never repeat within a run.
struct GUIPersistentState
{
    int32_t nextControlID = 1;
    // The control that owns the pointer (0: none).
    int32_t hotControl = 0;
    // The window code clears it while drawing unfocused windows.
    int32_t focusedLook = 1;
};

// What the GUI manager keeps between events and lends the state for one dispatch.
struct GUIKeyboardState
{
    int32_t keyboardControl = 0;
    int32_t showKeyboardFocus = 1;
    GUIWindowState* windows = nullptr;
};

enum class GUIFocusType
{
    kNative = 0,
    kKeyboard = 1,
    kPassive = 2,
};

class GUIState
{
public:
    enum EventType
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kKeyDown = 4,
        kKeyUp = 5,
        kScrollWheel = 6,
        kRepaint = 7,
        kLayout = 8,
        kDragUpdated = 9,
        kDragPerform = 10,
        kIgnore = 11,
        kUsed = 12,
    };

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

    // Brackets every GUI call of a behaviour (or window): white colours, enabled, unchanged.
    void BeginOnGUI(ControlIDList& list);
    void EndOnGUI();
    // Outside a GUI call a fresh ID; during a used event -1. The rectangle, when given, is kept
    // for keyboard-focusable controls outside layout events.
    int32_t GetControlID(int32_t hint, int32_t focus, const Rectf* rect = nullptr);
    int32_t GetControlID(int32_t hint, GUIFocusType focus, const Rectf* rect = nullptr)
    {
        return GetControlID(hint, static_cast<int32_t>(focus), rect);
    }
    // The keyboard control after a Tab (forward) or Shift-Tab across the lists; 0 for none.
    static int32_t CycleKeyboardFocus(const std::vector<ControlIDList*>& lists, bool forward);

    void MoveInKeyboardState(GUIKeyboardState& keyboard);
    void MoveOutKeyboardState(GUIKeyboardState& keyboard);

    InputEvent& GetCurrentEvent() { return *currentEvent; }
    const InputEvent& GetCurrentEvent() const { return *currentEvent; }

    int32_t keyboardControl = 0;
    int32_t enabled = 1;
    // The clip area's flag that the pointer lies inside what is visible.
    int32_t mouseInsideClip = 1;
    GUIPersistentState* persistent = nullptr;
    // The event being dispatched; the state's own empty event (type Ignore) until one is set.
    InputEvent* currentEvent = nullptr;
    // Borrowed from the GUI manager for one dispatch; null when no GUI window was ever shown.
    GUIWindowState* windows = nullptr;
    ColorRGBA color;
    ColorRGBA backgroundColor;
    ColorRGBA contentColor;
    int32_t changed = 0;
    int32_t depth = 1;
    int32_t showKeyboardFocus = 1;
    // The control IDs of the behaviour or window whose GUI code runs; null outside "OnGUI".
    ControlIDList* controlIDList = nullptr;
    int32_t mouseUsed = 0;
    // Nesting count of running "OnGUI" calls.
    int32_t onGUIDepth = 0;

private:
    InputEvent m_OwnEvent;
};

GUIState& GetGUIState();
