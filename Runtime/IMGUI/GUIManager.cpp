#include "Runtime/IMGUI/GUIManager.h"

#include <algorithm>

#include "Runtime/IMGUI/BehaviourGUIStates.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Utilities/ControlIDList.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ProcessState/UserAuthorizationDialog.h"
#include "Runtime/Utilities/GUIEventQueue.h"

namespace guimanager_detail
{
GUIManager* g_Manager = nullptr;
GUIWindowCalls g_WindowCalls;
GUIAuthorizationDialogSource g_DialogSource = &UpdateUserAuthorizationDialog;

constexpr uint16_t kTabCharacter = 9;
constexpr uint16_t kBackTabCharacter = 25;
constexpr int32_t kShiftModifier = 1;

int TabDirection(const InputEvent& event)
{
    if (event.GetType() != GUIState::kKeyDown ||
        (event.character != kTabCharacter && event.character != kBackTabCharacter))
        return 0;
    return (event.modifiers & kShiftModifier) != 0 ? -1 : 1;
}

// The script-level master event becomes current, then the event is copied in.
void MakeEventCurrent(GUIState& state, const InputEvent& event)
{
    if (HasLoadedMonoManager())
    {
        const ScriptingMethodRef& makeCurrent = GetCommonScriptingClasses().makeMasterEventCurrent;
        if (!makeCurrent.IsNull())
        {
            ScriptingInvocation invocation(makeCurrent);
            invocation.Invoke();
        }
    }
    *state.currentEvent = event;
}

void BeginWindows(GUIState& state, bool ignoreModal)
{
    if (g_WindowCalls.beginWindows != nullptr)
        g_WindowCalls.beginWindows(state, true, ignoreModal);
}

void EndWindows(GUIState& state, bool ignoreModal)
{
    if (g_WindowCalls.endWindows != nullptr)
        g_WindowCalls.endWindows(state, ignoreModal);
}

// The windows' end (layout or painting) runs in a clip stack of its own.
void EndWindowsInClip(GUIState& state, bool ignoreModal)
{
    if (g_WindowCalls.endWindows == nullptr)
        return;
    GetGUIClipStack().BeginOnGUI(*state.currentEvent);
    g_WindowCalls.endWindows(state, ignoreModal);
    GetGUIClipStack().EndOnGUI(*state.currentEvent);
}
}  // namespace guimanager_detail

using namespace guimanager_detail;

void GUIManager::Create()
{
    if (g_Manager != nullptr)
        return;
    g_Manager = new GUIManager();
}

void GUIManager::Destroy()
{
    if (g_Manager == nullptr)
        return;
    GetGUIBehaviourList().Clear();
    if (g_WindowCalls.destroyWindowState != nullptr)
        g_WindowCalls.destroyWindowState(g_Manager->m_Keyboard.windows);
    g_Manager->m_Keyboard.windows = nullptr;
    delete g_Manager;
    g_Manager = nullptr;
}

bool GUIManager::DoGUIPass()
{
    GUIEventQueue& queue = GetGUIEventQueue();
    if (queue.GetEventCount() > 0)
        m_LastInputEvent = queue.Get(queue.GetEventCount() - 1);
    std::vector<int> usedPositions;
    // Scripts may pop events while the pass runs: the count is read again each time.
    for (int position = 0; position < queue.GetEventCount(); ++position)
    {
        InputEvent event = queue.Get(position);
        if (event.GetType() == GUIState::kMouseMove)
            continue;
        DoGUIEvent(event, true);
        if (event.GetType() == GUIState::kUsed)
            usedPositions.push_back(position);
    }
    for (auto position = usedPositions.rbegin(); position != usedPositions.rend(); ++position)
        queue.Remove(*position);
    return m_MouseUsed;
}

void GUIManager::Repaint()
{
    InputEvent event = m_LastInputEvent;
    event.SetType(GUIState::kRepaint);
    DoGUIEvent(event, false);
}

bool GUIManager::CallBehaviour(int32_t instanceID, int layoutType)
{
    MonoBehaviour* behaviour = ToMonoBehaviour(Object::IDToPointer(instanceID));
    return behaviour != nullptr && behaviour->DoGUI(layoutType, 0);
}

void GUIManager::CollectBehaviours(std::vector<int32_t>& layoutBehaviours, bool& used)
{
    // Each node goes back to the list before its call, so behaviours may join or leave meanwhile;
    // those that join are not called in this walk.
    BehaviourList& list = GetGUIBehaviourList();
    BehaviourList pending;
    pending.Splice(list);
    while (!pending.IsEmpty())
    {
        BehaviourListNode* node = pending.First();
        list.PushBack(*node);
        MonoBehaviour* behaviour = ToMonoBehaviour(node->owner);
        if (behaviour == nullptr)
            continue;
        if (behaviour->GetUseGUILayout())
            layoutBehaviours.push_back(behaviour->GetInstanceID());
        else if (!used)
            used = behaviour->DoGUI(0, 0);
    }
}

