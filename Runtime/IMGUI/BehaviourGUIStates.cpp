/*
 * Supplies the hooks that surround a behaviour's GUI call. Entering pushes a record of the control
 * IDs that were current, makes the behaviour's own IDs if needed and begins the clip stack and GUI
 * state; leaving pops that record and undoes the steps. Each enter therefore needs exactly one
 * leave, in nested order. A frame counter and a running count on each state decide when its
 * control IDs may be freed.
 */
#include "Runtime/IMGUI/BehaviourGUIStates.h"

#include <algorithm>
#include <vector>

#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/Utilities/ControlIDList.h"
#include "Runtime/Utilities/GUIState.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Utilities/InputEvent.h"

namespace behaviourguistates_detail
{
constexpr int kStaleFrames = 5;

struct BehaviourGUIState
{
    ControlIDList* controls = nullptr;
    int lastUsedFrame = 0;
    // Nesting count of running GUI calls; their control IDs are never freed meanwhile.
    int running = 0;
};

// What entering saved, restored on leaving (GUI calls may nest).
struct EnteredCall
{
    ControlIDList* previousControls;
    bool began;
};

// Every live state is listed here so that the freeing passes can reach it; the list does not
// decide a state's lifetime.
std::vector<BehaviourGUIState*> g_States;
std::vector<EnteredCall> g_Entered;
int g_Frame = 0;

void FreeControls(BehaviourGUIState& state)
{
    delete state.controls;
    state.controls = nullptr;
}

void* CreateState()
{
    auto* state = new BehaviourGUIState();
    g_States.push_back(state);
    return state;
}

void DestroyState(void* pointer)
{
    auto* state = static_cast<BehaviourGUIState*>(pointer);
    // The state leaves the list before it is deleted, or the next freeing pass would read freed
    // memory.
    g_States.erase(std::remove(g_States.begin(), g_States.end(), state), g_States.end());
    // A behaviour destroyed by its own GUI call: its controls stop being current.
    GUIState& gui = GetGUIState();
    if (state->controls != nullptr && gui.controlIDList == state->controls)
        gui.controlIDList = nullptr;
    FreeControls(*state);
    delete state;
}

void EnterState(void* pointer)
{
    GUIState* gui = &GetGUIState();
    auto* state = static_cast<BehaviourGUIState*>(pointer);
    if (state == nullptr)
    {
        // An entry is pushed even without a state, so that the matching leave pops its own record
        // and not that of an outer call.
        g_Entered.push_back({nullptr, false});
        return;
    }
    // The outer call's control IDs must be saved before BeginOnGUI makes this state's own ones
    // current.
    g_Entered.push_back({gui->controlIDList, true});
    if (state->controls == nullptr)
        state->controls = new ControlIDList();
    state->lastUsedFrame = g_Frame;
    ++state->running;
    GetGUIClipStack().BeginOnGUI(*gui->currentEvent);
    gui->BeginOnGUI(*state->controls);
}

void LeaveState(void* pointer, bool afterException)
{
    if (g_Entered.empty())
        return;
    const EnteredCall entered = g_Entered.back();
    g_Entered.pop_back();
    // The record is null when the behaviour was destroyed by its own call.
    if (auto* state = static_cast<BehaviourGUIState*>(pointer))
        --state->running;
    GUIState* gui = &GetGUIState();
    if (!entered.began)
        return;
    if (afterException)
    {
        GetGUIClipStack().EndThroughException();
        gui->EndOnGUI();
    }
    else
    {
        // A normal end reverses the order of EnterState: the GUI state began last and ends first.
        gui->EndOnGUI();
        GetGUIClipStack().EndOnGUI(*gui->currentEvent);
    }
    gui->controlIDList = entered.previousControls;
}

int CurrentEventType()
{
    return GetGUIState().currentEvent->GetType();
}
}  // namespace behaviourguistates_detail

using namespace behaviourguistates_detail;

void InstallBehaviourGUIHooks()
{
    BehaviourGUIHooks hooks;
    hooks.createGUIState = &CreateState;
    hooks.destroyGUIState = &DestroyState;
    hooks.enterGUIState = &EnterState;
    hooks.leaveGUIState = &LeaveState;
    hooks.currentEventType = &CurrentEventType;
    SetBehaviourGUIHooks(hooks);
}

ControlIDList* GetBehaviourControlIDs(void* behaviourState)
{
    return behaviourState != nullptr ? static_cast<BehaviourGUIState*>(behaviourState)->controls : nullptr;
}

void FreeStaleGUIStates()
{
    ++g_Frame;
    // IDs last used on frame 10 survive frame 15 (a difference of 5) and are freed on frame 16.
    for (BehaviourGUIState* state : g_States)
        if (state->controls != nullptr && state->running == 0 && g_Frame - state->lastUsedFrame > kStaleFrames)
            FreeControls(*state);
}

void FreeGUIStates()
{
    for (BehaviourGUIState* state : g_States)
        if (state->running == 0)
            FreeControls(*state);
}
