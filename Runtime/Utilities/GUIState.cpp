/*
 * Filters events and hands out control IDs while a GUI call runs. BeginOnGUI attaches a control ID
 * list, GetControlID fills it and, on key-down events, notes the neighbours of the keyboard
 * control; CycleKeyboardFocus reads those notes from several lists to pick the next focus.
 * EndOnGUI detaches the list. Keyboard state is borrowed through MoveInKeyboardState and given
 * back through MoveOutKeyboardState, while the ID counter and hot control sit in one static record
 * that every state points to.
 */
#include "Runtime/Utilities/GUIState.h"

#include "Runtime/Utilities/ControlIDList.h"

namespace guistate_detail
{
const ColorRGBA kOpaqueWhite(1.0f, 1.0f, 1.0f, 1.0f);

GUIPersistentState& PersistentState()
{
    static GUIPersistentState s_State;  // survives a new GUI state
    return s_State;
}
}  // namespace guistate_detail

using namespace guistate_detail;

// currentEvent points into this very object, which a member-wise copy would get wrong.
GUIState::GUIState()
    : persistent(&PersistentState()), currentEvent(&m_OwnEvent), color(kOpaqueWhite), backgroundColor(kOpaqueWhite),
      contentColor(kOpaqueWhite)
{
}

int32_t GUIState::GetEventType(const InputEvent& event) const
{
    const int32_t type = event.GetType();
    if (!enabled)
        return type == kRepaint || type == kLayout || type == kUsed ? type : kIgnore;
    const bool pointerOnly = type == kMouseDown || type == kMouseUp || type == kDragUpdated || type == kDragPerform;
    return pointerOnly && !mouseInsideClip ? kIgnore : type;
}

// With control 5 hot, the GUI enabled and the pointer outside the clip, a mouse drag reaches
// control 5 but reads Ignore for control 6.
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

void GUIState::BeginOnGUI(ControlIDList& list)
{
    controlIDList = &list;
    color = backgroundColor = contentColor = kOpaqueWhite;
    enabled = 1;
    changed = 0;
    depth = 1;
    list.BeginOnGUI();
    ++onGUIDepth;
}

void GUIState::EndOnGUI()
{
    controlIDList = nullptr;
    --onGUIDepth;
}

int32_t GUIState::GetControlID(int32_t hint, int32_t focus, const Rectf* rect)
{
    if (controlIDList == nullptr)
        return persistent->nextControlID++;
    const int32_t type = currentEvent->GetType();
    // Returns before FindOrAdd, so a used event neither advances the matching nor takes an ID.
    if (type == kUsed)
        return -1;
    // Native and passive controls never take keyboard focus; any other value does.
    const uint32_t focusValue = static_cast<uint32_t>(focus);
    // The unsigned cast turns negative values into large ones, so -1 counts as focusable.
    const bool focusable = focusValue == 1 || focusValue > 2;

    ControlIDList& list = *controlIDList;
    const size_t index = list.FindOrAdd(hint, focusable, persistent->nextControlID);
    const int32_t id = list.GetRecords()[index].id;
    // With focusable controls 1, 2, 3 and keyboard control 2, this leaves first 1, previous 1,
    // next 3 and last 3. Had the keyboard control been 1, previous would stay -1.
    if (type == kKeyDown && enabled && focusable)
    {
        if (list.searchState == ControlIDList::kKeyboardControlJustMet)
        {
            list.nextKeyControl = id;
            list.searchState = ControlIDList::kNextControlRecorded;
        }
        else if (list.searchState == ControlIDList::kKeyboardControlNotMet)
        {
            if (list.firstKeyControl == -1)
                list.firstKeyControl = id;
            if (id == keyboardControl)
            {
                list.searchState = ControlIDList::kKeyboardControlJustMet;
                list.hasKeyboardControl = true;
            }
            else
            {
                list.previousKeyControl = id;
            }
        }
        list.lastKeyControl = id;
    }
    if (rect != nullptr && type != kLayout && focusable)
        list.GetRecords()[index].rect = *rect;
    return id;
}

int32_t GUIState::CycleKeyboardFocus(const std::vector<ControlIDList*>& lists, bool forward)
{
    const int count = static_cast<int>(lists.size());
    if (count == 0)
        return 0;
    int current = -1;
    for (int index = 0; index < count && current < 0; ++index)
        if (lists[index]->hasKeyboardControl)
            current = index;
    if (forward)
    {
        if (current >= 0 && lists[current]->nextKeyControl != -1)
            return lists[current]->nextKeyControl;
        // Wraps so that the current list comes last: of three lists with current 1, the order is
        // 2, 0, 1.
        const int start = current >= 0 ? current + 1 : 0;
        for (int step = 0; step < count; ++step)
            if (const int32_t first = lists[(start + step) % count]->firstKeyControl; first != -1)
                return first;
        return 0;
    }
    if (current >= 0 && lists[current]->previousKeyControl != -1)
        return lists[current]->previousKeyControl;
    // Around from the list before the current one, ending with the current list itself.
    const int start = current >= 0 ? current - 1 : count - 1;
    // The remainder of a negative number is zero or negative in C++, so count is added: with
    // current 0 of 3, start -1 maps to 2.
    for (int step = 0; step < count; ++step)
        if (const int32_t last = lists[((start - step) % count + count) % count]->lastKeyControl; last != -1)
            return last;
    return 0;
}

void GUIState::MoveInKeyboardState(GUIKeyboardState& keyboard)
{
    keyboardControl = keyboard.keyboardControl;
    showKeyboardFocus = keyboard.showKeyboardFocus;
    windows = keyboard.windows;
    // The window pointer has one holder at a time; MoveOutKeyboardState hands it back the same
    // way.
    keyboard.windows = nullptr;
}

void GUIState::MoveOutKeyboardState(GUIKeyboardState& keyboard)
{
    keyboard.keyboardControl = keyboardControl;
    keyboard.showKeyboardFocus = showKeyboardFocus;
    keyboard.windows = windows;
    windows = nullptr;
}

GUIState& GetGUIState()
{
    static GUIState s_State;
    return s_State;
}