void GUIManager::RunLayoutPass(GUIState& state, const std::vector<int32_t>& layoutBehaviours, bool ignoreModal)
{
    InputEvent& event = *state.currentEvent;
    const int32_t savedType = event.GetType();
    event.SetType(GUIState::kLayout);
    BeginWindows(state, ignoreModal);
    for (int32_t instanceID : layoutBehaviours)
    {
        CallBehaviour(instanceID, 1);
        if (Object::IDToPointer(instanceID) != nullptr)
            m_Entries.push_back({state.depth, instanceID});
    }
    EndWindowsInClip(state, ignoreModal);
    std::stable_sort(m_Entries.begin(), m_Entries.end(),
                     [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
    state.currentEvent->SetType(savedType);
}

bool GUIManager::RunInputOrder(GUIState& state, bool alreadyUsed, bool hasModal, bool ignoreModal)
{
    state.mouseUsed = m_MouseUsed ? 1 : 0;
    if (alreadyUsed || m_Entries.empty())
        return alreadyUsed;
    // The windows take their events around exactly one behaviour call.
    size_t windowCall = m_Entries.size() - 1;
    if (hasModal)
        windowCall = 0;
    else
        for (size_t index = 0; index < m_Entries.size(); ++index)
            if (m_Entries[index].depth >= 1)
            {
                windowCall = index;
                break;
            }
    bool used = false;
    for (size_t index = 0; index < m_Entries.size() && !used; ++index)
    {
        if (index == windowCall)
            BeginWindows(state, ignoreModal);
        used = CallBehaviour(m_Entries[index].instanceID, 1);
        if (index == windowCall)
            EndWindows(state, ignoreModal);
    }
    return used;
}

void GUIManager::RunPaintOrder(GUIState& state, bool hasModal, bool ignoreModal)
{
    state.mouseUsed = 0;
    m_MouseUsed = false;
    BeginWindows(state, ignoreModal);
    bool windowsPainted = false;
    for (size_t index = m_Entries.size(); index-- > 0;)
    {
        CallBehaviour(m_Entries[index].instanceID, 1);
        const bool nextBelowWindows = index > 0 && m_Entries[index - 1].depth < 1;
        if (!windowsPainted && (nextBelowWindows || index == 0))
        {
            EndWindowsInClip(state, ignoreModal);
            windowsPainted = true;
        }
    }
    if (!windowsPainted)
        EndWindowsInClip(state, ignoreModal);
    if (hasModal && g_WindowCalls.paintModalWindow != nullptr)
    {
        GetGUIClipStack().BeginOnGUI(*state.currentEvent);
        g_WindowCalls.paintModalWindow(state);
        GetGUIClipStack().EndOnGUI(*state.currentEvent);
    }
}

void GUIManager::MoveFocusByTab(GUIState& state, int direction)
{
    std::vector<ControlIDList*> lists;
    ControlIDList* focusedWindow = g_WindowCalls.focusedWindowControls != nullptr
                                       ? g_WindowCalls.focusedWindowControls(state)
                                       : nullptr;
    if (focusedWindow != nullptr)
        lists.push_back(focusedWindow);
    else
        for (const Entry& entry : m_Entries)
            if (MonoBehaviour* behaviour = ToMonoBehaviour(Object::IDToPointer(entry.instanceID)))
                if (ControlIDList* controls = GetBehaviourControlIDs(behaviour->GetGUIState()))
                    lists.push_back(controls);
    state.keyboardControl = GUIState::CycleKeyboardFocus(lists, direction > 0);
}

void GUIManager::DoGUIEvent(InputEvent& event, bool inputOrder)
{
    GUIState& state = GetGUIState();
    MakeEventCurrent(state, event);
    state.MoveInKeyboardState(m_Keyboard);

    Component* dialog = g_DialogSource != nullptr ? g_DialogSource() : nullptr;
    MonoBehaviour* dialogBehaviour = dialog != nullptr ? ToMonoBehaviour(dialog) : nullptr;
    if (dialogBehaviour == nullptr && GetGUIBehaviourList().IsEmpty())
    {
        m_MouseUsed = false;
        state.MoveOutKeyboardState(m_Keyboard);
        return;
    }

    const int32_t eventType = state.currentEvent->GetType();
    const int tabDirection = TabDirection(*state.currentEvent);
    std::vector<int32_t> layoutBehaviours;
    bool used = false;
    if (dialogBehaviour != nullptr)
        layoutBehaviours.push_back(dialogBehaviour->GetInstanceID());
    else
        CollectBehaviours(layoutBehaviours, used);

    const bool hasModal = g_WindowCalls.hasModalWindow != nullptr && g_WindowCalls.hasModalWindow(state);
    const bool ignoreModal = !hasModal;
    m_Entries.clear();
    if (!layoutBehaviours.empty())
        RunLayoutPass(state, layoutBehaviours, ignoreModal);

    if (inputOrder)
    {
        used = RunInputOrder(state, used, hasModal, ignoreModal);
        if (eventType == GUIState::kMouseDown && !used)
            state.keyboardControl = 0;
        if (eventType == GUIState::kMouseDown || eventType == GUIState::kMouseUp)
            state.mouseUsed = state.mouseUsed != 0 || used ? 1 : 0;
    }
    else
    {
        RunPaintOrder(state, hasModal, ignoreModal);
    }

    if (tabDirection != 0 && !used && !m_Entries.empty())
        MoveFocusByTab(state, tabDirection);

    if (state.windows != nullptr && g_WindowCalls.releaseWindowHandles != nullptr)
        g_WindowCalls.releaseWindowHandles(state);
    state.MoveOutKeyboardState(m_Keyboard);
    m_MouseUsed = state.mouseUsed != 0;
    event.SetType(state.currentEvent->GetType());
}

GUIManager* GetGUIManagerPtr() { return g_Manager; }

GUIManager& GetGUIManager() { return *g_Manager; }

void SetGUIWindowCalls(const GUIWindowCalls& calls) { g_WindowCalls = calls; }

const GUIWindowCalls& GetGUIWindowCalls() { return g_WindowCalls; }

void SetGUIAuthorizationDialogSource(GUIAuthorizationDialogSource source) { g_DialogSource = source; }
