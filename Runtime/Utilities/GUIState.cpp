#include "Runtime/Utilities/GUIState.h"

namespace guistate_detail
{
enum EventType : int32_t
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

GUIPersistentState& PersistentState()
{
    static GUIPersistentState s_State;  // survives a new GUI state
    return s_State;
}
}  // namespace guistate_detail

using namespace guistate_detail;

GUIState::GUIState() : persistent(&PersistentState()), currentEvent(&m_OwnEvent) {}

int32_t GUIState::GetEventType(const InputEvent& event) const
{
    const int32_t type = event.GetType();
    if (!enabled)
        return type == kRepaint || type == kLayout || type == kUsed ? type : kIgnore;
    const bool pointerOnly = type == kMouseDown || type == kMouseUp || type == kDragUpdated || type == kDragPerform;
    return pointerOnly && !mouseInsideClip ? kIgnore : type;
}

int32_t GUIState::GetEventTypeForControl(const InputEvent& event, int32_t controlID) const
{
    const int32_t hot = persistent->hotControl;
    if (hot == 0)
        return GetEventType(event);
    const int32_t type = event.GetType();
    if (type == kKeyDown || type == kKeyUp || type == kScrollWheel)
        return enabled && (mouseInsideClip || controlID == hot || controlID == keyboardControl) ? type : kIgnore;
    if (type >= kMouseDown && type <= kMouseDrag)
        return enabled && (mouseInsideClip || controlID == hot) ? type : kIgnore;
    return type > kScrollWheel ? type : kIgnore;
}

GUIState& GetGUIState()
{
    static GUIState s_State;
    return s_State;
}
