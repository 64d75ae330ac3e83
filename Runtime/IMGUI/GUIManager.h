#pragma once
// The per-frame immediate-mode GUI: once per frame the input pass feeds every
// queued input event to the behaviours that have "OnGUI" (layout behaviours
// after a layout pass), and after the cameras the repaint pass sends them a
// repaint event. Tab and Shift-Tab move keyboard focus across controls. The
// behaviours are the bridge's GUI behaviour list, walked safely. Main thread.

#include <cstdint>
#include <vector>

#include "Runtime/Utilities/GUIState.h"
#include "Runtime/Utilities/InputEvent.h"

class Component;
class ControlIDList;

// What the window code does around the behaviour calls; filled by the window
// code at start-up, so the pass and the windows do not include each other.
// Every member may be null (no windows).
struct GUIWindowCalls
{
    void (*beginWindows)(GUIState& state, bool setupClip, bool ignoreModal) = nullptr;
    void (*endWindows)(GUIState& state, bool ignoreModal) = nullptr;
    bool (*hasModalWindow)(GUIState& state) = nullptr;
    void (*paintModalWindow)(GUIState& state) = nullptr;
    void (*releaseWindowHandles)(GUIState& state) = nullptr;
    // The control IDs of the window with keyboard focus, or null.
    ControlIDList* (*focusedWindowControls)(GUIState& state) = nullptr;
    void (*destroyWindowState)(GUIWindowState* windows) = nullptr;
};

class GUIManager
{
public:
    static void Create();
    static void Destroy();

    // The input pass; true when the GUI used the mouse.
    bool DoGUIPass();
    void Repaint();
    // Dispatches one event; its type is written back (Used when consumed).
    void DoGUIEvent(InputEvent& event, bool inputOrder);

    bool IsMouseUsed() const { return m_MouseUsed; }
    GUIKeyboardState& GetKeyboardState() { return m_Keyboard; }
    const InputEvent& GetLastInputEvent() const { return m_LastInputEvent; }

private:
    struct Entry
    {
        int32_t depth;
        int32_t instanceID;
    };

    // One call of a behaviour's GUI; false when the behaviour is gone.
    static bool CallBehaviour(int32_t instanceID, int layoutType);
    void CollectBehaviours(std::vector<int32_t>& layoutBehaviours, bool& used);
    void RunLayoutPass(GUIState& state, const std::vector<int32_t>& layoutBehaviours, bool ignoreModal);
    bool RunInputOrder(GUIState& state, bool alreadyUsed, bool hasModal, bool ignoreModal);
    void RunPaintOrder(GUIState& state, bool hasModal, bool ignoreModal);
    void MoveFocusByTab(GUIState& state, int direction);

    GUIKeyboardState m_Keyboard;
    InputEvent m_LastInputEvent;
    std::vector<Entry> m_Entries;
    bool m_MouseUsed = false;
};

// Null outside the engine's lifetime.
GUIManager* GetGUIManagerPtr();
GUIManager& GetGUIManager();

void SetGUIWindowCalls(const GUIWindowCalls& calls);
const GUIWindowCalls& GetGUIWindowCalls();

// The dialog behaviour of a pending user-authorization request, alone in the
// dispatch while it exists; the application's dialog by default.
typedef Component* (*GUIAuthorizationDialogSource)();
void SetGUIAuthorizationDialogSource(GUIAuthorizationDialogSource source);
